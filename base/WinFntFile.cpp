/*
 * Decodes Windows bitmap fonts held in memory and turns their glyphs into one-bit images for a
 * panel face. FntFont::parse checks header, character range and table, then keeps the bytes beside
 * the header for later lookups. Both width and glyph go through entry, which hides the two table
 * layouts, and makeBitmapFace passes each glyph on to glyphImage. Glyph bytes are checked only
 * when a glyph is asked for, so a font that parsed can still lack single glyphs.
 */
#include "WinFntFile.h"

#include "BitmapFaces.h"

#include <algorithm>

namespace winfnt {

bool readU8(QByteArrayView bytes, qint64 offset, std::uint8_t* value)
{
    if (offset < 0 || offset + 1 > bytes.size())
        return false;
    *value = std::uint8_t(bytes[offset]);
    return true;
}

bool readU16(QByteArrayView bytes, qint64 offset, std::uint16_t* value)
{
    if (offset < 0 || offset + 2 > bytes.size())
        return false;
    *value = std::uint16_t(std::uint8_t(bytes[offset]) | std::uint8_t(bytes[offset + 1]) << 8);
    return true;
}

bool readU32(QByteArrayView bytes, qint64 offset, std::uint32_t* value)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return false;
    std::uint32_t v = 0;
    // Runs from the highest byte down, so the byte at offset ends up lowest: 78 56 34 12 gives
    // 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(bytes[offset + i]);
    *value = v;
    return true;
}

std::optional<Header> parseHeader(QByteArrayView bytes)
{
    // This one check covers the reads below, whose answers are ignored: the last field,
    // bitsOffset, ends at 113 + 4 = 117.
    if (bytes.size() < HeaderSize)
        return std::nullopt;
    Header h;
    readU16(bytes, 0, &h.version);
    readU32(bytes, 2, &h.fileSize);
    readU16(bytes, 68, &h.points);
    readU16(bytes, 74, &h.ascent);
    readU8(bytes, 80, &h.italic);
    readU8(bytes, 81, &h.underline);
    readU8(bytes, 82, &h.strikeOut);
    readU16(bytes, 83, &h.weight);
    readU16(bytes, 86, &h.pixelWidth);
    readU16(bytes, 88, &h.pixelHeight);
    readU8(bytes, 90, &h.pitchAndFamily);
    readU16(bytes, 91, &h.averageWidth);
    readU16(bytes, 93, &h.maximumWidth);
    readU8(bytes, 95, &h.firstChar);
    readU8(bytes, 96, &h.lastChar);
    readU8(bytes, 97, &h.defaultChar);
    readU8(bytes, 98, &h.breakChar);
    readU32(bytes, 105, &h.faceOffset);
    readU32(bytes, 113, &h.bitsOffset);
    return h;
}

QString faceNameAt(QByteArrayView bytes, std::uint32_t offset)
{
    // sliced needs a start inside the view; past this check at least one byte remains.
    if (offset >= std::uint64_t(bytes.size()))
        return QString();
    QByteArrayView name = bytes.sliced(offset, std::min<qint64>(FaceNameMax, bytes.size() - offset));
    const qsizetype zero = name.indexOf('\0');
    if (zero >= 0)
        name = name.first(zero);
    return QString::fromLatin1(name);
}

std::optional<FntFont> FntFont::parse(const QByteArray& bytes, FntError* error)
{
    auto fail = [&](FntError why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto header = parseHeader(bytes);
    if (!header)
        return fail(FntError::Truncated);
    if (header->version != Version2 && header->version != Version3)
        return fail(FntError::UnknownVersion);
    if (header->lastChar < header->firstChar || header->pixelHeight == 0)
        return fail(FntError::BadRange);
    const qint64 table = header->version == Version3 ? Version3Table : Version2Table;
    const qint64 entrySize = header->version == Version3 ? 6 : 4;
    // Version 2 with codes 32 to 255 has 224 entries, so the file needs at least 118 + 4 * 224 =
    // 1014 bytes.
    if (table + entrySize * (header->lastChar - header->firstChar + 1) > bytes.size())
        return fail(FntError::Truncated);
    FntFont font;
    font.m_bytes = bytes;
    font.m_header = *header;
    if (error)
        *error = FntError::None;
    return font;
}

QString FntFont::faceName() const { return faceNameAt(m_bytes, m_header.faceOffset); }

// Looks a code up in the table; on false neither output has been written.
bool FntFont::entry(int code, int* width, std::uint32_t* offset) const
{
    if (code < m_header.firstChar || code > m_header.lastChar)
        return false;
    const int index = code - m_header.firstChar;
    std::uint16_t w = 0;
    if (m_header.version == Version3) {
        if (!readU16(m_bytes, Version3Table + 6 * index, &w) || !readU32(m_bytes, Version3Table + 6 * index + 2, offset))
            return false;
    } else {
        std::uint16_t o = 0;
        if (!readU16(m_bytes, Version2Table + 4 * index, &w) || !readU16(m_bytes, Version2Table + 4 * index + 2, &o))
            return false;
        *offset = o;
    }
    *width = w;
    return true;
}

int FntFont::width(int code) const
{
    int w = 0;
    std::uint32_t offset = 0;
    return entry(code, &w, &offset) ? w : -1;
}

std::optional<Glyph> FntFont::glyph(int code) const
{
    int w = 0;
    std::uint32_t offset = 0;
    if (!entry(code, &w, &offset))
        return std::nullopt;
    const int h = m_header.pixelHeight;
    const qint64 columns = (w + 7) / 8;
    // Each column is 8 pixels wide and takes h bytes, so width 12 and height 16 need 2 * 16 = 32
    // bytes. The sum is made in 64 bits because a damaged 32-bit offset could otherwise wrap round
    // and pass.
    if (qint64(offset) + columns * h > m_bytes.size())
        return std::nullopt;
    Glyph g;
    g.width = w;
    g.height = h;
    g.pixels = QByteArray(qsizetype(w) * h, '\0');
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Bytes run down one 8-pixel column before the next begins, the leftmost pixel in the
            // top bit. With h = 16, pixel (10, 3) is in byte 1 * 16 + 3 = 19 under mask 0x20.
            const std::uint8_t byte = std::uint8_t(m_bytes[offset + (x / 8) * h + y]);
            if (byte & (0x80 >> (x % 8)))
                g.pixels[y * w + x] = 1;
        }
    }
    return g;
}

QImage glyphImage(const Glyph& glyph)
{
    if (glyph.width <= 0 || glyph.height <= 0)
        return QImage();
    QImage image(glyph.width, glyph.height, QImage::Format_Mono);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0)});
    // A new QImage holds undefined pixels, and the loop below draws only the ink.
    image.fill(0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.pixel(x, y))
                image.setPixel(x, y, 1);
    return image;
}

std::shared_ptr<BitmapFace> makeBitmapFace(const FntFont& font)
{
    if (font.faceName().isEmpty())
        return nullptr;
    auto face = std::make_shared<BitmapFace>();
    face->name = font.faceName();
    const Header& h = font.header();
    // A pixelWidth of 0 marks a font of varying widths; its widest character then sets the cell.
    face->cell = QSize(h.pixelWidth ? h.pixelWidth : h.maximumWidth, h.pixelHeight);
    // The counter is an int: a byte could never pass a lastChar of 255, and the loop would not
    // end.
    for (int code = h.firstChar; code <= h.lastChar; ++code) {
        if (const auto g = font.glyph(code))
            face->glyphs[std::size_t(code)] = glyphImage(*g);
    }
    return face;
}

}  // namespace winfnt
