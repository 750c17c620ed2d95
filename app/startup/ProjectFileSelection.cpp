/*
 * Turns a selected path into a preview and decides whether the file must be converted first.
 * ShowProjectInfo chooses by extension: the two private readers handle .PIN and .DBF files, fill
 * the preview, replace the current path by the proposed database and set the conversion globals.
 * Other files are previewed through a ProjectInfoReader. Callers must run ShowProjectInfo before
 * they rely on currentPath() or g_bConvertProject.
 */
#include "ProjectFileSelection.h"

#include "CodePage.h"
#include "PrivateProfile.h"
#include "ProjectConversion.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString PinSection = QStringLiteral("P_INFO");
constexpr int PinValueSize = 80;     // values of up to 79 characters
constexpr int WindowsLatin1 = 1252;  // the earlier versions wrote their files in it

QString folderOf(const QString& path)
{
    // The closing '/' is kept, so a file name can be appended directly; a path without '/' gives
    // an empty folder.
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

}  // namespace

ProjectFileSelection::ProjectFileSelection(QString projectsFolder, ProjectInfoReader* reader)
    : m_projectsFolder(std::move(projectsFolder)), m_reader(reader)
{
    if (!m_projectsFolder.isEmpty() && !m_projectsFolder.endsWith(u'/'))
        m_projectsFolder += u'/';
}

void ProjectFileSelection::ClearPreview()
{
    m_strLastShownPath.clear();
    m_preview = ProjectPreview();
}

void ProjectFileSelection::ShowProjectInfo(const QString& pathName)
{
    // Cleared before the early returns, so that the mode of an earlier selection cannot carry over
    // to this one.
    g_bConvertProject = 0;
    m_strCurrentPath = pathName;
    const QFileInfo selected(pathName);
    if (!selected.exists() || !selected.isFile()) {
        ClearPreview();
        return;
    }
    // The same file again: its preview is still in place and is not read a second time.
    if (m_strCurrentPath.compare(m_strLastShownPath, Qt::CaseInsensitive) == 0)
        return;

    const QString extension = pathName.right(3);
    if (extension.compare(u"PIN", Qt::CaseInsensitive) == 0)
        readEarlierVersion(pathName);
    else if (extension.compare(u"DBF", Qt::CaseInsensitive) == 0)
        readOlderProduct(pathName);

    // In conversion mode this is the proposed .mdb path. Selecting the same .PIN again therefore
    // differs from it, and the file is read again, which sets the flag cleared above.
    m_strLastShownPath = m_strCurrentPath;
    // In conversion mode the preview is already filled, and the proposed database may not exist
    // yet.
    if (!QFileInfo(m_strCurrentPath).isFile() || g_bConvertProject)
        return;

    ProjectPreview info;
    ProjectInfoReader& reader = m_reader ? *m_reader : projectInfoReader();
    if (reader.ReadProjectInfo(m_strCurrentPath, &info))
        m_preview = info;
    else
        ClearPreview();
}

void ProjectFileSelection::readEarlierVersion(const QString& path)
{
    g_strOldProjectDir = folderOf(path);
    const PrivateProfile pin(path, WindowsLatin1);
    ProjectPreview p;
    // The comment is spread over COMMENT1 to COMMENT5 and joined without separators; missing
    // entries add nothing.
    for (int i = 1; i <= 5; ++i)
        p.comment += pin.getString(PinSection, QStringLiteral("COMMENT%1").arg(i), QString(), PinValueSize);
    p.date = pin.getString(PinSection, QStringLiteral("DATE"), QString(), PinValueSize);

    const QString database = path.left(path.size() - 3) + QStringLiteral("mdb");
    const QString name = fileNameOf(database);
    QString proposed;
    if (!path.contains(QStringLiteral("Uploaded"))) {
        proposed = m_projectsFolder + name;
    } else {
        // A project uploaded into a folder of its own name gets its database beside it.
        const QString baseName = QFileInfo(path).completeBaseName();
        // Cuts at the first occurrence of the base name: "/x/Uploaded/Plant/Plant.PIN" gives
        // "/x/Uploaded/Plant.mdb".
        proposed = path.left(path.indexOf(baseName)) + name;
    }
    m_strCurrentPath = proposed;
    g_bConvertProject = 1;
    p.project = name.left(name.size() - 4);
    g_strOldProjectName = p.project;
    m_preview = p;
}

void ProjectFileSelection::readOlderProduct(const QString& path)
{
    g_strOldProjectDir = folderOf(path);
    ProjectPreview p;
    const QFileInfo file(path);
    const QDateTime modified = file.lastModified();
    if (modified.isValid()) {
        const QDate day = modified.date();
        p.date = QStringLiteral("%1.%2.%3").arg(day.day()).arg(day.month()).arg(day.year());
    }
    const QString name = fileNameOf(path);
    // Drops the first character and the four of the extension: "PPLANT.DBF" has ten characters, so
    // five are taken from position 1, giving "PLANT".
    p.project = name.mid(1, name.size() - 5);
    g_strOldProjectName = p.project;
    m_strCurrentPath = m_projectsFolder + p.project + QStringLiteral(".mdb");
    g_bConvertProject = 1;
    m_preview = p;
}
