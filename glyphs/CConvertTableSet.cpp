/*
 * Keeps a working pair of 256-byte tables in memory and stores named pairs as fixed-size records
 * in one file. Find walks the records by their marks, Load copies a found record into the working
 * pair, and Save builds a record from that pair and rewrites the file. Reading falls back to the
 * seed file while the user's file is missing, but writing goes to the user's file. Save needs a
 * pair set by SetTables, Reset or Load, whereas GetTables creates an identity pair when there is
 * none.
 */
#include "CConvertTableSet.h"

#include "CodePage.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr int TableNameCodePage = 1252;
constexpr char RecordMark[3] = {3, 0, 3};
// The parts follow without gaps: name at 3, table B at 23, table A at 279, end at 535, which must
// equal RecordSize.
constexpr int NameOffset = 3;
constexpr int TableBOffset = NameOffset + CConvertTableSet::NameSize;
constexpr int TableAOffset = TableBOffset + 256;

// Text 9083: replace the stored table of that name?
constexpr unsigned TextReplaceTable = 9083;

// True promises the three mark bytes only; the rest of the record may be cut off, so callers that
// copy data must check its size.
bool hasMark(const QByteArray& bytes, qsizetype pos)
{
    return pos + 3 <= bytes.size() && std::memcmp(bytes.constData() + pos, RecordMark, 3) == 0;
}

QString decodeName(const QByteArray& bytes, qsizetype pos)
{
    QByteArray field = bytes.mid(pos + NameOffset, CConvertTableSet::NameSize);
    // A name that fills all 20 bytes has no zero, and then the whole field is the name.
    const qsizetype zero = field.indexOf('\0');
    if (zero >= 0)
        field.truncate(zero);
    return codepage::decode(field, TableNameCodePage);
}

bool readFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    // readAll has no failure result of its own; a read that broke off shows only in the file's
    // error state.
    return file.error() == QFileDevice::NoError;
}

// Where a new record goes: after the last complete record of the list. Bytes beyond
// it can never be listed, so a record written there would be lost.
qsizetype endOfList(const QByteArray& bytes)
{
    // In a file of 1100 bytes with two complete records and a third one cut off, this stops at
    // 1070.
    qsizetype pos = 0;
    while (hasMark(bytes, pos) && pos + CConvertTableSet::RecordSize <= bytes.size())
        pos += CConvertTableSet::RecordSize;
    return pos;
}

}  // namespace

CConvertTableSet::CConvertTableSet(QString filePath, QString seedPath)
    : m_filePath(std::move(filePath)), m_seedPath(std::move(seedPath))
{
}

QString CConvertTableSet::UserTablesPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/vistrel/tables.aat");
}

QString CConvertTableSet::ShippedTablesPath()
{
    // applicationDirPath needs an application object; without one the folder comes from the link
    // to the running executable.
    const QString folder = QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return folder + QStringLiteral("/tables.aat");
}

QString CConvertTableSet::readPath() const
{
    // With neither file present this still returns the user's path, so callers must cope with a
    // file that does not exist.
    if (QFileInfo::exists(m_filePath) || m_seedPath.isEmpty() || !QFileInfo::exists(m_seedPath))
        return m_filePath;
    return m_seedPath;
}

void CConvertTableSet::SetTables(const ConvertTable& tableB, const ConvertTable& tableA)
{
    m_tableB = tableB;
    m_tableA = tableA;
    m_valid = true;
}

void CConvertTableSet::GetTables(ConvertTable* tableB, ConvertTable* tableA)
{
    if (!m_valid)
        Reset();
    if (tableB)
        *tableB = m_tableB;
    if (tableA)
        *tableA = m_tableA;
}

void CConvertTableSet::Reset()
{
    m_tableB = IdentityConvertTable();
    m_tableA = IdentityConvertTable();
    m_currentName.clear();
    m_valid = true;
}

qint64 CConvertTableSet::Find(const QString& name) const
{
    QByteArray bytes;
    if (name.isEmpty() || !readFile(readPath(), &bytes))
        return -1;
    // The first match wins, so a later record with the same name in another letter case is never
    // reached.
    for (qsizetype pos = 0; hasMark(bytes, pos); pos += RecordSize)
        if (decodeName(bytes, pos).compare(name, Qt::CaseInsensitive) == 0)
            return pos;
    return -1;
}

bool CConvertTableSet::Save(const QString& name, bool askBeforeReplace)
{
    // The limit applies to the encoded bytes, the form that has to fit the name field.
    const QByteArray encoded = codepage::encode(name, TableNameCodePage);
    if (!m_valid || name.isEmpty() || encoded.size() > NameSize)
        return false;
    const qint64 found = Find(name);
    // Answering No counts as handled, not as a failure: nothing is written, the current name
    // stays, and the result is true.
    if (found >= 0 && askBeforeReplace
        && DisplayUserMessage(TextReplaceTable, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion, name)
               == Answer::No)
        return true;

    QByteArray bytes;
    // The offset from Find belongs to this same file. On the first save it may be the seed, whose
    // records are thereby carried into the user's file. An existing file that cannot be read stops
    // the save, since going on would drop its records.
    const QString source = readPath();
    if (QFileInfo::exists(source) && !readFile(source, &bytes))
        return false;
    const qsizetype pos = found >= 0 ? qsizetype(found) : endOfList(bytes);

    QByteArray record(RecordMark, 3);
    record += encoded;
    // The padding keeps the record at its fixed size and ends a short name for decodeName.
    record.append(NameSize - encoded.size(), '\0');
    record.append(reinterpret_cast<const char*>(m_tableB.data()), 256);
    record.append(reinterpret_cast<const char*>(m_tableA.data()), 256);
    // A replaced record keeps its place and the records after it; a new one is appended, and stray
    // bytes behind the list are dropped.
    const QByteArray tail = found >= 0 ? bytes.mid(pos + RecordSize) : QByteArray();
    bytes = bytes.left(pos) + record + tail;

    // The user's copy is the only one written; the whole file is replaced at once.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // Unbuffered: a buffered QSaveFile loses a short write in its final flush and commits it.
    QSaveFile file(m_filePath);
    // The old file is replaced at commit, so a failed open or short write leaves it as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_currentName = name;
    return true;
}

bool CConvertTableSet::Load(const QString& name)
{
    const QByteArray encoded = codepage::encode(name, TableNameCodePage);
    if (name.isEmpty() || encoded.size() > NameSize)
        return false;
    const qint64 found = Find(name);
    QByteArray bytes;
    if (found < 0 || !readFile(readPath(), &bytes))
        return false;
    // Both tables must be there in full; a cut record loads nothing.
    if (found + RecordSize > bytes.size())
        return false;
    // Nothing in the working pair has changed up to here, so a failed load keeps the former tables
    // and name.
    std::memcpy(m_tableB.data(), bytes.constData() + found + TableBOffset, 256);
    std::memcpy(m_tableA.data(), bytes.constData() + found + TableAOffset, 256);
    m_valid = true;
    m_currentName = name;
    return true;
}

QStringList CConvertTableSet::ListNames() const
{
    QStringList names;
    QByteArray bytes;
    if (!readFile(readPath(), &bytes))
        return names;
    // Names come in file order; a missing or unreadable file gives an empty list.
    for (qsizetype pos = 0; hasMark(bytes, pos); pos += RecordSize)
        names << decodeName(bytes, pos);
    return names;
}
