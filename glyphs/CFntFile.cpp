/*
 * Reads the version and face name of a Windows bitmap font file, registers the font for display,
 * and converts it into a panel font. The object remembers its path and whether it has installed
 * the font: CreateDisplayFonts sets that flag, and the destructor takes the installation back.
 * Conversion checks the version, parses the file, refuses oversized cells, and then passes the
 * glyphs code by code to a CPanelFont that is written to the target. The reading methods open the
 * file anew instead of sharing a handle.
 */
#include "CFntFile.h"

#include "CPanelFont.h"
#include "ConvertTables.h"
#include "FontResources.h"
#include "PanelBitmap.h"
#include "PanelFontPainter.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WinFntFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// No Windows bitmap font comes near this; a bigger file is not read into memory.
constexpr qint64 FontFileMax = 64 * 1024 * 1024;
constexpr int SubLengthFallback = 4;

constexpr unsigned TextFontTable = 9098;
constexpr unsigned TextCannotOpen = 61506;
constexpr unsigned TextUnknownVersion = 61508;
constexpr unsigned TextDamaged = 61560;
constexpr unsigned TextCellTooLarge = 61561;

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString fileTitle(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Only the last extension goes: "a.b.fnt" becomes "a.b".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The glyph's rows as panel bytes: group j of a row holds pixels j × HORPIXEL to
// j × HORPIXEL + HORPIXEL - 1, leftmost in bit 0. Pixels beyond the glyph's width stay clear.
std::vector<std::uint8_t> panelBytes(const winfnt::Glyph& glyph, const PanelCell& cell)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(cell.horBytes) * glyph.height);
    for (int r = 0; r < glyph.height; ++r) {
        for (int j = 0; j < cell.horBytes; ++j) {
            std::uint8_t byte = 0;
            // With 8 pixels per group, pixel 10 of a row lands in byte 1 as bit 2.
            for (int k = 0; k < cell.horPixel; ++k)
                if (glyph.pixel(j * cell.horPixel + k, r))
                    byte |= std::uint8_t(1u << k);
            bytes.push_back(byte);
        }
    }
    return bytes;
}

// Rows left empty at the bottom of "A": the descender depth of the font.
int estimateSubLength(const winfnt::FntFont& font)
{
    // Only version 3 fonts are measured; for others the depth is taken as 0.
    if (font.header().version != winfnt::Version3)
        return 0;
    const auto a = font.glyph(0x41);
    if (!a)
        return 0;
    const PanelCell cell = PanelCellOf(a->width);
    const std::vector<std::uint8_t> bytes = panelBytes(*a, cell);
    // Counts clear bytes from the end of the glyph. The division below drops a partly clear row:
    // with 2 bytes per row, 7 clear bytes make 3 rows.
    int zeros = 0;
    for (auto it = bytes.rbegin(); it != bytes.rend() && *it == 0; ++it)
        ++zeros;
    const int rows = zeros / cell.horBytes;
    return rows > a->height ? SubLengthFallback : rows;
}

}  // namespace

// Rounds a width up to the next multiple of 6, 7 or 8 and splits it into equal groups. Width 11
// becomes 12, two groups of 6; width 13 becomes 14, two groups of 7. Widths below 1 count as 1 and
// give one group of 6.
PanelCell PanelCellOf(int width)
{
    int w = std::max(width, 1);
    while (w % 6 && w % 7 && w % 8)
        ++w;
    PanelCell cell;
    // The order decides when several sizes divide the width: 24 becomes four groups of 6, not
    // three of 8.
    cell.horBytes = w % 6 == 0 ? w / 6 : w % 7 == 0 ? w / 7 : w / 8;
    cell.horPixel = w / cell.horBytes;
    return cell;
}

CFntFile::CFntFile(QObject* owner, const QString& path) : m_path(path), m_owner(owner)
{
    QFile file(m_path);
    // An unreadable file is not reported here; the header just stays empty, and the later reading
    // methods show the message.
    if (file.open(QIODevice::ReadOnly))
        m_header = file.read(winfnt::HeaderSize);
}

CFntFile::~CFntFile()
{
    if (m_installed)
        removeInstalled();
}

bool CFntFile::removeInstalled()
{
    // Cleared before the attempt, so that the destructor does not repeat a failed removal and its
    // message.
    m_installed = false;
    if (g_RemoveFontResource(m_path))
        return true;
    DisplayUserMessage(TextFontTable, CaptionWarning, MessageBox::IconError, nativePath(m_path));
    return false;
}

bool CFntFile::readFile(QByteArray* bytes)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(m_path));
        return false;
    }
    if (file.size() > FontFileMax) {
        DisplayUserMessage(TextDamaged, CaptionError, MessageBox::IconError, nativePath(m_path));
        return false;
    }
    *bytes = file.readAll();
    return true;
}

int CFntFile::ReadHeader(QByteArray* header)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(m_path));
        return 0;
    }
    *header = file.read(winfnt::HeaderSize);
    if (header->size() < winfnt::HeaderSize) {
        DisplayUserMessage(TextDamaged, CaptionError, MessageBox::IconError, nativePath(m_path));
        return 0;
    }
    // Stored only when complete, so a short read leaves the former header in place.
    m_header = *header;
    return 1;
}

