/*
 * Draws a picture by resource id or pixmap and keeps a copy; SetBitmap leaves the stored id
 * unchanged. Double clicks become a signal.
 */
#include "CBitmapStatic.h"

#include "ResourceBitmap.h"

CBitmapStatic::CBitmapStatic(QWidget* parent) : QLabel(parent) {}

void CBitmapStatic::SetBitmapId(int id)
{
    m_nBitmapId = id;
    SetBitmap(id < 0 ? QPixmap() : LoadResourceBitmap(id));
}

void CBitmapStatic::SetBitmap(const QPixmap& picture)
{
    m_bitmap = picture;
    setPixmap(picture);
}

void CBitmapStatic::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
