/*
 * Turns a requested face name and cell size into a bitmap face or a system font and draws text
 * with it on a fixed grid. CreateCharSetFont is the entry point: it clears the old font, resolves
 * the name through useFace and the fallbacks, switches the code page if a substitute asks for it,
 * and has measure fill the width table. Drawing goes from a Unicode character through codeOf to a
 * code, which drawGlyph paints. Until a font was created the draw calls do nothing, while the code
 * tables are ready from the constructor on.
 */
#include "CCharSet.h"

#include "BitmapFaces.h"
#include "CodePage.h"
#include "FaceSubstitutes.h"
#include "GlobalStrings.h"
#include "PanelFontPainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

// QFont and QFontMetrics need a running QGuiApplication; a console program may have only a
// QCoreApplication, or none, and the cast then gives null.
bool guiAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

bool isNoneEntry(const QString& face)
{
    return face.trimmed().isEmpty() || face == g_strNoneElement || face == g_strNoneElement.trimmed();
}

}  // namespace

CCharSet::CCharSet(CFontNameList* fontList) : m_pFontList(fontList ? fontList : &CFontNameList::application())
{
    setCodePage(1252);
}

CCharSet::~CCharSet() = default;

void CCharSet::setCodePage(int codePage)
{
    m_nCodePage = codepage::isSingleByte(codePage) ? codePage : 1252;
    for (int code = 0; code < 256; ++code) {
        const char byte = char(code);
        const QString text = codepage::decode(QByteArrayView(&byte, 1), m_nCodePage);
        // A byte the code page leaves undecoded keeps its own number as character, so no entry is
        // left unset.
        m_chars[std::size_t(code)] = text.isEmpty() ? QChar(code) : text.at(0);
    }
    m_codes.clear();
    // Runs downwards because insert replaces: when several codes decode to the same character, the
    // lowest is kept. If codes 32 and 160 gave one character, 160 would go in first and 32
    // overwrite it.
    for (int code = 255; code >= 0; --code)
        m_codes.insert(m_chars[std::size_t(code)], code);
    if (m_bCreated)
        measure();
}

int CCharSet::codeOf(QChar c) const
{
    return m_codes.value(c, '?');
}

QChar CCharSet::charOf(int code) const { return code >= 0 && code < 256 ? m_chars[std::size_t(code)] : QChar(); }

void CCharSet::clearFont()
{
    // m_nCellWidth and m_nCellHeight are left alone here, which is how an empty or none entry
    // keeps the previous cell.
    m_bCreated = false;
    m_bitmap.reset();
    m_font = QFont();
    m_LogFont = sLogFont();
    m_nFontType = 0;
    m_anCharWidth.fill(0);
}

bool CCharSet::useFace(const QString& name)
{
    // Bitmap faces are asked first, so one hides a system font of the same name. When neither list
    // knows the name, no member has changed and the caller can try the next.
    if (auto face = g_FindBitmapFace(name)) {
        m_bitmap = std::move(face);
        m_LogFont = sLogFont();
        m_LogFont.faceName = name;
        m_nFontType = RasterFontType;
        return true;
    }
    if (const sLogFont* font = m_pFontList->FindFont(&name)) {
        m_LogFont = *font;
        m_nFontType = m_pFontList->fontTypeOf(name);
        return true;
    }
    return false;
}

