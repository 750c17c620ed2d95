#pragma once
// The palette button of the colour bar and of the 16-colour choice: a picture button
// whose two pictures (normal, disabled) come from a pair of bitmap numbers.
#include <QPushButton>

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // The pictures for normal, selected and focused, and for disabled.
    void LoadBitmaps(int normal, int disabled);
    int normalBitmap() const { return m_nNormal; }
    int disabledBitmap() const { return m_nDisabled; }

    // The bitmap pair the setting "TranparentBMP" chooses: 1/1001 1913, 2/1002 1915,
    // 3/1003 1918, 4/1004 1942, anything else 1911.
    static std::pair<int, int> bitmapsForSetting(int value);
    // The picture of a bitmap number, drawn at size.
    static QPixmap bitmap(int id, QSize size);

signals:
    void rightReleased();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nNormal = 1911;
    int m_nDisabled = 1912;
};
