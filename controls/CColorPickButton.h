#pragma once
// A push button that shows a colour index and lets the engineer pick one of the 16
// project colours.
#include <QPushButton>

class CColorPickButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorPickButton(QWidget* parent = nullptr);

    int colorIndex() const { return m_nColorIndex; }
    void setColorIndex(int index);
    // 1 when a colour was chosen (the parent is redrawn), 0 otherwise; nothing while disabled.
    int PickColor();
    void PaintColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nColorIndex = 0;
};
