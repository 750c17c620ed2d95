/*
 * Holds a panel font as a table of characters, each with comment, metrics and bitmap, and moves it
 * between memory and a sectioned keyword text file. Reading takes the TABDEF header first, because
 * its line distance is the default height for the characters, then one section per character code.
 * Both directions pass character values through the m_transfer members, which the keyword tables
 * point at, so one object cannot read and write at the same time. Progress is shown by changing
 * the owner's window title, which is put back at the end. The setters change memory only; nothing
 * reaches disk until WritePanelFont.
 */
#include "CPanelFont.h"

#include "CFntFile.h"

#include "CodePage.h"
#include "KeywordFileName.h"
#include "LanguagePack.h"
#include "MessageFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

// Comments and names shown to the user are read through the panel's code page table.
constexpr int PanelCodePage = 1252;
const QString FontExtension = QStringLiteral("ZZZ");

// Texts: progress while writing and reading a character, and the read failures.
constexpr unsigned TextWritingChar = 61547;
constexpr unsigned TextReadingChar = 61548;
constexpr unsigned TextTooLarge = 53889;
constexpr unsigned TextCannotOpen = 61600;
constexpr unsigned TextBadHeader = 61601;

// Capacities of the fixed buffers, terminator included.
constexpr std::int32_t HeaderCommentCapacity = CPanelFont::CommentMax + 1;
constexpr std::int32_t BitmapCapacity = CPanelFont::BitmapMax + 1;

// Two upper-case hex digits, zero-padded: code 65 gives ASC_41 and code 10 gives ASC_0A. Reading
// and writing both build names here, so a change of format makes existing files unreadable.
QByteArray sectionName(int code) { return QByteArray("ASC_") + QByteArray::number(code, 16).toUpper().rightJustified(2, '0'); }

}  // namespace

QString sPanelFontChar::commentText() const { return codepage::decode(comment, PanelCodePage); }

CPanelFont::CPanelFont(QObject* owner, const QString& path) : m_path(path), m_owner(owner) {}

// m_tempFont is released before its file is removed, since a font file still in use may refuse
// deletion.
CPanelFont::~CPanelFont()
{
    m_tempFont.reset();
    RemoveTempFontFile();
}

// Goes through the Qt property system, so the owner needs no particular widget type; without an
// owner the text is empty.
QString CPanelFont::ownerText() const
{
    return m_owner ? m_owner->property("windowTitle").toString() : QString();
}

void CPanelFont::setOwnerText(const QString& text)
{
    if (m_owner)
        m_owner->setProperty("windowTitle", text);
}

// Raises m_widestChar to the entry's width, horPixel times horBytes, and never lowers it. 12 by 2
// gives 24; 100000 by 100000 is clamped to 2147483647.
void CPanelFont::raiseWidest(const sPanelFontChar& entry)
{
    // The file accepts any integers; the product must not overflow.
    const std::int64_t width = std::int64_t(entry.horPixel) * entry.horBytes;
    const std::int64_t clamped = std::clamp<std::int64_t>(width, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());
    m_widestChar = std::max(m_widestChar, std::int32_t(clamped));
}

