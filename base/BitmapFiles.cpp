/*
 * Decides from a file's header or its decoded image whether a picture goes beyond 16 colours, and
 * writes white bitmaps byte by byte. The check looks for a Windows bitmap header first, since the
 * bit count there answers without decoding; another format is decoded by Qt. The writer collects
 * headers and colour table in one byte array through small append helpers, so the order of those
 * calls is the file layout. The pixel rows follow through a save file that replaces the target on
 * commit.
 */
#include "BitmapFiles.h"

#include "ColorTable.h"
#include "LanguagePack.h"
#include "UserMessages.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr int FileHeaderSize = 14, InfoHeaderSize = 40;

void reportUnreadable(const QString& path, bool report)
{
    if (report)
        DisplayUserMessage(PictureTexts::PictureUnreadable, CaptionError, 0, FormatArg(path));
}

// The bit count of a Windows bitmap; -1 when the file is none (another format), -2 when it
// is one but too short to hold its headers.
int bitmapBitCount(const QByteArray& head)
{
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return -1;
    if (head.size() < FileHeaderSize + InfoHeaderSize)
        return -2;
    // The count sits 14 bytes into the info header, so at offset 14 + 14 = 28 of the file.
    return qFromLittleEndian<quint16>(head.constData() + FileHeaderSize + 14);
}

void put16(QByteArray& out, int value)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    out.append(b, 2);
}

void put32(QByteArray& out, qint64 value)
{
    char b[4];
    qToLittleEndian<quint32>(quint32(value), b);
    out.append(b, 4);
}

// A colour table entry is stored as blue, green, red and a zero byte, the reverse of the parameter
// order.
void putColour(QByteArray& out, int red, int green, int blue)
{
    out.append(char(blue));
    out.append(char(green));
    out.append(char(red));
    out.append(char(0));
}

}  // namespace

int CheckBitmapFile(const QString& path, bool report, int deviceColours)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        reportUnreadable(path, report);
        return 0;
    }
    const int bits = bitmapBitCount(file.read(FileHeaderSize + InfoHeaderSize));
    file.close();
    bool deep = false;
    if (bits == -2) {
        reportUnreadable(path, report);
        return 0;
    }
    if (bits >= 0) {
        // The depth alone decides: an 8-bit bitmap is deep even if its pixels use few colours.
        deep = bits >= 5;
    } else {
        // Qt reads a 4-bit PNG as 8-bit indexed: count the colours instead of the bits.
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull()) {
            reportUnreadable(path, report);
            return 0;
        }
        const bool few = image.depth() == 1 || (image.format() == QImage::Format_Indexed8 && image.colorCount() <= 16);
        deep = !few;
    }
    if (!deep)
        return 0;
    // deviceColours affects the message alone; a deep picture gives 1 with or without a device.
    if (report && deviceColours > 0 && deviceColours <= 16)
        DisplayUserMessage(PictureTexts::TooManyColours, CaptionError, 0, FormatArg(path));
    return 1;
}

QString TooManyColoursLine(const QString& path)
{
    QString line = formatMessage(loadText(PictureTexts::TooManyColours), {FormatArg(path)});
    // Dropping the carriage return first makes a CR LF pair one space.
    line.remove(QLatin1Char('\r'));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

bool WriteBlankBitmap(const QString& path, int width, int height, int bits)
{
    if (width < 1 || height < 1 || width > 32767 || height > 32767 || (bits != 1 && bits != 4 && bits != 8 && bits != 16))
        return false;
    const int paletteEntries = bits <= 8 ? 1 << bits : 0;
    // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2 words, so 8
    // bytes.
    const qint64 rowBytes = ((qint64(width) * bits + 31) / 32) * 4;
    // With 8 bits the pixels start at 14 + 40 + 256 * 4 = 1078, with 16 bits at 54.
    const qint64 dataOffset = FileHeaderSize + InfoHeaderSize + paletteEntries * 4;
    const qint64 fileSize = dataOffset + rowBytes * height;
    QByteArray out;
    out.reserve(int(std::min<qint64>(fileSize, 1 << 20)));
    out.append("BM", 2);
    put32(out, fileSize);
    put32(out, 0);
    put32(out, dataOffset);
    put32(out, InfoHeaderSize);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, bits);
    // Compression, image size, both resolutions and the two colour counts: zero means
    // uncompressed, with the full colour table for the bit count.
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    if (bits == 1) {
        putColour(out, 0, 0, 0);
        putColour(out, 255, 255, 255);
    } else if (bits == 4) {
        static constexpr int vga[16][3] = {{0, 0, 0},     {128, 128, 128}, {192, 192, 192}, {128, 0, 0},
                                           {255, 0, 0},   {128, 128, 0},   {255, 255, 0},   {0, 128, 0},
                                           {0, 255, 0},   {0, 128, 128},   {0, 255, 255},   {0, 0, 128},
                                           {0, 0, 255},   {128, 0, 128},   {255, 0, 255},   {255, 255, 255}};
        for (const auto& c : vga)
            putColour(out, c[0], c[1], c[2]);
    } else if (bits == 8) {
        if (c_color256[15] == 0)
            InitPalette256();
        // Entry 255 is white, so that the pixel bytes 0xFF draw a white picture.
        for (int i = 0; i < 255; ++i) {
            const std::uint32_t v = c_color256[i];
            putColour(out, int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
        }
        putColour(out, 255, 255, 255);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Bytes of 0xFF select entry 1, 15 or 255, white in each of the three tables; with 16 bits
    // they set all colour bits.
    const QByteArray row(int(rowBytes), char(0xFF));
    bool ok = file.write(out) == out.size();
    for (int y = 0; ok && y < height; ++y)
        ok = file.write(row) == row.size();
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
