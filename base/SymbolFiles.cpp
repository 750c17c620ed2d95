/*
 * Turns free-text names into paths of symbol files; a name that does not fit gives an empty path,
 * which callers have to test for before using it.
 */
#include "SymbolFiles.h"

#include "PathConfinement.h"

bool StationNameFitsFileName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

QString SymbolBasePath(const QString& projectFolder, const QString& stationName)
{
    if (!StationNameFitsFileName(stationName))
        return QString();
    // Only '/' counts as a closing separator: "C:/p" and "C:/p/" both lead to "C:/p/Symbol_X". An
    // empty folder gives a relative path.
    QString folder = projectFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("Symbol_") + stationName;
}

QString SymbolDatabasePath(const QString& projectFolder, const QString& stationName)
{
    const QString base = SymbolBasePath(projectFolder, stationName);
    return base.isEmpty() ? QString() : base + QStringLiteral(".mdb");
}

QString SymbolFileInFolder(const QString& projectFolder, const QString& fileName)
{
    // Without a project folder a relative name would land wherever the program runs.
    if (projectFolder.isEmpty() || !StationNameFitsFileName(fileName) || fileName != fileName.trimmed())
        return QString();
    return confinedPath(projectFolder, fileName);
}