// Returns 1 once the header has been read, even if some characters fall back to defaults, and 0
// when the file or its header fails. On 0 the header fields, characters and window title are
// untouched, but m_path and m_widestChar have already been set, and ReadErrorText describes the
// failure.
int CPanelFont::ReadPanelFont(const QString& path)
{
    const QString savedText = ownerText();
    m_widestChar = 0;
    m_path = path;
    // One name for the whole read: an existing file of that name in any letter case.
    const QString fileName = KeywordFileName(path, FontExtension);

    // The header goes into locals first, so a read that fails halfway cannot leave the members
    // partly replaced.
    QByteArray comment;
    std::int32_t lineDistance = 0;
    std::int32_t subLength = 0;
    sKeywordEntry header[] = {
        {"TABDEF", KeywordKind::Section, KeywordState::Read, nullptr, nullptr},
        {"COMMENT", KeywordKind::Buffer, KeywordState::Read, &comment, &HeaderCommentCapacity},
        {"LINEDISTANCE", KeywordKind::Int, KeywordState::Read, &lineDistance, nullptr},
        {"SUBLENGTH", KeywordKind::Int, KeywordState::Read, &subLength, nullptr},
        {},
    };
    // The file is read once; each of the 225 sections is then found without a scan from the top.
    m_lastReadLine = 1;
    m_lastReadResult = m_keywordFile.BeginIndexedRead(fileName, FontExtension);
    if (m_lastReadResult != CKeywordFile::ReadOk)
        return 0;
    // Ends the indexed read on each way out of the function, including the early return for a bad
    // header.
    struct EndRead {
        CKeywordFile& file;
        ~EndRead() { file.EndIndexedRead(); }
    } endRead{m_keywordFile};
    int line = 1;
    m_lastReadResult = m_keywordFile.ReadKeywordConfig(fileName, FontExtension, header, &line);
    m_lastReadLine = line;
    if (m_lastReadResult != CKeywordFile::ReadOk)
        return 0;
    m_headerComment = comment;
    m_lineDistance = lineDistance;
    m_subLength = subLength;

    for (int code = FirstCode; code <= LastCode; ++code) {
        setOwnerText(formatMessage(loadText(TextReadingChar), {code}));
        sPanelFontChar& entry = m_chars[code - FirstCode];
        // Defaults for a character whose section cannot be read: 6 pixels, 1 byte, and the line
        // distance from the header as height.
        entry.horPixel = 6;
        entry.horBytes = 1;
        entry.verPixel = m_lineDistance;
        m_transferBitmap.clear();
        m_transferComment.clear();
        // The table keeps only a pointer to these bytes, so name must live as long as section
        // does.
        const QByteArray name = sectionName(code);
        // COMMENT has no capacity here: a longer one is cut below and the character kept.
        sKeywordEntry section[] = {
            {name.constData(), KeywordKind::Section, KeywordState::Read, nullptr, nullptr},
            {"COMMENT", KeywordKind::Buffer, KeywordState::Read, &m_transferComment, nullptr},
            {"HORPIXEL", KeywordKind::Int, KeywordState::Read, &m_transferHorPixel, nullptr},
            {"HORBYTES", KeywordKind::Int, KeywordState::Read, &m_transferHorBytes, nullptr},
            {"VERPIXEL", KeywordKind::Int, KeywordState::Read, &m_transferVerPixel, nullptr},
            {"BITMAP", KeywordKind::Buffer, KeywordState::Read, &m_transferBitmap, &BitmapCapacity},
            {},
        };
        // A failed section is not an error of the whole read: its result is not stored, so
        // m_lastReadResult keeps describing the header.
        if (m_keywordFile.ReadKeywordConfig(fileName, FontExtension, section) == CKeywordFile::ReadOk) {
            entry.horPixel = m_transferHorPixel;
            entry.horBytes = m_transferHorBytes;
            entry.verPixel = m_transferVerPixel;
            entry.bitmap = m_transferBitmap;
            entry.comment = m_transferComment.left(CommentMax);
        }
        // Runs for defaulted characters too; such a character counts with a width of 6 times 1,
        // which is 6.
        raiseWidest(entry);
    }
    setOwnerText(savedText);
    m_loaded = 1;
    return 1;
}

// Returns 1 when the new file has been committed, else 0. The text starts from an empty TABDEF
// section, not from the old file, so anything else the old file held is dropped.
int CPanelFont::WritePanelFont(const QString& path)
{
    const QString savedText = ownerText();
    m_path = path;
    // One name for the whole write: an existing file of that name in any letter case.
    const QString fileName = KeywordFileName(path, FontExtension);

    // The file is built in memory, section by section as each merge would leave it on
    // disk, and replaces the old file only when complete.
    QByteArray text("\r\n[TABDEF]\r\n");
    QByteArray merged;
    sKeywordEntry header[] = {
        {"TABDEF", KeywordKind::Section, KeywordState::Write, nullptr, nullptr},
        {"COMMENT", KeywordKind::Buffer, KeywordState::Read, &m_headerComment, &HeaderCommentCapacity},
        {"LINEDISTANCE", KeywordKind::Int, KeywordState::Read, &m_lineDistance, nullptr},
        {"SUBLENGTH", KeywordKind::Int, KeywordState::Read, &m_subLength, nullptr},
        {},
    };
    // A failure here returns before the title is changed or the target is opened, so there is
    // nothing to undo.
    if (m_keywordFile.MergeKeywordText(text, header, &merged) != CKeywordFile::WriteOk)
        return 0;
    text.swap(merged);

    for (int code = FirstCode; code <= LastCode; ++code) {
        const sPanelFontChar& entry = m_chars[code - FirstCode];
        // A character without a bitmap gets no section, so its comment and metrics are not saved
        // either.
        if (entry.bitmap.isEmpty())
            continue;
        setOwnerText(formatMessage(loadText(TextWritingChar), {code}));
        m_transferComment = entry.comment;
        m_transferHorPixel = entry.horPixel;
        m_transferHorBytes = entry.horBytes;
        m_transferVerPixel = entry.verPixel;
        m_transferBitmap = entry.bitmap;
        const QByteArray name = sectionName(code);
        sKeywordEntry section[] = {
            {name.constData(), KeywordKind::Section, KeywordState::Write, nullptr, nullptr},
            {"COMMENT", KeywordKind::Buffer, KeywordState::Read, &m_transferComment, nullptr},
            {"HORPIXEL", KeywordKind::Int, KeywordState::Read, &m_transferHorPixel, nullptr},
            {"HORBYTES", KeywordKind::Int, KeywordState::Read, &m_transferHorBytes, nullptr},
            {"VERPIXEL", KeywordKind::Int, KeywordState::Read, &m_transferVerPixel, nullptr},
            {"BITMAP", KeywordKind::Buffer, KeywordState::Read, &m_transferBitmap, &BitmapCapacity},
            {},
        };
        // Swapping only on success makes each merge build on the last good text; a character that
        // fails to merge is left out and the loop goes on.
        if (m_keywordFile.MergeKeywordText(text, section, &merged) == CKeywordFile::WriteOk)
            text.swap(merged);
    }

    QSaveFile file(fileName);
    // Unbuffered: a buffered QSaveFile loses a short write in its final flush and commits it.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size() && file.commit();
    // Reached whether or not the save worked. Without a commit, QSaveFile discards its temporary
    // file and the old one stays.
    setOwnerText(savedText);
    return written ? 1 : 0;
}

