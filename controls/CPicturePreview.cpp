/*
 * Paints one picture centred on a coloured ground inside the frame. Loading and resizing both go
 * through fit(), which stores the display size in the picture; painting only reads that size and
 * places the picture by it.
 */
#include "CPicturePreview.h"

#include <QMouseEvent>
#include <QPainter>

CPicturePreview::CPicturePreview(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setMinimumSize(160, 120);
    m_picture.SetMode(CPictureStatic::ModeFit);
}

bool CPicturePreview::ShowFile(const QString& path)
{
    const bool ok = m_picture.LoadImage(path);
    m_picture.SetMode(CPictureStatic::ModeFit);
    fit();
    update();
    return ok;
}

void CPicturePreview::Release()
{
    m_picture.FreeImage();
    update();
}

void CPicturePreview::fit()
{
    const QSize room = contentsRect().size();
    if (!m_picture.hasImage() || room.isEmpty())
        return;
    // Small pictures stay as they are; large ones shrink into the control.
    if (m_picture.GetImageWidth() > room.width() || m_picture.GetImageHeight() > room.height())
        m_picture.FitSize(room.width(), room.height(), true);
    else
        m_picture.FitSize(m_picture.GetImageWidth(), m_picture.GetImageHeight(), false);
    m_picture.SetMode(CPictureStatic::ModeFit);
}

void CPicturePreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fit();
}

void CPicturePreview::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_picture.hasImage())
        return;
    QPainter painter(this);
    const QRect room = contentsRect();
    const QSize shown = m_picture.displaySize();
    painter.fillRect(room, QColor(0x64, 0x64, 0xFF));
    // Half of the spare room goes to each side: 200 wide with a picture of 100 leaves 50 on the
    // left.
    m_picture.DrawAt(painter, room.left() + (room.width() - shown.width()) / 2,
                     room.top() + (room.height() - shown.height()) / 2);
}

void CPicturePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}
