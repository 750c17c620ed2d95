/*
 * Draws a schematic front of a panel from its display rectangle, key rectangles, family, colour
 * count and softkey count. DrawPanelFront finds the area that display and keys cover together and
 * builds one FrontMap from it; housing, screen and keys are placed through that map and so keep
 * their relative positions. Painting runs from back to front: housing, screen, softkey row, keys.
 * The helpers share only the painter, whose pen and brush some of them leave changed.
 */
#include "PanelFrontPicture.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TextPanel = 1, VisuPanel = 3, PanelPc = 4;
constexpr int Bezel = 3;  // housing round the display and keys, in picture pixels

// The front's parts in the picture's pixels.
class FrontMap {
public:
    // The smaller ratio wins, so the content fits both ways. Content of 320 by 240 in a target of
    // 92 by 92 gets the scale 0.2875 and becomes 92 by 69, with 11.5 pixels free above and below.
    // The content's sides are divisors and must not be zero.
    FrontMap(const QRectF& content, const QRectF& target)
        : m_content(content),
          m_scale(std::min(target.width() / content.width(), target.height() / content.height()))
    {
        const QSizeF fitted = content.size() * m_scale;
        m_origin = target.center() - QPointF(fitted.width() / 2, fitted.height() / 2);
    }
    // At least one pixel each way, so that a tiny key stays visible.
    QRect map(const QRectF& r) const
    {
        // The content's own corner is taken off first, because it need not lie at 0,0. Size is
        // rounded apart from position, so keys of equal size stay equal wherever they lie.
        const QPointF topLeft = m_origin + (r.topLeft() - m_content.topLeft()) * m_scale;
        const int x = int(std::lround(topLeft.x())), y = int(std::lround(topLeft.y()));
        const int w = std::max(1, int(std::lround(r.width() * m_scale)));
        const int h = std::max(1, int(std::lround(r.height() * m_scale)));
        return QRect(x, y, w, h);
    }

private:
    QRectF m_content;
    double m_scale;
    QPointF m_origin;
};

QColor housingColour(int family)
{
    switch (family) {
    case TextPanel: return QColor(188, 190, 184);
    case VisuPanel: return QColor(72, 76, 82);
    case PanelPc: return QColor(40, 42, 46);
    default: return QColor(140, 146, 152);
    }
}

// Character lines of a text display: one line of cells per 8 pixel rows, 6 pixels a cell.
void drawTextLines(QPainter& p, const QRect& screen, int pixelWidth, int pixelHeight)
{
    p.fillRect(screen, QColor(168, 190, 88));
    const int rows = std::max(1, pixelHeight / 8), columns = std::max(1, pixelWidth / 6);
    const double rowHeight = double(screen.height()) / rows, cellWidth = double(screen.width()) / columns;
    const QColor ink(52, 64, 28);
    for (int row = 0; row < rows; ++row) {
        const int y = screen.top() + int(row * rowHeight + rowHeight * 0.25);
        const int h = std::max(1, int(rowHeight * 0.5));
        // Lines of different lengths, as a text reads.
        const int used = columns - (row % 3) * columns / 4;
        // With 20 columns the rows use 20, 15 and 10 cells in turn. The one pixel gap between
        // cells needs 2 pixels a cell; below that a row becomes one solid bar.
        if (cellWidth >= 2) {
            for (int c = 0; c < used; ++c)
                p.fillRect(QRect(screen.left() + int(c * cellWidth), y, std::max(1, int(cellWidth) - 1), h), ink);
        } else {
            p.fillRect(QRect(screen.left(), y, std::max(1, int(used * cellWidth)), h), ink);
        }
    }
}

// A monochrome graphic display: a frame, a bar and a curve in the one ink.
void drawMonochrome(QPainter& p, const QRect& screen)
{
    p.fillRect(screen, QColor(176, 192, 200));
    const QColor ink(36, 46, 58);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    // drawRect paints its right and bottom lines one pixel beyond the rectangle, so taking off 2
    // there leaves the same margin of one pixel as at the left and top.
    const QRect inner = screen.adjusted(1, 1, -2, -2);
    p.drawRect(inner);
    const int barWidth = std::max(1, inner.width() / 6);
    p.fillRect(QRect(inner.left() + 2, inner.center().y(), barWidth, inner.bottom() - inner.center().y()), ink);
    QPolygon curve;
    for (int i = 0; i <= 8; ++i)
        curve << QPoint(inner.left() + barWidth + 3 + i * (inner.width() - barWidth - 4) / 8,
                        inner.center().y() + ((i % 2) ? -1 : 1) * inner.height() / 4);
    p.drawPolyline(curve);
}

