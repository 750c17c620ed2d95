/*
 * Keeps a list of the fonts found in a font resource file and serves them by index. Scan hands the
 * file's bytes to ScanFonBytes, which fills the list; the entry methods check the index against
 * it, open the file again and read at the stored offset. A scan must therefore come first, and the
 * file has to stay unchanged while its entries are in use. Converting goes through a scratch font
 * file that is deleted afterwards.
 */
#include "CFonScanner.h"

#include "CFntFile.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WinFntFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QVariant>

namespace {

constexpr unsigned TextNoFonts = 9156;
constexpr unsigned TextLastIndex = 9157;
constexpr unsigned TextCannotOpen = 61506;
constexpr unsigned TextScanning = 61550;
constexpr unsigned TextCannotWrite = 61546;
constexpr unsigned TextDamaged = 61560;
constexpr std::uint32_t EntryMax = 64 * 1024 * 1024;

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

CFonScanner::CFonScanner(QObject* statusWindow, const QString& folder)
    : m_folder(folder), m_statusWindow(statusWindow)
{
}

CFonScanner::~CFonScanner()
{
    // A caller may have extracted a font to the scratch path, so that file is removed with the
    // scanner.
    m_entries.clear();
    CFntFile::DeleteFileIfExists(scratchFontPath());
}

int CFonScanner::Scan(const QString& path, int versionByte)
{
    const QString saved = m_statusWindow ? m_statusWindow->property("windowTitle").toString() : QString();
    m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(path));
        return -1;
    }
    if (m_statusWindow)
        m_statusWindow->setProperty("windowTitle", loadText(TextScanning));
    // Mapped, not read: the scan looks at every byte once, whatever the file's size.
    const qint64 size = file.size();
    // An empty file has nothing to map and gives an empty view; a file that cannot be mapped is
    // read whole instead. The view points into one of the two, so both must live until the scan
    // returns.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray read = mapped || size == 0 ? QByteArray() : file.readAll();
    const QByteArrayView bytes = mapped ? QByteArrayView(mapped, size) : QByteArrayView(read);
    ScanFonBytes(bytes, versionByte, &m_entries);
    if (m_statusWindow)
        m_statusWindow->setProperty("windowTitle", saved);
    return int(m_entries.size());
}

// The empty list has its own message, because "last index" would otherwise be shown as -1.
bool CFonScanner::checkIndex(int index) const
{
    if (m_entries.empty()) {
        DisplayUserMessage(TextNoFonts, CaptionWarning);
        return false;
    }
    if (index < 0 || index >= int(m_entries.size())) {
        DisplayUserMessage(TextLastIndex, CaptionWarning, 0, int(m_entries.size()) - 1);
        return false;
    }
    return true;
}

bool CFonScanner::readEntry(int index, qint64 length, QByteArray* bytes)
{
    if (!checkIndex(index))
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_entries[std::size_t(index)].offset)) {
        DisplayUserMessage(TextCannotOpen, CaptionWarning, 0, nativePath(m_path));
        return false;
    }
    *bytes = file.read(length);
    // The file changed since the scan: what is listed is no longer there.
    if (bytes->size() < length) {
        DisplayUserMessage(TextDamaged, CaptionError, MessageBox::IconError, nativePath(m_path));
        return false;
    }
    return true;
}

int CFonScanner::ReadEntryHeader(QByteArray* header, int index)
{
    return readEntry(index, winfnt::HeaderSize, header) ? 1 : 0;
}

// Two bytes suffice, as the version word opens the font. A 16-bit value cannot be negative, so -1
// stays free for failure.
int CFonScanner::ReadEntryVersion(int index)
{
    QByteArray bytes;
    std::uint16_t version = 0;
    if (!readEntry(index, 2, &bytes) || !winfnt::readU16(bytes, 0, &version))
        return -1;
    return version;
}

int CFonScanner::ExtractEntry(int index, const QString& target)
{
    // readEntry checks the index too, but the entry's size is looked up before that call.
    if (!checkIndex(index))
        return 0;
    // No bitmap font comes near this; a header that claims more is not read into memory.
    if (m_entries[std::size_t(index)].size > EntryMax) {
        DisplayUserMessage(TextDamaged, CaptionError, MessageBox::IconError, nativePath(m_path));
        return 0;
    }
    QByteArray bytes;
    if (!readEntry(index, m_entries[std::size_t(index)].size, &bytes))
        return 0;
    QSaveFile out(target);
    // Without a commit QSaveFile drops the new bytes, so a short write leaves an existing target
    // as it was.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size() || !out.commit()) {
        DisplayUserMessage(TextCannotWrite, CaptionWarning);
        return 0;
    }
    return 1;
}

int CFonScanner::ConvertEntry(int index, const QString& target)
{
    // A different name from scratchFontPath(), so a font extracted there is not overwritten by a
    // conversion.
    const QString scratch = m_folder + QStringLiteral("temp1.fnt");
    if (!ExtractEntry(index, scratch))
        return 0;
    {
        // The inner block destroys the converter before its source file is deleted.
        CFntFile converter(m_statusWindow, scratch);
        converter.ConvertToPanelFont(target);
    }
    CFntFile::DeleteFileIfExists(scratch);
    return 1;
}
