/*
 * Paints one colour cell and sorts its mouse input into single and double clicks. A press only
 * notes the button and starts a one-shot timer; OnTimer then reports the click or opens the
 * 16-colour dialog, depending on the kind. Both dialogs hand their result to SetColorIndex, and
 * colorChanged follows.
 */
#include "CStaticColor.h"

#include "CDlgColor16.h"
#include "CDlgColorPalette.h"
#include "ColorPalette.h"
#include "ModalRunner.h"

#include <QMouseEvent>
#include <QPainter>

CStaticColor::CStaticColor(QWidget* parent, int index, int kind, int value)
    : QWidget(parent), m_nColorIndex(index), m_nValue(value), m_nKind(kind)
{
    setMinimumSize(12, 12);
    m_timer.setSingleShot(true);
    m_timer.setInterval(ClickDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CStaticColor::OnTimer);
}

CStaticColor::~CStaticColor() { m_timer.stop(); }

void CStaticColor::SetColorIndex(int index)
{
    if (index == m_nColorIndex)
        return;
    m_nColorIndex = index;
    update();
}

void CStaticColor::SetVisible(bool visible)
{
    m_bVisible = visible;
    setVisible(visible);
    update();
}

void CStaticColor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_nLastButton = event->button() == Qt::LeftButton ? 1 : 0;
    m_timer.start();
}

void CStaticColor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_nLastButton = event->button() == Qt::LeftButton ? 1 : 0;
    // Cancels the single click only if the second press comes within the delay; after that OnTimer
    // has already reported the first one.
    m_timer.stop();
    if (m_nKind == DoubleClickPalette)
        ChoosePaletteColor();
}

void CStaticColor::OnTimer()
{
    m_timer.stop();
    // For this kind either button opens the dialog, and none of the click signals is sent.
    if (m_nKind == Click16) {
        Choose16Color();
        return;
    }
    if (m_nLastButton == 1)
        emit leftClicked(m_nColorIndex, m_nValue);
    else
        emit rightClicked(m_nColorIndex, m_nValue);
    emit clicked(m_nColorIndex, m_nValue);
}

void CStaticColor::ChoosePaletteColor()
{
    CDlgColorPalette dialog(window());
    if (dialog.RunModal(m_nColorIndex) == QDialog::Accepted)
        SetColorIndex(dialog.GetChosenIndex());
    emit colorChanged(m_nColorIndex, m_nValue);
}

void CStaticColor::Choose16Color()
{
    CDlgColor16 dialog(window());
    if (runModal(dialog) == QDialog::Accepted)
        SetColorIndex(dialog.lineIndex());
    emit colorChanged(m_nColorIndex, m_nValue);
}

void CStaticColor::paintEvent(QPaintEvent*)
{
    // Hides the cell again if something other than SetVisible has shown it.
    if (!m_bVisible) {
        hide();
        return;
    }
    QPainter painter(this);
    const QRect r = rect();
    colorpalette::paintIndex(painter, r, m_nColorIndex);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's size, so a 12 x 12 cell is drawn
    // with 11 x 11 to keep the right and bottom lines inside.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    // Links must run one way: two cells linked to each other would keep repainting in turn.
    if (m_linked)
        m_linked->update();
}
