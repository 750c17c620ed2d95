/*
 * Replaces a path's extension and then looks in the folder for the file's real spelling.
 */
#include "KeywordFileName.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

qsizetype nameStart(const QString& path)
{
    // Without a separator lastIndexOf gives -1, so the name starts at 0.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

}  // namespace

QString ReplaceExtension(const QString& path, const QString& extName)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the name belongs to a folder: "a.b/file" keeps its whole path and gets the
    // extension appended.
    const QString base = dot >= nameStart(path) ? path.left(dot) : path;
    return base + u'.' + extName;
}

QString KeywordFileName(const QString& path, const QString& extName)
{
    // A name that already carries the extension in another case and exists is the file.
    const QString candidate = ReplaceExtension(path, extName);
    if (candidate.compare(path, Qt::CaseInsensitive) == 0 && QFileInfo(path).isFile())
        return path;
    const QFileInfo info(candidate);
    if (info.exists())
        return candidate;
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return candidate;
    const QString wanted = info.fileName();
    // Sorted by name, so among several spellings the same one is chosen each time.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return candidate.left(candidate.size() - wanted.size()) + name;
    return candidate;
}
