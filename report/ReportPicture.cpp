/*
 * Turns a bitmap into an RTF picture group and works out how large it is shown. rtfPicture takes
 * the bytes of dibMetafile, which has toVga16 reduce the colours and dibBits pack the rows before
 * it writes the records around them. The scale functions work on sizes alone and touch no pixels;
 * the caller passes the resulting per cent to rtfPicture. Nothing is kept between calls.
 */
#include "ReportPicture.h"

#include <QHash>
#include <QList>

#include <array>
#include <cmath>

namespace report_picture {

namespace {

// The position in this array is the pixel value toVga16 stores and also the palette slot
// dibMetafile writes, so both follow its order.
constexpr std::array<QRgb, 16> kVga = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int nearestVga(QRgb c)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(c) - qRed(kVga[i]);
        const int dg = qGreen(c) - qGreen(kVga[i]);
        const int db = qBlue(c) - qBlue(kVga[i]);
        // Squared RGB distance; the strict comparison below lets the lower index win a tie.
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

// Bytes of a 4-bit row rounded up to whole 32-bit units: 9 pixels are 36 bits and take 8 bytes.
int stride(int width) { return ((width * 4 + 31) / 32) * 4; }

}  // namespace

int targetWidth(int w)
{
    if (w < 240)
        return 3979;
    if (w < 320)
        return 5684;
    if (w < 640)
        return 7390;
    return 9095;
}

double scale(int mode, int w, int h, int lines)
{
    if (w <= 0 || h <= 0)
        return 100.0;
    if (mode == 0)
        return targetWidth(w) * 100.0 / (w * 15.0);
    // The shown height becomes mode * lines * 15 twips whatever h is: mode 12 with one line and h
    // = 24 gives 50 per cent, 180 twips.
    if (mode > 0)
        return mode * lines * 1500.0 / (h * 15.0);
    if (mode == -1)
        return 397900.0 / (w * 15.0);
    if (mode == -2)
        return 200.0;
    // w cancels out, so objects on one panel share the panel's own scale: mode -320 gives 7390 *
    // 100 / 4800, about 153.96.
    return double(w) * targetWidth(-mode) / -mode * 100.0 / (w * 15.0);
}

int shownLength(int pixels, double d) { return int(std::lround(pixels * d * 15.0 / 100.0)); }

QImage toVga16(const QImage& image)
{
    QImage source = image.convertToFormat(QImage::Format_RGB32);
    QImage out(source.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    // The constants carry no alpha; qRgb makes the table entries opaque.
    for (QRgb c : kVga)
        table.append(qRgb(qRed(c), qGreen(c), qBlue(c)));
    out.setColorTable(table);
    // Each distinct colour is searched for once per image.
    QHash<QRgb, int> cache;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = in[x] & 0xFFFFFF;
            auto found = cache.constFind(c);
            if (found == cache.constEnd())
                found = cache.insert(c, nearestVga(c));
            dst[x] = uchar(*found);
        }
    }
    return out;
}

QByteArray dibBits(const QImage& vga16)
{
    const int w = vga16.width();
    const int h = vga16.height();
    const int rowBytes = stride(w);
    QByteArray bits(qsizetype(rowBytes) * h, '\0');
    for (int y = 0; y < h; ++y) {
        const uchar* src = vga16.constScanLine(h - 1 - y);
        char* row = bits.data() + qsizetype(rowBytes) * y;
        for (int x = 0; x < w; ++x) {
            const int nibble = src[x] & 0x0F;
            // The left pixel of a pair goes into the high half of the byte. OR works because the
            // buffer starts zeroed, which also leaves the row padding at 0.
            row[x / 2] = char(uchar(row[x / 2]) | (x % 2 == 0 ? nibble << 4 : nibble));
        }
    }
    return bits;
}

QByteArray dibMetafile(const QImage& image)
{
    const QImage vga = toVga16(image);
    const QByteArray bits = dibBits(vga);
    const int w = vga.width();
    const int h = vga.height();
    constexpr quint32 colours = 16;
    // Metafile sizes count 16-bit words. The 140 bytes are everything but palette and bits; an 8 x
    // 2 image has 8 bytes of bits and gives (140 + 64 + 8) / 2 = 106.
    const quint32 total = (140 + 4 * colours + quint32(bits.size())) / 2;
    QByteArray out;
    out.reserve(qsizetype(total) * 2);
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    put32(out, total);
    put16(out, 0);
    put32(out, total - 36);
    put16(out, 0);
    put32(out, 5), put16(out, 0x020B), put16(out, 0), put16(out, 0);
    put32(out, 5), put16(out, 0x020C), put16(out, quint16(h)), put16(out, quint16(w));
    put32(out, 5), put16(out, 0x0209), put32(out, 0);
    put32(out, 5), put16(out, 0x0201), put32(out, 0xFFFFFF);
    put32(out, 4), put16(out, 0x0107), put16(out, 3);
    // The DIB record is the file less 36 words: 18 bytes of header, 48 of the five small records
    // and 6 of the end record. Being the largest record, it also gives the header's maximum.
    // Adding a record changes both 140 and 36.
    put32(out, total - 36), put16(out, 0x0F43), put32(out, 0xCC0020);
    // Metafile parameters stand in reverse order of the drawing call, hence height before width
    // and y before x.
    for (int v : {0, h, w, 0, 0, h, w, 0, 0})
        put16(out, quint16(v));
    for (quint32 v : {40u, quint32(w), quint32(h)})
        put32(out, v);
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, colours * 256);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // DIB palette entries are blue, green, red and a zero byte.
    for (QRgb c : kVga) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    out.append(bits);
    put32(out, 3);
    put16(out, 0);
    return out;
}

QByteArray rtfPicture(const QImage& image, int scalePercent, bool frame)
{
    const int w = image.width();
    const int h = image.height();
    QByteArray out =
        "{\\ul0\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}"
        "{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn fillColor}{\\sv 268435473}}{\\sp{\\sn fFilled}{\\sv 0}}"
        "{\\sp{\\sn fLine}{\\sv 0}}}";
    if (frame)
        out += "\\box\\brdrs\\brdrw10";
    // The natural size is given in hundredths of a millimetre and in twips: 100 pixels give 2646
    // and 1500. The space after \wmetafile8 ends the control word; without it the first hex digits
    // would be read as part of its number.
    out += "\\picscalex" + QByteArray::number(scalePercent) + "\\picscaley" + QByteArray::number(scalePercent) +
           "\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw" + QByteArray::number(std::lround(w * 26.46)) +
           "\\pich" + QByteArray::number(std::lround(h * 26.46)) + "\\picwgoal" + QByteArray::number(w * 15) +
           "\\pichgoal" + QByteArray::number(h * 15) + "\\wmetafile8 ";
    out += dibMetafile(image).toHex();
    out += "}";
    return out;
}

}  // namespace report_picture
