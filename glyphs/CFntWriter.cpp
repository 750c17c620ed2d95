/*
 * Turns a panel font into the bytes of a Windows bitmap font and writes them to disk in one go.
 * WriteWindowsFnt sets the face name, then calls BuildFntHeader, which measures the glyphs, finds
 * the first code and the common height, and has mapCodes choose a panel character for each Windows
 * code. The width and glyph helpers read that shared state, so they mean nothing before the header
 * is built. The body follows the header in a fixed order: width and offset table, glyph bits, one
 * column of zero bytes, the two names. The offsets in the header are computed before the body
 * exists, so both must use the same sizes.
 */
#include "CFntWriter.h"

#include "FontFileFaceName.h"

#include "A2AOverrides.h"
#include "CPanelFont.h"
#include "CodePage.h"
#include "Company.h"
#include "LanguagePack.h"
#include "PanelBitmap.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int LastCode = 0xFE;
constexpr int NoChar = -1;
constexpr int CopyrightSize = 60;
constexpr int WindowsCodePage = 1252;

constexpr unsigned TextWritingFont = 9087;
constexpr unsigned TextNoGlyph = 61539;
constexpr unsigned TextLineDistance = 61540;
constexpr unsigned TextHeightsDiffer = 61542;
constexpr unsigned TextTooHigh = 61543;
constexpr unsigned TextTooWide = 61544;
constexpr unsigned TextCannotWrite = 61546;

// Overwrites in place, so the buffer must already reach the offset; BuildFntHeader sizes it first.
// Words are built from this low byte first: 0x0300 at offset 0 becomes 00 03.
void put8(QByteArray& b, int offset, int value) { b[offset] = char(value & 0xFF); }
void put16(QByteArray& b, int offset, int value)
{
    put8(b, offset, value);
    put8(b, offset + 1, value >> 8);
}
void put32(QByteArray& b, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        put8(b, offset + i, int(value >> (8 * i)));
}
void append16(QByteArray& b, int value)
{
    b += char(value & 0xFF);
    b += char((value >> 8) & 0xFF);
}
void append32(QByteArray& b, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b += char((value >> (8 * i)) & 0xFF);
}

bool hasGlyph(const CPanelFont& font, int code) { return !font.GetPanelFontChar(code).bitmap.isEmpty(); }

// The file accepts any numbers: widths are computed wide and judged by the limits.
qint64 panelWidth(const sPanelFontChar& c) { return qint64(c.horPixel) * c.horBytes; }

}  // namespace

CFntWriter::CFntWriter(QObject* statusWindow, CPanelFont* font, int italic, int underline, int strikeOut)
    : m_font(font), m_italic(italic), m_underline(underline), m_strikeOut(strikeOut), m_statusWindow(statusWindow)
{
    // Encoded once, because the header's file size counts these bytes and the body later writes
    // the same ones.
    m_makerText = codepage::encode(g_BrandingFontMaker(), WindowsCodePage);
}

// Needs m_first. The font's own overrides decide when it has a path, otherwise table B alone. A
// code keeps NoChar when its panel code is 255, below 0x20 or has no bitmap.
void CFntWriter::mapCodes()
{
    m_used.fill(NoChar);
    const QString path = m_font->path();
    const std::optional<A2AOverrides> overrides = path.isEmpty() ? std::nullopt : std::optional(A2AOverrides(path));
    for (int c = m_first; c <= LastCode; ++c) {
        const int panel = overrides ? overrides->PanelCode(unsigned(c)) : g_ConvertTableB[std::size_t(c)];
        if (panel != 255 && panel >= 0x20 && hasGlyph(*m_font, panel))
            m_used[std::size_t(c)] = panel;
    }
}

// The narrowing cast is reached only after BuildFntHeader has checked the widths against its
// limit.
int CFntWriter::widthOfPanel(int code) const { return int(panelWidth(m_font->GetPanelFontChar(code))); }

// A code without a panel character takes the width of the first character, so its outline has that
// character's size.
int CFntWriter::widthOf(int windowsCode) const
{
    const int used = m_used[std::size_t(windowsCode)];
    return widthOfPanel(used == NoChar ? m_first : used);
}

