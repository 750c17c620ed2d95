/*
 * Paints a push button's face in code: the stored pair of bitmap numbers chooses a drawing, and
 * paintEvent takes the normal or the disabled number by the enabled state. bitmapsForSetting turns
 * a setting into such a pair, LoadBitmaps stores it, and bitmap draws the number at the button's
 * current size on each paint, so no picture is cached. A right release leaves as a signal of its
 * own, while other buttons keep the usual push button behaviour.
 */
#include "CColorButton.h"

#include "ColorTable.h"

#include <QMouseEvent>
#include <QPainter>

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::NoFocus); }

void CColorButton::LoadBitmaps(int normal, int disabled)
{
    m_nNormal = normal;
    m_nDisabled = disabled;
    update();
}

// Values from 1001 to 1004 give the same pair as 1 to 4: both 3 and 1003 give 1918 and 1919. In
// each pair the disabled number is the normal one plus one, which bitmap relies on.
std::pair<int, int> CColorButton::bitmapsForSetting(int value)
{
    switch (value) {
    case 1:
    case 1001: return {1913, 1914};
    case 2:
    case 1002: return {1915, 1916};
    case 3:
    case 1003: return {1918, 1919};
    case 4:
    case 1004: return {1942, 1943};
    default: return {1911, 1912};
    }
}

QPixmap CColorButton::bitmap(int id, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A disabled number left out of this list would keep its full colour and fall into the default
    // drawing.
    const bool disabled = id == 1912 || id == 1914 || id == 1916 || id == 1919 || id == 1943;
    const QRect r(QPoint(0, 0), size);
    // Disabled colours become grey and 1.3 times lighter: grey 100 turns into 130, while black
    // stays black.
    auto tone = [disabled](int index) {
        const QColor c = colorOfIndex(index);
        const int grey = qGray(c.rgb());
        return disabled ? QColor(grey, grey, grey).lighter(130) : c;
    };
    // Both numbers of a pair share one drawing, 1919 becoming 1918; only tone tells them apart.
    const int base = disabled ? id - 1 : id;
    switch (base) {
    case 1913:  // colour stripes
        // The extra pixel closes the gaps that integer division leaves. At width 20 the third
        // stripe starts at 6 and the fourth at 10, but 20 / 6 is only 3.
        for (int i = 0; i < 6; ++i)
            painter.fillRect(QRect(r.left() + i * r.width() / 6, r.top(), r.width() / 6 + 1, r.height()),
                             tone(9 + i));
        break;
    case 1915: {  // colour disc
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 6; ++i) {
            painter.setBrush(tone(9 + i));
            painter.setPen(Qt::NoPen);
            // drawPie counts in sixteenths of a degree, so 60 * 16 is one sixth of the disc.
            painter.drawPie(r.adjusted(2, 2, -2, -2), i * 60 * 16, 60 * 16);
        }
        break;
    }
    case 1918:  // transparent: hatched white
        painter.fillRect(r, tone(15));
        painter.fillRect(r, QBrush(tone(8), Qt::DiagCrossPattern));
        break;
    case 1942:  // a "T" over the hatch
        painter.fillRect(r, QBrush(tone(8), Qt::DiagCrossPattern));
        painter.setPen(QPen(tone(0), 3));
        painter.drawLine(r.left() + 6, r.top() + 6, r.right() - 6, r.top() + 6);
        painter.drawLine(r.center().x(), r.top() + 6, r.center().x(), r.bottom() - 5);
        break;
    default:  // 1911: a 4 x 4 palette
        // Index 6 lands in column 2 of row 1.
        for (int i = 0; i < 16; ++i)
            painter.fillRect(QRect(r.left() + (i % 4) * r.width() / 4, r.top() + (i / 4) * r.height() / 4,
                                   r.width() / 4, r.height() / 4),
                             tone(i));
        break;
    }
    painter.setPen(disabled ? Qt::gray : Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past its rectangle, so the rectangle is shrunk to keep
    // the right and bottom edges inside the pixmap.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    return pixmap;
}

// A right release outside the button is swallowed without a signal.
void CColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit rightReleased();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The margin of one pixel leaves room for the frame drawn while the button is down.
    const QRect r = rect().adjusted(1, 1, -1, -1);
    painter.drawPixmap(r.topLeft(), bitmap(isEnabled() ? m_nNormal : m_nDisabled, r.size()));
    if (isDown()) {
        painter.setPen(Qt::darkGray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
