/*
 * Keeps a numbered font list in the settings in step with a fonts folder and the font table.
 * Installing reads the list, appends what the folder scan found, adds each file to the font table
 * and writes back the accepted ones; uninstalling later removes the same files, so the caller must
 * keep the list object in between. Face substitutes are separate: their table is handed over as a
 * lookup function.
 */
#include "ProgramFonts.h"

#include "CaseBlindLookup.h"
#include "FaceSubstitutes.h"
#include "FontResources.h"
#include "FontSubstitutes.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "SubFolderNames.h"

#include <QDir>

namespace {

const QString FontFiles = QStringLiteral("FontFiles");

QString key(int n) { return QStringLiteral("Font%1").arg(n); }

}  // namespace

void ReadFontList(ProgramFontLists& lists)
{
    // The numbering must have no gap: with Font1 and Font3 set, only Font1 is read.
    for (int n = 1;; ++n) {
        const QString path = ProgramSettings::getString(FontFiles, key(n));
        if (path.isEmpty())
            break;
        lists.installed.append(path);
    }
}

void WriteFontList(const ProgramFontLists& lists)
{
    for (int n = 1; n <= lists.installed.size(); ++n)
        ProgramSettings::writeString(FontFiles, key(n), lists.installed[n - 1]);
}

void ScanProgramFonts(ProgramFontLists& lists, const QString& fontsFolder)
{
    const QDir folder(fontsFolder);
    if (fontsFolder.isEmpty() || !folder.exists())
        return;
    for (const char* pattern : {"*.fon", "*.fnt", "*.ttf", "*.fot"}) {
        const QFileInfoList files =
            folder.entryInfoList({QLatin1String(pattern)}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files)
            lists.found.append(file.absoluteFilePath());
    }
}

void MergeProgramFonts(ProgramFontLists& lists)
{
    for (const QString& path : std::as_const(lists.found)) {
        if (!lists.installed.contains(path))
            lists.installed.append(path);
    }
    lists.found.clear();
    // removeAt moves the next path into place i, so i advances only after a successful add.
    for (qsizetype i = 0; i < lists.installed.size();) {
        if (AddProgramFont(lists.installed[i]))
            ++i;
        else
            lists.installed.removeAt(i);
    }
}

// A result of 0 counts as failure, and MergeProgramFonts then drops the path.
bool AddProgramFont(const QString& path) { return g_AddFontResource(path) != 0; }

bool RemoveProgramFont(const QString& path) { return g_RemoveFontResource(path) != 0; }

void InstallProgramFonts(ProgramFontLists& lists, const QString& programFolder)
{
    ReadFontList(lists);
    const QString stored = programOptions().fontsSubFolder.isEmpty() ? QString(FontsSubFolder)
                                                                     : programOptions().fontsSubFolder;
    const QString folder = findCaseBlind(programFolder, localSubFolder(stored));
    // Without a folder only the scan is skipped: fonts listed by an earlier run are still added
    // and written back.
    if (!folder.isEmpty())
        ScanProgramFonts(lists, folder);
    MergeProgramFonts(lists);
    WriteFontList(lists);
}

void UninstallProgramFonts(ProgramFontLists& lists)
{
    for (const QString& path : std::as_const(lists.installed))
        RemoveProgramFont(path);
    lists.installed.clear();
}

void InstallFaceSubstitutes(const QString& programFolder)
{
    fonts::FontSubstitutes table;
    table.readFile(QDir(programFolder).filePath(QString::fromLatin1(fonts::FontSubstitutes::FileName)));
    table.readFile(ProgramSettings::file());
    // The lambda captures the table by value because the local one ends with this function. A face
    // that is not in the table gives a default FaceSubstitute.
    g_SetFaceSubstitutes([table](const QString& face) {
        const auto found = table.find(face);
        return found ? FaceSubstitute{found->family, found->codePage} : FaceSubstitute{};
    });
}
