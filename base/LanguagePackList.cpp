#include "LanguagePackList.h"

#include "LanguagePack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>

namespace {

constexpr unsigned TextCaption = 51811;
constexpr unsigned TextUsable = 51799;
constexpr unsigned TextUnusable = 51800;

bool endsCode(QChar c) { return c == u'.' || c == u' '; }

}  // namespace

QString LanguageCodeLetters(const QString& fileName)
{
    if (fileName.size() < 4 || endsCode(fileName[3]))
        return {};
    QString code;
    for (qsizetype i = 3; i < 6 && i < fileName.size() && !endsCode(fileName[i]); ++i)
        code += fileName[i];
    if (code.size() == 3 && (fileName.size() < 7 || fileName[6] != u'.'))
        return {};
    return code;
}

int LeadingVersionNumber(const QString& version)
{
    const QString text = version.trimmed();
    long long value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = std::min<long long>(value * 10 + (c.unicode() - u'0'), INT_MAX);
    }
    return static_cast<int>(value);
}

bool IsUsableLanguageVersion(const QString& fileVersion) { return LeadingVersionNumber(fileVersion) == 2; }

CLanguageDllList::CLanguageDllList(QString folder) : m_folder(std::move(folder)) {}

void CLanguageDllList::setFolder(const QString& folder)
{
    m_folder = folder;
    m_entries.clear();
    m_iteratorState = NotStarted;
    m_iteratorPos = 0;
    m_lastIndex = -1;
    m_current = sLanguageDllInfo();
    m_workPath.clear();
    m_scanned = false;
}

QString CLanguageDllList::folder() const
{
    if (m_folder.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return m_folder;
}

QString CLanguageDllList::findFile(const QString& fileName) const
{
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u"."
        || fileName == u"..")
        return {};
    const QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (names.contains(fileName))
        return fileName;
    for (const QString& name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

void CLanguageDllList::ReadVersionInfo(QString* comments, QString* fileVersion) const
{
    if (fileVersion)
        fileVersion->clear();
    QFile file(m_workPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The header ends at the first numbered text; a pack is never read whole for it.
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine(4096));
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || line.left(eq).contains(u'\t'))
            break;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.compare(u"FileVersion", Qt::CaseInsensitive) == 0 && fileVersion)
            *fileVersion = value;
        else if (key.compare(u"Comments", Qt::CaseInsensitive) == 0 && comments)
            *comments = value;
    }
}

void CLanguageDllList::Scan()
{
    if (m_scanned)
        return;
    const QDir dir(folder());
    const QStringList names =
        dir.entryList({QStringLiteral("LNG*.lng")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        auto info = std::make_unique<sLanguageDllInfo>();
        info->codeLetters = LanguageCodeLetters(name);
        if (info->codeLetters.isEmpty())
            continue;
        info->caption = loadText(TextCaption);
        info->fileName = name;
        m_workPath = dir.filePath(name);
        ReadVersionInfo(&info->comments, &info->fileVersion);
        info->usable = IsUsableLanguageVersion(info->fileVersion) ? 1 : 0;
        info->typeText = loadText(info->usable ? TextUsable : TextUnusable);
        m_entries.push_back(std::move(info));
    }
    m_lastIndex = static_cast<int>(m_entries.size()) - 1;
    m_scanned = true;
}

int CLanguageDllList::GetNext(sLanguageDllInfo& info, bool reset)
{
    if (reset) {
        m_iteratorState = NotStarted;
        return -2;
    }
    if (m_iteratorState == NotStarted) {
        Scan();
        if (m_lastIndex < 0)
            return -2;
        m_iteratorState = Running;
        m_iteratorPos = 0;
    } else if (m_iteratorState == Finished) {
        return -2;
    }
    info = *m_entries[static_cast<size_t>(m_iteratorPos)];
    if (m_iteratorPos >= m_lastIndex) {
        m_iteratorState = Finished;
        return -1;
    }
    ++m_iteratorPos;
    return 0;
}

int CLanguageDllList::TestByName(const QString& fileName)
{
    const QString found = findFile(fileName);
    if (found.isEmpty())
        return 0;
    m_workPath = QDir(folder()).filePath(found);
    // Nothing of a previously tested pack may stay behind in the description.
    QString comments;
    m_current.fileName = found;
    ReadVersionInfo(&comments, &m_current.fileVersion);
    m_current.comments = comments;
    m_current.usable = IsUsableLanguageVersion(m_current.fileVersion) ? 1 : 0;
    m_current.codeLetters = LanguageCodeLetters(found);
    if (m_current.codeLetters.isEmpty())
        return 0;
    return m_current.usable;
}

const sLanguageDllInfo* CLanguageDllList::entry(int pos) const
{
    if (pos < 0 || pos >= count())
        return nullptr;
    return m_entries[static_cast<size_t>(pos)].get();
}

CLanguageDllList& theLanguageDllList()
{
    static CLanguageDllList list;
    return list;
}
