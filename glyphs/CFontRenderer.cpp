/*
 * Draws the characters of a font with Qt and turns them into the hexadecimal bitmap text of a
 * panel font. The constructor picks the font size and fills the width table; RenderChar draws one
 * Windows code, centres its ink and encodes it; RenderPanelFont does this for each panel code and
 * writes the result. Two tables carry state between characters: RenderChar rounds widths up to
 * whole cells in m_widths, and drawing the space records its inked rows in m_fullRows, which
 * changes how later characters are centred and filled.
 */
#include "CFontRenderer.h"

#include "CFntFile.h"
#include "CPanelFont.h"
#include "CodePage.h"
#include "ConvertTables.h"
#include "KeywordFileName.h"
#include "LanguagePack.h"
#include "MessageFormat.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QVariant>

#include <algorithm>

namespace {
constexpr unsigned TextRenderingChar = 61549;
// Beyond this a cell's rows do not fit the panel's character buffer.
constexpr int CellBytesMax = 100;
constexpr int SubLengthFallback = 4;
constexpr QRgb White = 0xFFFFFF;

// The character a Windows code stands for; null for the controls and the codes that
// code page 1252 leaves undefined (they decode to C1 controls).
QChar windowsChar(int code)
{
    const char byte = char(code);
    const QString text = codepage::decode(QByteArrayView(&byte, 1), 1252);
    if (text.size() != 1)
        return QChar();
    const QChar c = text.at(0);
    return c.category() == QChar::Other_Control ? QChar() : c;
}
}  // namespace

QFont CFontRenderer::MakeFont(const QString& faceName, int height, bool bold, bool italic, bool underline,
                              bool strikeOut)
{
    QFont font(faceName);
    // Without smoothing a pixel is either ink or paper, and without merging a missing character
    // shows this font's own missing glyph instead of one from another font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // The largest pixel size whose cell (ascent plus descent) is not above the height.
    const int wanted = std::max(height, 1);
    // If size 16 measures 15 + 4 = 19 for a wanted height of 16, smaller sizes are tried until the
    // sum is at most 16. When none fits, the font stays at size 1.
    for (int size = wanted; size >= 1; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        if (metrics.ascent() + metrics.descent() <= wanted)
            break;
    }
    return font;
}

std::array<int, 256> CFontRenderer::AdvanceWidths(const QFont& font)
{
    const QFontMetrics metrics(font);
    // A code point no font defines: the width of the missing glyph.
    const int missing = metrics.horizontalAdvance(QChar(0xFFFF));
    std::array<int, 256> widths{};
    for (int code = 0; code < 256; ++code) {
        const QChar c = windowsChar(code);
        widths[std::size_t(code)] = c.isNull() ? missing : metrics.horizontalAdvance(c);
    }
    return widths;
}

CFontRenderer::CFontRenderer(QObject* statusWindow, const QString& faceName, int fixedWidth, int height, int italic,
                             int underline, int strikeOut, int bold, int fixedWidthFlag)
    : m_statusWindow(statusWindow)
    , m_faceName(faceName)
    , m_italic(italic)
    , m_bold(bold)
    , m_underline(underline)
    , m_strikeOut(strikeOut)
    , m_fixedWidthFlag(fixedWidthFlag)
    , m_fixedWidth(fixedWidth)
    , m_height(std::clamp(height, 1, CanvasSize))
{
    m_font = MakeFont(faceName, m_height, bold, italic, underline, strikeOut);
    m_ascent = QFontMetrics(m_font).ascent();
    m_widths = AdvanceWidths(m_font);
    // The fixed width replaces the measured ones from FirstCode up; the codes below keep their own
    // advance.
    if (m_fixedWidthFlag)
        std::fill(m_widths.begin() + CPanelFont::FirstCode, m_widths.end(), m_fixedWidth);
}

QString CFontRenderer::statusText() const
{
    return m_statusWindow ? m_statusWindow->property("windowTitle").toString() : QString();
}

void CFontRenderer::setStatusText(const QString& text)
{
    if (m_statusWindow)
        m_statusWindow->setProperty("windowTitle", text);
}

