/*
 * Picks the newest dated file of a device by comparing dates packed from the file names. SetFolder
 * or SetFolders fixes the two search folders and has to run first. FindNewest then builds a
 * pattern if it was given none, lets Scan refill the parallel lists of names and dates, and takes
 * the greatest date. A match on the project side keeps the program side from being searched.
 */
#include "CFolderFileList.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CodeGeneratorServices.h"
#include "CVisuDoc.h"
#include "UserMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr unsigned TextFileNotFound = 51562;

// An empty folder stays empty; adding a slash would turn it into the file system root.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The pattern must fit the whole name. The name order of the result later settles ties between
// equal dates.
QStringList matchingFiles(const QString& folder, const QString& pattern)
{
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (match.match(entry.fileName()).hasMatch())
            found.append(entry.filePath());
    return found;
}

}  // namespace

void CFolderFileList::SetFolder(CVisuDoc* document)
{
    CDeviceDll* device = document ? document->currentDevice() : nullptr;
    const QString deviceFolder = device ? device->GetDeviceFolder() : QString();
    SetFolders(appContext().programFolder, document ? document->GetProjectFolder() : QString(), deviceFolder);
    if (device)
        m_systemFile = device->GetSystemFileName();
    // The callback holds the bare generator pointer, so the generator must outlive it. Without a
    // generator the store is emptied and FindNewest skips it.
    DocumentCodeGenerator* generator = document ? document->codeGenerator() : nullptr;
    m_storeDate = generator ? std::function<void(quint32)>([generator](quint32 date) {
        generator->SetDriverVersion(date);
    })
                            : nullptr;
}

void CFolderFileList::SetFolders(const QString& programFolder, const QString& projectFolder,
                                 const QString& deviceFolder)
{
    m_deviceFolder = deviceFolder;
    m_programSide = withSlash(withSlash(programFolder) + deviceFolder);
    m_projectSide = withSlash(withSlash(projectFolder) + deviceFolder);
}

void CFolderFileList::SetSystemFile(const QString& systemFileName, int value)
{
    m_systemFile = systemFileName;
    m_value = value;
}

// Reads three numbers after the first underscore, so the base name must not contain one itself.
// base_24_03_15_0100.ext gives 24, 3 and 15, packed as 0x18030F.
quint32 CFolderFileList::PackedDate(const QString& fileName, bool* ok)
{
    static const QRegularExpression fields(QStringLiteral(R"(^\s*([+-]?\d+)_\s*([+-]?\d+)_\s*([+-]?\d+))"));
    const qsizetype underscore = fileName.indexOf(u'_');
    const QRegularExpressionMatch m =
        underscore < 0 ? QRegularExpressionMatch() : fields.match(QStringView(fileName).mid(underscore + 1));
    *ok = m.hasMatch();
    if (!*ok)
        return 0;
    const quint32 first = quint32(m.captured(1).toInt()) & 0xFF;
    const quint32 second = quint32(m.captured(2).toInt()) & 0xFF;
    const quint32 third = quint32(m.captured(3).toInt()) & 0xFF;
    return first << 16 | second << 8 | third;
}

void CFolderFileList::AddFile(const QString& path)
{
    bool ok = false;
    const quint32 date = PackedDate(QFileInfo(path).fileName(), &ok);
    if (!ok)
        return;
    m_dates.append(date);
    m_names.append(path);
}

int CFolderFileList::Scan(const QString& pattern)
{
    m_names.clear();
    m_dates.clear();
    m_bFoundInProject = false;
    QStringList found = matchingFiles(m_projectSide, pattern);
    if (!found.isEmpty())
        m_bFoundInProject = true;
    else
        found = matchingFiles(m_programSide, pattern);
    for (const QString& path : found)
        AddFile(path);
    if (found.isEmpty())
        DisplayUserMessage(TextFileNotFound, CaptionError, 0, pattern);
    // Undated files count too, so a positive result can go with empty lists.
    return int(found.size());
}

QString CFolderFileList::FindNewest(const QString& pattern)
{
    QString search = pattern;
    if (search.isEmpty()) {
        const qsizetype dot = m_systemFile.indexOf(u'.');
        if (dot < 0)
            return {};
        search = QStringLiteral("%1_??_??_??_%2.%3")
                     .arg(m_systemFile.left(dot))
                     .arg(m_value * 10, 4, 10, QChar(u'0'))
                     .arg(m_systemFile.mid(dot + 1));
    }
    if (Scan(search) == 0 || m_names.isEmpty())
        return {};
    qsizetype best = 0;
    // The strict comparison keeps the first of equal dates, which is the first by name.
    for (qsizetype i = 1; i < m_dates.size(); ++i)
        if (m_dates[i] > m_dates[best])
            best = i;
    m_newestDate = m_dates[best];
    if (m_storeDate)
        m_storeDate(m_newestDate);
    const QString path = m_names[best];
    // Searching from the end skips a folder of the same name higher up in the path.
    const qsizetype from = m_deviceFolder.isEmpty() ? -1 : path.lastIndexOf(withSlash(m_deviceFolder));
    m_strFound = from >= 0 ? path.mid(from) : QFileInfo(path).fileName();
    return path;
}