int CCharSet::CreateCharSetFont(const QString& faceName, int cellWidth, int cellHeight)
{
    m_strRequested = faceName;
    clearFont();
    if (isNoneEntry(faceName)) {
        m_strDescription.clear();
        return 0;
    }
    // A face not installed here is drawn in the program's substitute, in the code page the
    // substitute names ("IBM437" shows the 437 layout).
    bool found = useFace(faceName);
    int codePage = 1252;
    if (!found) {
        const FaceSubstitute substitute = g_FaceSubstitute(faceName);
        if (!substitute.family.isEmpty() && useFace(substitute.family)) {
            found = true;
            if (substitute.codePage != 0)
                codePage = substitute.codePage;
        }
    }
    // A face found under its own name goes back to 1252, even after a substitute had set another
    // page. m_bCreated is still false here, so setCodePage does not measure a half-built font; the
    // measure call at the end covers it.
    if (codePage != m_nCodePage)
        setCodePage(codePage);
    found = found || useFace(QStringLiteral("IBM437")) || useFace(QStringLiteral("Courier New"));
    if (!found) {
        const QStringList faces = g_BitmapFaceNames();
        if (const sLogFont* first = m_pFontList->FindFont(nullptr)) {
            m_LogFont = *first;
            m_nFontType = m_pFontList->fontTypeOf(CFontNameList::displayName(*first));
            found = true;
        } else if (!faces.isEmpty()) {
            found = useFace(faces.first());
        }
    }
    if (!found) {
        m_strDescription.clear();
        m_nCellWidth = 0;
        m_nCellHeight = 0;
        return 0;
    }
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_LogFont.width = cellWidth;
    m_LogFont.height = cellHeight;
    m_strDescription = QStringLiteral("%1 %2x%3").arg(m_LogFont.faceName).arg(cellWidth).arg(cellHeight);

    if (!m_bitmap) {
        if (!guiAvailable()) {
            m_strDescription.clear();
            return 0;
        }
        m_font = QFont(m_LogFont.faceName);
        m_font.setPixelSize(std::max(1, cellHeight));
        m_font.setFixedPitch(true);
        m_font.setStyleStrategy(QFont::PreferMatch);
        // Stretched so that one character fills the cell's width.
        const int natural = QFontMetrics(m_font).horizontalAdvance(QLatin1Char('M'));
        // Stretch is a percentage: an M 10 pixels wide in an 8 pixel cell gives 80. The clamp
        // keeps to the range QFont accepts.
        if (natural > 0 && cellWidth > 0)
            m_font.setStretch(std::clamp(int(std::lround(100.0 * cellWidth / natural)), 1, 4000));
    } else if (guiAvailable()) {
        m_font = QFont(QStringLiteral("DejaVu Sans Mono"));
        m_font.setPixelSize(std::max(1, cellHeight));
    }
    m_bCreated = true;
    measure();
    return 1;
}

void CCharSet::measure()
{
    for (int code = 0; code < 256; ++code) {
        // A code without a glyph counts as a full cell. Otherwise the glyph scales with the cell:
        // 6 pixels wide in an 8 pixel face cell, shown at 16, gives 6 * 16 / 8 = 12.
        int width = m_nCellWidth;
        if (m_bitmap) {
            const QImage& glyph = m_bitmap->glyphs[std::size_t(code)];
            if (!glyph.isNull() && m_bitmap->cell.width() > 0)
                width = glyph.width() * m_nCellWidth / m_bitmap->cell.width();
        } else if (guiAvailable()) {
            width = QFontMetrics(m_font).horizontalAdvance(charOf(code));
        }
        m_anCharWidth[std::size_t(code)] = width;
    }
}

int CCharSet::GetTextWidth(const QString& text, int count) const
{
    if (count < -1)
        return 0;
    const int n = (count == -1 || count >= text.size()) ? int(text.size()) : count;
    int width = 0;
    for (int i = 0; i < n; ++i)
        width += charWidth(codeOf(text.at(i)));
    return width;
}

void CCharSet::drawGlyph(QPainter& painter, const QRect& cell, int code) const
{
    // A bitmap face draws as the panel does: its glyph, or the outline for a code without one.
    if (m_bitmap) {
        if (m_bitmap->cell.isEmpty())
            return;
        const PanelFontPainter glyphs(std::make_shared<BitmapFaceGlyphs>(m_bitmap));
        const QImage ink = glyphs.render(QByteArray(1, char(code)), painter.pen().color());
        if (ink.isNull())
            return;
        // The ink is scaled by the ratio of the target cell to the face's cell, so a glyph
        // narrower than its cell keeps its share and stays at the left edge.
        const QRect target(cell.left(), cell.top(), ink.width() * cell.width() / m_bitmap->cell.width(),
                           ink.height() * cell.height() / m_bitmap->cell.height());
        const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
        // Smoothing would blur the enlarged pixels; the painter's own setting is put back
        // afterwards.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, ink);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }
    painter.setFont(m_font);
    painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, QString(charOf(code)));
}

void CCharSet::DrawCells(QPainter& painter, QPoint topLeft, const QString& text, int count) const
{
    if (!m_bCreated || count < -1)
        return;
    const int n = (count == -1 || count >= text.size()) ? int(text.size()) : count;
    QRect cell(topLeft, QSize(m_nCellWidth, m_nCellHeight));
    for (int i = 0; i < n; ++i) {
        drawGlyph(painter, cell, codeOf(text.at(i)));
        cell.translate(cellAdvance(i), 0);
    }
}

void CCharSet::DrawCode(QPainter& painter, const QRect& rect, int code) const
{
    if (!m_bCreated || code < 0 || code > 255)
        return;
    if (!m_bitmap) {
        drawGlyph(painter, rect, code);
        return;
    }
    // A bitmap glyph keeps the set's cell size whatever the size of rect, whereas a system font
    // character is centred in rect by drawText itself.
    QRect cell(QPoint(0, 0), QSize(m_nCellWidth, m_nCellHeight));
    cell.moveCenter(rect.center());
    drawGlyph(painter, cell, code);
}