QByteArray CFontRenderer::RenderChar(int code, int* horBytes, int* horPixel)
{
    code &= 0xFF;
    const PanelCell cell = PanelCellOf(m_widths[std::size_t(code)]);
    const int width = cell.width();
    // An advance of 13 becomes 14, two bytes of 7 pixels. Storing the rounded width makes widths()
    // report the cell, and a second rendering gets the same width again.
    m_widths[std::size_t(code)] = width;
    *horBytes = cell.horBytes;
    *horPixel = cell.horPixel;
    // The cell sizes are already set here, because RenderPanelFont checks them before it looks at
    // the empty text.
    if (width > CanvasSize)
        return QByteArray();

    QImage canvas(CanvasSize, CanvasSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(m_font);
        painter.setPen(Qt::black);
        const QChar c = windowsChar(code);
        // A code without a character draws the missing glyph, as the font would.
        painter.drawText(QPoint(0, m_ascent), QString(c.isNull() ? QChar(0xFFFF) : c));
    }

    bool ink[CanvasSize][CanvasSize] = {};
    // Start values that no pixel has: if no ink is found, maxX stays below minX and the shift is
    // 0.
    int minX = CanvasSize;
    int maxX = -1;
    for (int y = 0; y < m_height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        bool rowInked = false;
        for (int x = 0; x < width; ++x) {
            // The mask drops the alpha byte; whatever is not pure white counts as ink.
            ink[y][x] = (line[x] & 0xFFFFFF) != White;
            rowInked = rowInked || ink[y][x];
        }
        // Rows the space inks (underline, strike-out) run through every later cell.
        if (code == 0x20 && rowInked)
            m_fullRows[std::size_t(y)] = true;
        // An underline would stretch the measured ink over the whole cell and so defeat the
        // centring.
        if (m_fullRows[std::size_t(y)])
            continue;
        for (int x = 0; x < width; ++x)
            if (ink[y][x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    }

    bool cellPixels[CanvasSize][CanvasSize] = {};
    // With width 12 and ink in columns 1 to 5, the ink is 5 wide: (12 - 5) / 2 - 1 = 2, so it
    // moves to columns 3 to 7. An odd remainder goes to the right side.
    const int shift = maxX >= minX ? (width - (maxX - minX + 1)) / 2 - minX : 0;
    for (int y = 0; y < m_height; ++y) {
        // Filled over the full cell, so that lines join without a gap between neighbouring
        // characters.
        if (m_fullRows[std::size_t(y)]) {
            std::fill(cellPixels[y], cellPixels[y] + width, true);
            continue;
        }
        for (int x = 0; x < width; ++x)
            if (ink[y][x] && x + shift >= 0 && x + shift < width)
                cellPixels[y][x + shift] = true;
    }

    QByteArray text;
    text.reserve(m_height * cell.horBytes * 3);
    for (int y = 0; y < m_height; ++y)
        for (int j = 0; j < cell.horBytes; ++j) {
            unsigned byte = 0;
            // The leftmost pixel is bit 0: ink in columns 0 and 2 gives 1 + 4 = 5, written as
            // "05".
            for (int k = 0; k < cell.horPixel; ++k)
                if (cellPixels[y][j * cell.horPixel + k])
                    byte |= 1u << k;
            text += QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
            text += ',';
        }
    text.chop(1);
    return text;
}

// Rendering the A rounds its entry in the width table, so the table is copied first and put back,
// leaving no trace of the estimate.
int CFontRenderer::EstimateSubLength()
{
    const std::array<int, 256> widths = m_widths;
    int horBytes = 1;
    int horPixel = 6;
    const QByteArray text = RenderChar(0x41, &horBytes, &horPixel);
    m_widths = widths;
    return SubLengthOf(text, horBytes);
}

// Counts the "00" bytes from the end and keeps whole rows only: 7 of them at 2 bytes a row are 3
// rows.
int CFontRenderer::SubLengthOf(const QByteArray& bitmap, int horBytes)
{
    const QList<QByteArray> bytes = bitmap.split(',');
    int zeros = 0;
    for (auto it = bytes.crbegin(); it != bytes.crend() && *it == "00"; ++it)
        ++zeros;
    const int rows = zeros / std::max(horBytes, 1);
    if (bitmap.isEmpty() || rows == 0 || zeros == bytes.size())
        return SubLengthFallback;
    return rows;
}

// The old font is removed before drawing starts, so it is already gone when CellTooBig or
// NotWritten is returned.
int CFontRenderer::RenderPanelFont(const QString& target)
{
    const QString savedText = statusText();
    // The file the write will replace, in whatever letter case it exists.
    for (const QString& file : {target, KeywordFileName(target, QStringLiteral("ZZZ"))})
        if (QFileInfo::exists(file) && !QFile::remove(file))
            return TargetNotDeleted;
    // Must come before the estimate: rows left from an earlier run would be filled in the A and
    // hide its empty rows.
    m_fullRows.fill(false);
    CPanelFont font(m_statusWindow, target);
    font.setLineDistance(m_height);
    font.setSubLength(EstimateSubLength());
    for (int ch = CPanelFont::FirstCode; ch <= CPanelFont::LastCode; ++ch) {
        setStatusText(formatMessage(loadText(TextRenderingChar), {ch}));
        int horBytes = 1;
        int horPixel = 6;
        // The loop counts panel codes, while RenderChar wants a Windows code; table A translates.
        const QByteArray bitmap = RenderChar(g_ConvertTableA[std::size_t(ch)], &horBytes, &horPixel);
        // Tested before the empty text. A 42 pixel cell has 7 bytes: at height 14 it needs 98
        // bytes and the character is skipped, at height 15 it needs 105 and the whole run ends.
        if (m_height * horBytes > CellBytesMax) {
            setStatusText(savedText);
            return CellTooBig;
        }
        if (bitmap.isEmpty())
            continue;
        font.SetPanelFontMetrics(ch, QString(), horPixel, horBytes, m_height, bitmap);
        font.SetPanelFontCommentBytes(ch, QByteArray(1, char(ch)));
        font.SetPanelFontBitmap(ch, bitmap);
    }
    setStatusText(savedText);
    // A font that could not be written is no success.
    return font.WritePanelFont(target) ? 0 : NotWritten;
}