// Returns a copy, so changing it does not affect the font; an invalid code gives a
// default-constructed character.
sPanelFontChar CPanelFont::GetPanelFontChar(int code) const
{
    return validCode(code) ? m_chars[code - FirstCode] : sPanelFontChar();
}

void CPanelFont::SetPanelFontComment(int code, const QString& text)
{
    SetPanelFontCommentBytes(code, codepage::encode(text, PanelCodePage));
}

void CPanelFont::SetPanelFontCommentBytes(int code, const QByteArray& bytes)
{
    if (validCode(code))
        m_chars[code - FirstCode].comment = bytes;
}

// Setting an empty bitmap also keeps the character out of the next written file. An invalid code
// is ignored.
void CPanelFont::SetPanelFontBitmap(int code, const QByteArray& bitmap)
{
    if (validCode(code))
        m_chars[code - FirstCode].bitmap = bitmap;
}

// The comment and bitmap arguments are ignored; those have their own setters. Narrowing a
// character does not reduce m_widestChar, which only grows here.
void CPanelFont::SetPanelFontMetrics(int code, const QString& /*comment*/, int horPixel, int horBytes, int verPixel,
                                     const QByteArray& /*bitmap*/)
{
    if (!validCode(code))
        return;
    sPanelFontChar& entry = m_chars[code - FirstCode];
    entry.horPixel = horPixel;
    entry.horBytes = horBytes;
    entry.verPixel = verPixel;
    raiseWidest(entry);
}

// Only raises the two maxima, starting from their present values: with a line distance of 16, a
// height of 14 changes nothing and 18 makes it 18.
void CPanelFont::RecalcPanelFontMetrics()
{
    for (int code = FirstCode; code <= LastCode; ++code) {
        const sPanelFontChar& entry = m_chars[code - FirstCode];
        raiseWidest(entry);
        m_lineDistance = std::max(m_lineDistance, entry.verPixel);
    }
}

QString CPanelFont::headerCommentText() const { return codepage::decode(m_headerComment, PanelCodePage); }

void CPanelFont::setHeaderComment(const QString& text) { m_headerComment = codepage::encode(text, PanelCodePage); }

void CPanelFont::setStyle(bool italic, bool underline, bool strikeOut)
{
    m_italic = italic;
    m_underline = underline;
    m_strikeOut = strikeOut;
}

QString CPanelFont::GetTempFontFolder()
{
    // One folder per process under the system's temporary location, removed at exit;
    // the program folder is read-only and shared by every running instance.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vistrel-glyphs-XXXXXX"));
    // If the private folder could not be created, the system's temporary folder itself is used.
    // The result ends in a slash, so callers append a file name directly.
    const QString path = folder.isValid() ? folder.path() : QDir::tempPath();
    return path + u'/';
}

// Returns 1 when the file is gone, including when it was never there, and 0 only when an existing
// file could not be deleted.
int CPanelFont::RemoveTempFontFile()
{
    const QString file = GetTempFontFolder() + TempFontFileName();
    if (!QFileInfo::exists(file))
        return 1;
    return QFile::remove(file) ? 1 : 0;
}

// Meant for use after ReadPanelFont has returned 0. Results other than the two tested below, such
// as a missing key, share the header text with line and result code.
QString CPanelFont::ReadErrorText() const
{
    const QString file = QDir::toNativeSeparators(KeywordFileName(m_path, FontExtension));
    if (m_lastReadResult == CKeywordFile::ReadCannotOpen)
        return formatMessage(loadText(TextCannotOpen), {file});
    // Shifting by 20 turns bytes into whole mebibytes, rounded down: 20971520 bytes show as 20,
    // and the limit shows as 16. The size is taken from disk now, not from the time of the read.
    if (m_lastReadResult == CKeywordFile::ReadTooLarge)
        return formatMessage(loadText(TextTooLarge),
                             {file, long(QFileInfo(KeywordFileName(m_path, FontExtension)).size() >> 20),
                              long(CKeywordFile::MaxFileSize >> 20)});
    return formatMessage(loadText(TextBadHeader), {file, m_lastReadLine, m_lastReadResult});
}