// The bits are stored column by column: all rows of the leftmost 8 pixels, then all rows of the
// next 8. With width 12 and height 16 there are 2 columns and 32 bytes; pixel x=9 in row 3 lands
// in byte 3 + 1 * 16 = 19 with mask 0x80 >> 1 = 0x40.
QByteArray CFntWriter::glyphOf(int windowsCode) const
{
    const int used = m_used[std::size_t(windowsCode)];
    const int w = widthOf(windowsCode);
    const int h = m_pixelHeight;
    const int columns = (w + 7) / 8;
    QByteArray out(qsizetype(columns) * h, '\0');
    auto set = [&](int x, int r) { out[r + (x / 8) * h] = char(out[r + (x / 8) * h] | (0x80 >> (x % 8))); };
    if (used == NoChar) {
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x)
                if (r == 0 || r == h - 1 || x == 0 || x == w - 1)
                    set(x, r);
        return out;
    }
    const sPanelFontChar c = m_font->GetPanelFontChar(used);
    const PanelPixels pixels = PanelBitmapPixels(c.bitmap, c.horPixel, c.horBytes, c.verPixel);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            if (pixels.at(x, r))
                set(x, r);
    return out;
}

// Reads the lengths of m_faceName and the maker text for the file size, so the face name must be
// set first. On a negative result the header is only partly filled and must not be used.
int CFntWriter::BuildFntHeader(QByteArray* header)
{
    QByteArray& b = *header;
    b = QByteArray(HeaderBuffer, '\0');
    const CPanelFont& font = *m_font;

    // 0 can stand for "none found" because the search starts at 0x20.
    m_first = 0;
    for (int c = 0x20; c <= LastCode && !m_first; ++c)
        if (hasGlyph(font, c))
            m_first = c;
    if (!m_first)
        return NoGlyph;

    put16(b, 0, 0x0300);
    const QByteArray copyright =
        codepage::encode(g_BrandingFontCopyright(), WindowsCodePage).left(CopyrightSize);
    std::memcpy(b.data() + 6, copyright.constData(), std::size_t(copyright.size()));
    put16(b, 66, 0);
    const int lineDistance = font.lineDistance();
    if (lineDistance > 999)
        return LineDistanceTooLarge;
    put16(b, 68, lineDistance);
    put16(b, 70, lineDistance);
    put16(b, 72, lineDistance);
    // Rows from the top of the cell to the baseline: a line distance of 16 with a sub length of 4
    // gives 12.
    put16(b, 74, lineDistance - font.subLength());
    put8(b, 80, m_italic);
    put8(b, 81, m_underline);
    put8(b, 82, m_strikeOut);
    put16(b, 83, 400);
    put8(b, 85, 0);

    const sPanelFontChar first = font.GetPanelFontChar(m_first);
    const qint64 firstWidth = panelWidth(first);
    qint64 pixelWidth = firstWidth;
    qint64 maxWidth = 0;
    bool proportional = false;
    m_pixelHeight = first.verPixel;
    // The header has room for one height, so a differing glyph ends the build. Differing widths
    // are allowed: 8, 8 and 12 give pixel width 0, maximum 12 and the proportional mark.
    for (int c = m_first; c <= LastCode; ++c) {
        const sPanelFontChar ch = font.GetPanelFontChar(c);
        if (ch.bitmap.isEmpty())
            continue;
        if (panelWidth(ch) != firstWidth) {
            pixelWidth = 0;
            proportional = true;
        }
        if (ch.verPixel != m_pixelHeight)
            return HeightsDiffer;
        maxWidth = std::max(maxWidth, panelWidth(ch));
    }
    if (m_pixelHeight > 64 || m_pixelHeight < 1)
        return TooHigh;
    if (maxWidth > 64 || firstWidth < 0)
        return TooWide;
    put16(b, 86, int(pixelWidth));
    put16(b, 88, m_pixelHeight);
    put8(b, 90, proportional ? 0x31 : 0x30);
    // Without an X the pixel width stands in, which is 0 for a proportional font.
    put16(b, 91, hasGlyph(font, 'X') ? widthOfPanel('X') : int(pixelWidth));
    put16(b, 93, int(maxWidth));
    put8(b, 95, m_first);
    put8(b, 96, LastCode);
    put8(b, 97, m_first);
    put8(b, 98, m_first);

    // Must run before the sum below, since widthOf looks up each code in the table filled here.
    mapCodes();
    int widthBytes = 0;
    for (int c = m_first; c <= LastCode; ++c)
        widthBytes += (widthOf(c) + 7) / 8;
    put16(b, 99, widthBytes);
    const std::uint32_t glyphTotal = std::uint32_t(widthBytes) * std::uint32_t(m_pixelHeight);
    // The table has one 6-byte entry per code plus a closing one. With first code 0x20 that is 254
    // - 32 + 2 = 224 entries, 1344 bytes, so the bits start at 148 + 1344 = 1492.
    const std::uint32_t bitsOffset = HeaderSize + 6 * (LastCode - m_first + 2);
    // The extra height makes room for the column of zero bytes that WriteWindowsFnt puts behind
    // the last glyph.
    const std::uint32_t faceOffset = bitsOffset + glyphTotal + std::uint32_t(m_pixelHeight);
    const std::uint32_t fileSize = faceOffset + std::uint32_t(m_faceName.size()) + 1 + std::uint32_t(m_makerText.size()) + 1;
    put32(b, 2, fileSize);
    put32(b, 101, 0);
    put32(b, 105, faceOffset);
    put32(b, 109, 0);
    put32(b, 113, bitsOffset);
    put8(b, 117, 0);
    put32(b, 118, 1);
    return 0;
}

