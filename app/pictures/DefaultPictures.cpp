// Draws the pictures a new project's pages and lists name (popup buttons, fault and
// operating message symbols, the alarm logo, the popup frame) into the program's "Grafic"
// folder, as 16-colour bitmaps every panel family can take.
//
//   default_pictures <folder>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cstdio>
#include <functional>

namespace {

// The panels' 16 standard colours.
const QList<QRgb> Palette = {qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),     qRgb(0, 128, 128),
                             qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0),   qRgb(192, 192, 192),
                             qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),     qRgb(0, 255, 255),
                             qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0),   qRgb(255, 255, 255)};

// Each of these colours is also a Palette entry, so a shape painted with them keeps its exact
// colour when save() reduces the picture. A colour added here but missing from Palette would be
// moved to its nearest neighbour there.
const QColor Black(0, 0, 0), White(255, 255, 255), Face(192, 192, 192), Shadow(128, 128, 128), Red(255, 0, 0),
    Blue(0, 0, 128), Yellow(255, 255, 0);

using Drawing = std::function<void(QPainter&, int shift)>;

// Pictures are painted in 32-bit colour because QPainter cannot paint on an indexed image; save()
// reduces them afterwards. The fill is required, as a new QImage starts with undefined pixels.
QImage canvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

bool save(const QImage& image, const QString& path)
{
    // Both dither flags keep flat areas flat: a colour outside Palette becomes one nearest entry
    // instead of a pattern of dots.
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, Palette, Qt::ThresholdDither | Qt::AvoidDither);
    if (!indexed.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A 48 x 24 button, raised (0) or pressed (1), with its symbol.
QImage button(bool pressed, const Drawing& symbol)
{
    QImage image = canvas(48, 24, Face);
    QPainter p(&image);
    // Pressing only swaps the two edge colours: raised has white at the top and left and grey at
    // the bottom and right, pressed the reverse.
    const QColor light = pressed ? Shadow : White, dark = pressed ? White : Shadow;
    p.setPen(light);
    p.drawLine(0, 0, 46, 0);
    p.drawLine(0, 0, 0, 22);
    p.setPen(dark);
    p.drawLine(1, 22, 47, 22);
    p.drawLine(47, 1, 47, 22);
    p.setPen(Black);
    // The lowest row is a black line outside the bevel, which is why the bevel ends at row 22 of 0
    // to 23.
    p.drawLine(0, 23, 47, 23);
    // The symbol receives a painter with no pen and a black brush, so the arrows are filled
    // without an outline. Cross and tick are strokes and set a pen of their own.
    p.setPen(Qt::NoPen);
    p.setBrush(Black);
    // A pressed symbol moves one pixel right and down, so the tip of the up arrow goes from (24,
    // 5) to (25, 6).
    symbol(p, pressed ? 1 : 0);
    return image;
}

void upArrow(QPainter& p, int s)
{
    p.drawPolygon(QPolygon({QPoint(24 + s, 5 + s), QPoint(32 + s, 17 + s), QPoint(16 + s, 17 + s)}));
}

void downArrow(QPainter& p, int s)
{
    p.drawPolygon(QPolygon({QPoint(16 + s, 6 + s), QPoint(32 + s, 6 + s), QPoint(24 + s, 18 + s)}));
}

void cross(QPainter& p, int s)
{
    // Flat caps end the strokes at the given points; a square cap would lengthen them by half the
    // pen width.
    p.setPen(QPen(Black, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(18 + s, 6 + s, 30 + s, 18 + s);
    p.drawLine(30 + s, 6 + s, 18 + s, 18 + s);
}

void tick(QPainter& p, int s)
{
    p.setPen(QPen(Black, 3, Qt::SolidLine, Qt::FlatCap));
    // A polyline stays open and ignores the brush, whereas a polygon would fill the tick to a
    // triangle.
    p.drawPolyline(QPolygon({QPoint(16 + s, 12 + s), QPoint(21 + s, 17 + s), QPoint(32 + s, 6 + s)}));
}

// A 32 x 24 message symbol: a warning triangle (faults) or an information plate
// (operating messages); the history variant carries list lines beside it.
QImage messageSymbol(bool fault, bool history)
{
    QImage image = canvas(32, 24, White);
    QPainter p(&image);
    // The shape spans 18 pixels from left. Alone it covers columns 7 to 25, centred in the 32;
    // with history it covers 1 to 19 and leaves room for the list lines from column 23.
    const int left = history ? 1 : 7;
    p.setPen(Black);
    if (fault) {
        p.setBrush(Red);
        p.drawPolygon(QPolygon({QPoint(left + 9, 1), QPoint(left + 18, 21), QPoint(left, 21)}));
        // The exclamation mark is three pixels wide around the triangle's axis at left + 9: a bar,
        // then a dot below it.
        p.fillRect(left + 8, 8, 3, 7, White);
        p.fillRect(left + 8, 17, 3, 2, White);
    } else {
        p.setBrush(Blue);
        p.drawRect(left, 2, 18, 19);
        p.fillRect(left + 8, 5, 3, 2, White);
        p.fillRect(left + 8, 9, 3, 9, White);
    }
    // Four bars at rows 5, 9, 13 and 17, each two pixels high.
    if (history)
        for (int y = 5; y <= 17; y += 4)
            p.fillRect(23, y, 8, 2, Black);
    return image;
}

QImage alarmLogo()
{
    QImage image = canvas(24, 24, White);
    QPainter p(&image);
    p.setPen(Black);
    p.setBrush(Yellow);
    // A bell: dome, rim and clapper.
    QPainterPath bell;
    bell.moveTo(4, 18);
    // The two curves mirror each other about column 12, the middle of the picture; change their
    // control points in pairs.
    bell.cubicTo(6, 16, 6, 4, 12, 3);
    bell.cubicTo(18, 4, 18, 16, 20, 18);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawRect(3, 18, 18, 2);
    p.setBrush(Black);
    p.drawRect(11, 20, 2, 2);
    return image;
}

// The frame of a popup window: title bar and body.
QImage popupFrame()
{
    QImage image = canvas(144, 144, Face);
    QPainter p(&image);
    p.fillRect(0, 0, 144, 18, Blue);
    p.setPen(White);
    p.drawLine(0, 18, 143, 18);
    p.setPen(Black);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers one pixel more than its width and height, so 143
    // reaches the last column and row of 144. It comes after the title bar so that the border
    // stays on top.
    p.drawRect(0, 0, 143, 143);
    p.setPen(Shadow);
    p.drawRect(4, 22, 135, 117);
    return image;
}

}  // namespace

// Exits with 0 when every picture was written, 1 when the folder or a picture failed, and 2 on
// wrong usage.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: default_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    const std::pair<const char*, Drawing> buttons[] = {
        {"up", upArrow}, {"down", downArrow}, {"close", cross}, {"ok", tick}};
    // The calls stand on the right of &=, which does not short-circuit, so one failed picture does
    // not keep the others from being written.
    bool ok = true;
    // The name and the state make up the file name, such as up0_48x24.bmp for raised and
    // up1_48x24.bmp for pressed.
    for (const auto& [name, symbol] : buttons)
        for (int pressed = 0; pressed < 2; ++pressed)
            ok &= save(button(pressed != 0, symbol),
                       folder.filePath(QStringLiteral("%1%2_48x24.bmp").arg(name).arg(pressed)));
    ok &= save(messageSymbol(true, false), folder.filePath(QStringLiteral("FaultPage.bmp")));
    ok &= save(messageSymbol(true, true), folder.filePath(QStringLiteral("FaultHist.bmp")));
    ok &= save(messageSymbol(false, false), folder.filePath(QStringLiteral("OperPage.bmp")));
    ok &= save(messageSymbol(false, true), folder.filePath(QStringLiteral("OperHist.bmp")));
    ok &= save(alarmLogo(), folder.filePath(QStringLiteral("AlarmLogo.bmp")));
    ok &= save(popupFrame(), folder.filePath(QStringLiteral("popup144x144.bmp")));
    return ok ? 0 : 1;
}