// Sixteen colours: one stripe for each colour of the palette.
void drawSixteenColours(QPainter& p, const QRect& screen, int colours)
{
    static const QColor palette[16] = {
        {0, 0, 0},     {0, 0, 170},     {0, 170, 0},     {0, 170, 170},   {170, 0, 0},    {170, 0, 170},
        {170, 85, 0},  {170, 170, 170}, {85, 85, 85},    {85, 85, 255},   {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
    };
    const int count = std::clamp(colours, 2, 16);
    for (int i = 0; i < count; ++i) {
        // Both edges come from the same formula, so neighbouring stripes meet without gaps: 50
        // pixels for 16 colours give stripes 3 or 4 wide.
        const int x0 = screen.left() + i * screen.width() / count;
        const int x1 = screen.left() + (i + 1) * screen.width() / count;
        p.fillRect(QRect(x0, screen.top(), std::max(1, x1 - x0), screen.height()), palette[i]);
    }
}

// More colours: the hue circle from left to right, paler towards the bottom.
void drawManyColours(QPainter& p, const QRect& screen)
{
    QLinearGradient hues(screen.topLeft(), screen.topRight());
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 230));
    p.fillRect(screen, hues);
    QLinearGradient pale(screen.topLeft(), screen.bottomLeft());
    pale.setColorAt(0.5, QColor(255, 255, 255, 0));
    pale.setColorAt(1.0, QColor(255, 255, 255, 200));
    p.fillRect(screen, pale);
}

// A panel PC: a desktop with a window title bar and a task bar.
void drawDesktop(QPainter& p, const QRect& screen)
{
    QLinearGradient sky(screen.topLeft(), screen.bottomLeft());
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(90, 150, 220));
    p.fillRect(screen, sky);
    const int bar = std::max(1, screen.height() / 8);
    p.fillRect(QRect(screen.left(), screen.top(), screen.width(), bar), QColor(20, 40, 90));
    p.fillRect(QRect(screen.left(), screen.bottom() - bar + 1, screen.width(), bar), QColor(200, 200, 204));
}

// The softkeys' labels along the display's lower edge.
void drawSoftkeyRow(QPainter& p, const QRect& screen, int softkeys)
{
    const int height = std::max(2, screen.height() / 7);
    const double width = double(screen.width()) / softkeys;
    if (width < 2)
        return;
    p.setPen(QColor(250, 250, 250));
    p.setBrush(QColor(30, 30, 30));
    for (int i = 0; i < softkeys; ++i) {
        const int x0 = screen.left() + int(i * width);
        const int x1 = screen.left() + int((i + 1) * width) - 1;
        // The outline ends one pixel before x1, which keeps neighbouring boxes apart: a key on
        // columns 0 to 39 is painted on 0 to 38.
        p.drawRect(QRect(x0, screen.bottom() - height + 1, std::max(1, x1 - x0 - 1), height - 1));
    }
}

}  // namespace

QImage DrawPanelFront(const sTargetEntry& entry, QSize size, QColor background)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    // Below 10 pixels either way, the margin and the bezel would leave less than 2 pixels for the
    // content, so the plain background is returned.
    if (size.width() < 2 * Bezel + 4 || size.height() < 2 * Bezel + 4)
        return picture;

    const int pixelWidth = entry.right - entry.left, pixelHeight = entry.bottom - entry.top;
    // A library that gives no display size still gets a 4:3 screen.
    const bool knownSize = pixelWidth > 0 && pixelHeight > 0;
    const QRectF display = knownSize ? QRectF(entry.left, entry.top, pixelWidth, pixelHeight) : QRectF(0, 0, 320, 240);
    // The keys can only enlarge this area, so it is never empty and FrontMap can divide by its
    // sides.
    QRectF content = display;
    for (const QRect& key : entry.keys)
        if (key.isValid())
            content = content.united(QRectF(key));

    const QRect housing = picture.rect().adjusted(1, 1, -1, -1);
    const FrontMap map(content, QRectF(housing.adjusted(Bezel, Bezel, -Bezel, -Bezel)));
    // The housing hugs the fitted content instead of filling the picture. Right and bottom grow by
    // one pixel less because the outline adds it: content of 92 by 69 gets a front of 98 by 75.
    const QRect front = map.map(content).adjusted(-Bezel, -Bezel, Bezel - 1, Bezel - 1);

    QPainter p(&picture);
    p.setPen(QColor(20, 20, 20));
    p.setBrush(housingColour(entry.family));
    p.drawRect(front);

    const QRect screen = map.map(display);
    // The unknown size is tested first, since drawTextLines works from the real pixel counts. The
    // family goes before the colours, so a text panel shows text lines whatever its colour count.
    if (!knownSize)
        p.fillRect(screen, QColor(110, 110, 110));
    else if (entry.family == TextPanel)
        drawTextLines(p, screen, pixelWidth, pixelHeight);
    else if (entry.family == PanelPc)
        drawDesktop(p, screen);
    else if (entry.colors <= 2)
        drawMonochrome(p, screen);
    else if (entry.colors <= 16)
        drawSixteenColours(p, screen, entry.colors);
    else
        drawManyColours(p, screen);
    if (entry.softkeys > 0 && knownSize)
        drawSoftkeyRow(p, screen, entry.softkeys);

    // Set again here, because the screen helpers may have changed both.
    p.setPen(QColor(30, 30, 30));
    p.setBrush(QColor(226, 226, 214));
    for (const QRect& key : entry.keys) {
        if (!key.isValid())
            continue;
        const QRect place = map.map(QRectF(key));
        // An outline on a key under 3 pixels would leave no light inside, so the key is filled
        // instead.
        if (place.width() < 3 || place.height() < 3)
            p.fillRect(place, QColor(226, 226, 214));
        else
            p.drawRect(place.adjusted(0, 0, -1, -1));
    }
    return picture;
}
