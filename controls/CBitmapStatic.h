#pragma once
// A static picture control that owns the picture it shows; a double click is passed on
// to the parent as a signal.
#include <QLabel>
#include <QPixmap>

class CBitmapStatic : public QLabel {
    Q_OBJECT
public:
    explicit CBitmapStatic(QWidget* parent = nullptr);

    // Shows resource bitmap id (-1: none).
    void SetBitmapId(int id);
    int bitmapId() const { return m_nBitmapId; }
    void SetBitmap(const QPixmap& picture);
    const QPixmap& bitmap() const { return m_bitmap; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_nBitmapId = -1;
    QPixmap m_bitmap;
};
