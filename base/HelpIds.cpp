/*
 * Turns dialog and button numbers into help ids, and help ids into the file that holds the page.
 * An id is looked up in an index file for a help file name, which is then changed to a page name
 * and searched for in a folder. The program folder and index path come from one shared record,
 * with defaults when it was not filled.
 */
#include "HelpIds.h"

#include "CaseBlindLookup.h"
#include "LanguagePackList.h"
#include "PathConfinement.h"
#include "PrivateProfile.h"
#include "ProgramOptions.h"

#include <QFileInfo>

namespace {

struct HelpLocations {
    QString programFolder;
    QString indexPath;
};

HelpLocations& locations()
{
    static HelpLocations places;
    return places;
}

QString withSlash(QString folder)
{
    // An empty folder stays empty; adding a slash would turn it into the root of the file system.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

}  // namespace

// Several templates share one help page: 1208, 1209, 3220 and 3222 lead to 200, 3221 and 3223 to
// 212. Other numbers pass unchanged.
int MapHelpTemplateId(int templateId)
{
    switch (templateId) {
    case 1208:
    case 1209:
    case 3220:
    case 3222: return 200;
    case 3221:
    case 3223: return 212;
    default: return templateId;
    }
}

unsigned long PageHelpId(int templateId) { return PageHelpBase + unsigned(MapHelpTemplateId(templateId)); }

// Gives 0 for a control without a help id of its own.
unsigned long ButtonHelpId(int controlId)
{
    switch (controlId) {
    case 1: return 33117 + ButtonHelpBase;
    case 2: return 33118 + ButtonHelpBase;
    case 9: return 33120 + ButtonHelpBase;
    case 12321: return 33119 + ButtonHelpBase;
    default: return 0;
    }
}

QString HtmlHelpFolder(const QString& programFolder, const QString& codeLetters)
{
    // Padding before the cut makes the code exactly three characters long: "AB" becomes "AB_",
    // "ABCD" becomes "ABC", and an empty code "___".
    return withSlash(programFolder) + QStringLiteral("HtmlHelp/") + (codeLetters + QStringLiteral("___")).left(3);
}

QString WinHelpFileName(const QString& languageLibraryName)
{
    // Drops the first three characters and everything from the first dot, so "XYZabc.dll" gives
    // "HLPabc.HLP".
    QString stem = languageLibraryName.mid(3);
    const qsizetype dot = stem.indexOf(u'.');
    if (dot >= 0)
        stem.truncate(dot);
    return QStringLiteral("HLP") + stem + QStringLiteral(".HLP");
}

void SetHelpLocations(const QString& programFolder, const QString& indexPath)
{
    locations().programFolder = programFolder;
    locations().indexPath = indexPath;
}

QString HelpProgramFolder()
{
    // An empty setting counts as not set and falls back to the folder of the language libraries.
    if (!locations().programFolder.isEmpty())
        return locations().programFolder;
    return theLanguageDllList().folder();
}

QString HelpIndexPath()
{
    if (!locations().indexPath.isEmpty())
        return locations().indexPath;
    return defaultDataFolder() + QStringLiteral("HtmlFind.ids");
}

QString LookupHelpFile(const QString& indexPath, unsigned long id)
{
    if (indexPath.isEmpty() || !QFileInfo::exists(indexPath))
        return {};
    PrivateProfile index(indexPath);
    return index.getString(QString::number(id), QStringLiteral("HelpFile"), QString()).left(1024);
}

QString HelpPagePath(const QString& folder, const QString& helpFileName)
{
    if (!isConfinedName(helpFileName))
        return {};
    QString page = helpFileName;
    // Only the last extension counts, in either case: "a.b.CHM" becomes "a.b.html", while "a.htm"
    // is searched for as it stands.
    const qsizetype dot = page.lastIndexOf(u'.');
    if (dot >= 0 && page.mid(dot).compare(QStringLiteral(".chm"), Qt::CaseInsensitive) == 0)
        page = page.left(dot) + QStringLiteral(".html");
    return findCaseBlind(folder, page);
}