int CFntWriter::WriteWindowsFnt(const QString& folder, const QString& faceName, const QString& suffix)
{
    // The generator finds a project font by this same rule (fontFileFaceName).
    m_faceName = codepage::encode(fonts::fontFileFaceName(faceName), WindowsCodePage).left(FaceNameMax);
    // Set before anything can fail, so outputPath() also names a file that was not written.
    m_outputPath = folder + faceName + suffix;

    QByteArray header;
    const int built = BuildFntHeader(&header);
    if (built < 0) {
        unsigned text = TextNoGlyph;
        switch (built) {
        case LineDistanceTooLarge: text = TextLineDistance; break;
        case HeightsDiffer: text = TextHeightsDiffer; break;
        case TooHigh: text = TextTooHigh; break;
        case TooWide: text = TextTooWide; break;
        default: break;
        }
        DisplayUserMessage(text, CaptionError, MessageBox::IconError);
        return 0;
    }

    // The file is built whole and replaces the old one only when every byte was written.
    QByteArray file = header.left(HeaderSize);
    // Has to equal the bits offset in the header. Each glyph moves it on by its column bytes times
    // the height: width 12 and height 16 add 2 * 16 = 32.
    std::uint32_t offset = HeaderSize + 6 * (LastCode - m_first + 2);
    int lastWidth = 0;
    for (int c = m_first; c <= LastCode; ++c) {
        lastWidth = widthOf(c);
        append16(file, lastWidth);
        append32(file, offset);
        offset += std::uint32_t((lastWidth + 7) / 8 * m_pixelHeight);
    }
    // The closing entry repeats the last width and points at the zero column behind the glyphs.
    append16(file, lastWidth);
    append32(file, offset);

    const QString savedText = m_statusWindow ? m_statusWindow->property("windowTitle").toString() : QString();
    if (m_statusWindow)
        m_statusWindow->setProperty("windowTitle", loadText(TextWritingFont));
    // Same order as the table above, or its offsets would point at other glyphs.
    for (int c = m_first; c <= LastCode; ++c)
        file += glyphOf(c);
    file += QByteArray(m_pixelHeight, '\0');
    if (m_statusWindow)
        m_statusWindow->setProperty("windowTitle", savedText);
    // Each name is closed by a zero byte; these are the two single bytes added in the header's
    // file size.
    file += m_faceName + '\0' + m_makerText + '\0';

    QSaveFile out(m_outputPath);
    // Unbuffered: a buffered QSaveFile loses a short write in its final flush and commits it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(file) != file.size() || !out.commit()) {
        out.cancelWriting();
        DisplayUserMessage(TextCannotWrite, CaptionWarning);
        return 0;
    }
    return 1;
}
