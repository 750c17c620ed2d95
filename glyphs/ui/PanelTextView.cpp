/*
 * Shows one line of codes in a panel font on a white background, and just the background while
 * font or codes are missing.
 */
#include "PanelTextView.h"

#include <QPainter>

PanelTextView::PanelTextView(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void PanelTextView::setPainter(const PanelFontPainter& painter)
{
    m_painter = painter;
    updateGeometry();
    update();
}

void PanelTextView::setCodes(const QByteArray& codes)
{
    m_codes = codes;
    update();
}

// At least 16 pixels of text height, plus the 4 pixels above that paintEvent leaves and 4 below.
QSize PanelTextView::sizeHint() const { return QSize(200, std::max(m_painter.isNull() ? 0 : m_painter.height(), 16) + 8); }

void PanelTextView::paintEvent(QPaintEvent*)
{
    if (m_painter.isNull() || m_codes.isEmpty())
        return;
    QPainter painter(this);
    m_painter.draw(painter, QPoint(4, 4), m_codes);
}