// Returns the file's first 16 bits, little more than a peek, so -1 cannot collide with a real
// version. The user has already seen a message when -1 comes back.
int CFntFile::ReadVersion()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(m_path));
        return -1;
    }
    std::uint16_t version = 0;
    if (!winfnt::readU16(file.read(2), 0, &version)) {
        DisplayUserMessage(TextDamaged, CaptionError, MessageBox::IconError, nativePath(m_path));
        return -1;
    }
    return version;
}

QString CFntFile::GetFaceName()
{
    const QString title = fileTitle(m_path);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(m_path));
        return title;
    }
    std::uint32_t offset = 0;
    // The header holds the name's file offset at byte 105. A short header, an offset beyond the
    // end or an empty name all lead to the file title, so the caller still gets a name to use.
    if (!winfnt::readU32(file.read(winfnt::HeaderSize), 105, &offset) || offset >= std::uint64_t(file.size()))
        return title;
    file.seek(offset);
    const QString name = winfnt::faceNameAt(file.read(winfnt::FaceNameMax), 0);
    return name.isEmpty() ? title : name;
}

bool CFntFile::InstallFontFile(const QString& path) { return g_AddFontResource(path) != 0; }

int CFntFile::DeleteFileIfExists(const QString& path)
{
    // A file that is already absent counts as deleted.
    if (!QFileInfo::exists(path))
        return 1;
    return QFile::remove(path) ? 1 : 0;
}

int CFntFile::CreateDisplayFonts(PanelFontPainter* normal, PanelFontPainter* doubled)
{
    const QString face = GetFaceName();
    *normal = PanelFontPainter();
    *doubled = PanelFontPainter();
    // An earlier installation by this object is removed first, because the single flag can account
    // for one registration only.
    if (m_installed)
        removeInstalled();
    if (!InstallFontFile(m_path)) {
        DisplayUserMessage(TextFontTable, CaptionWarning, MessageBox::IconError, nativePath(m_path));
        return 0;
    }
    // Set before the painters are made, so the destructor removes the font even if no painter
    // could be created.
    m_installed = true;
    *normal = PanelFontPainter::forFace(face, 1);
    *doubled = PanelFontPainter::forFace(face, 2);
    // Success is judged by the doubled painter alone.
    return doubled->isNull() ? 0 : 1;
}

int CFntFile::ConvertToPanelFont(const QString& target)
{
    const int version = ReadVersion();
    if (version != winfnt::Version3 && version != winfnt::Version2) {
        // For -1 ReadVersion has already shown its own message, so a second one is avoided.
        if (version != -1)
            DisplayUserMessage(TextUnknownVersion, CaptionError, MessageBox::IconError);
        return 0;
    }
    QByteArray bytes;
    if (!readFile(&bytes))
        return 0;
    winfnt::FntError error = winfnt::FntError::None;
    const std::optional<winfnt::FntFont> font = winfnt::FntFont::parse(bytes, &error);
    if (!font) {
        DisplayUserMessage(TextDamaged, CaptionError, MessageBox::IconError, nativePath(m_path));
        return 0;
    }
    const winfnt::Header& h = font->header();
    const bool version3 = h.version == winfnt::Version3;
    // The width limit is applied after rounding: a maximum width of 37 becomes 40 and passes,
    // while 41 becomes 42 and is refused.
    const PanelCell widest = PanelCellOf(h.maximumWidth);
    // The panel editor handles cells of up to 40 × 40 pixels.
    if (h.pixelHeight > CellMax || widest.width() > CellMax) {
        DisplayUserMessage(TextCellTooLarge, CaptionError, MessageBox::IconError, nativePath(m_path),
                           widest.width(), int(h.pixelHeight));
        return 0;
    }

    // The old target goes only after the source has passed its checks, so a refused font leaves it
    // untouched.
    DeleteFileIfExists(target);
    CPanelFont panel(m_owner, target);
    panel.setLineDistance(h.pixelHeight);
    panel.setSubLength(estimateSubLength(*font));
    // Codes below 0x20 are left out even when the font defines them.
    for (int ch = std::max<int>(0x20, h.firstChar); ch <= h.lastChar; ++ch) {
        // In a version 3 font the glyph is looked up through table A but stored under ch; in
        // version 2 both codes are the same.
        const int code = version3 ? g_ConvertTableA[std::size_t(ch)] : ch;
        const auto glyph = font->glyph(code);
        // A glyph outside the file, or too wide for a panel, leaves its code empty.
        if (!glyph)
            continue;
        // Version 3 glyphs get cells of their own width; version 2 glyphs share the widest cell,
        // with clear pixels filling the rest.
        const PanelCell cell = version3 ? PanelCellOf(glyph->width) : widest;
        if (cell.width() > CellMax)
            continue;
        panel.SetPanelFontMetrics(ch, QString(), cell.horPixel, cell.horBytes, h.pixelHeight, QByteArray());
        panel.SetPanelFontCommentBytes(ch, QByteArray(1, char(ch)));
        panel.SetPanelFontBitmap(ch, PanelBitmapText(panelBytes(*glyph, cell)));
    }
    if (!panel.WritePanelFont(target)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(target));
        return 0;
    }
    return 1;
}
