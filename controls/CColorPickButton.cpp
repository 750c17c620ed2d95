/*
 * Shows a colour index as a framed swatch on a push button; PickColor replaces the index only when
 * the modal dialog is accepted.
 */
#include "CColorPickButton.h"

#include "CDlgColor16Modal.h"
#include "ColorPalette.h"
#include "ModalRunner.h"

#include <QPainter>

CColorPickButton::CColorPickButton(QWidget* parent) : QPushButton(parent) { setMinimumSize(24, 20); }

void CColorPickButton::setColorIndex(int index)
{
    m_nColorIndex = index;
    update();
}

int CColorPickButton::PickColor()
{
    if (!isEnabled())
        return 0;
    CDlgColor16Modal dialog;
    if (runModal(dialog) != QDialog::Accepted)
        return 0;
    // The mask keeps the index within 0 to 255.
    m_nColorIndex = dialog.chosenIndex() & 0xFF;
    if (parentWidget())
        parentWidget()->repaint();
    PaintColor();
    return 1;
}

void CColorPickButton::PaintColor() { update(); }

void CColorPickButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The outline reaches one pixel further right and down, so 5 there leaves the same 4-pixel
    // margin on all sides.
    const QRect inner = rect().adjusted(4, 4, -5, -5);
    colorpalette::paintIndex(painter, inner, m_nColorIndex);
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    painter.drawRect(inner);
}
