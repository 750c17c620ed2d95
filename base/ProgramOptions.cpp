/*
 * Moves settings between the settings file and memory. Start-up fills a local ProgramOptions and
 * publishes it as a whole at the end, while editor options and the dialog folder go straight into
 * the shared globals. Exit collects the values from both places and writes them back. Start-up
 * must therefore run before exit, or the empty folder names of a fresh ProgramOptions would be
 * stored.
 */
#include "ProgramOptions.h"

#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QDir>

using namespace SettingsKeys;

namespace {

// Start-up assigns to this object in place, so references from programOptions() stay valid and
// then show the new values.
ProgramOptions g_options;

QString withSeparator(QString folder)
{
    // An empty folder stays empty; adding a separator would turn it into the root folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

// An empty stored value counts as missing: the default is kept and written back. A size
// of 0 reads the whole value.
QString readOrSeed(PrivateProfile& ini, const QString& key, const QString& defaultValue, int size)
{
    const QString value = ini.getString(ClipboardOptions, key, QString(), size);
    if (!value.isEmpty())
        return value;
    // The default is used for this run even if this write fails.
    ini.writeString(ClipboardOptions, key, defaultValue);
    return defaultValue;
}

QSize readGrid(const PrivateProfile& ini, const QString& keyX, const QString& keyY)
{
    // Each axis falls back by itself, so a file with only the x step still gives a usable grid.
    return QSize(ini.getInt(c_strEditOptions, keyX, DefaultGridStep),
                 ini.getInt(c_strEditOptions, keyY, DefaultGridStep));
}

bool writeGrid(PrivateProfile& ini, const QString& keyX, const QString& keyY, QSize grid)
{
    // Both writes run before the results are combined; joined directly with &&, a failed width
    // would skip the height.
    const bool x = ini.writeInt(c_strEditOptions, keyX, grid.width());
    const bool y = ini.writeInt(c_strEditOptions, keyY, grid.height());
    return x && y;
}

}  // namespace

ProgramOptions& programOptions() { return g_options; }

QString defaultDataFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    // With XDG_DATA_HOME set to "/srv/data" this gives "/srv/data/vistrel/".
    return withSeparator(data) + QStringLiteral("vistrel/");
}

QString localSubFolder(const QString& stored)
{
    // Works on a copy: the options keep the stored spelling, which is what exit writes back.
    QString local = stored;
    local.replace(u'\\', u'/');
    return local;
}

bool SelectsDao36(const QString& daoValue)
{
    return daoValue.compare(u"3.6", Qt::CaseInsensitive) == 0;
}

void ReadStartupSettings(const QString& dataFolder)
{
    PrivateProfile ini = ProgramSettings::profile();
    ProgramOptions o;

    // The built-in projects folder exists before anything else looks for it.
    o.projectsSubFolder = DefaultProjectsFolder;
    // Uses the default sub-folder name, not the stored one read further down, so the fallback
    // folder does not depend on the settings.
    const QString builtInProjects = withSeparator(dataFolder) + localSubFolder(o.projectsSubFolder);
    QDir().mkpath(builtInProjects);

    o.clipboardName = readOrSeed(ini, ClipboardName, DefaultClipboardName, ClipboardNameSize);
    o.clipboardOptions = readOrSeed(ini, ClipboardOptionLetters, DefaultClipboardOptions, 0);

    g_ZoomFaktor = ini.getInt(c_strEditOptions, c_strZoomFaktor, DefaultZoomFaktor);
    g_bGraficPreview = ini.getInt(c_strEditOptions, c_strGraficPreview, DefaultGraficPreview);
    g_GraficGrid = readGrid(ini, c_strGraficGridcx, c_strGraficGridcy);
    g_nBildGrid = ini.getInt(c_strEditOptions, c_strBildGrid, DefaultGridFlags);
    g_BildGrid = readGrid(ini, c_strBildGridcx, c_strBildGridcy);
    g_nHelpGrid = ini.getInt(c_strEditOptions, c_strHelpGrid, DefaultGridFlags);
    g_HelpGrid = readGrid(ini, c_strHelpGridcx, c_strHelpGridcy);
    g_nDruproGrid = ini.getInt(c_strEditOptions, c_strDruproGrid, DefaultGridFlags);
    g_DruproGrid = readGrid(ini, c_strDruproGridcx, c_strDruproGridcy);

    o.debug = ini.getInt(Flags, Debug, DefaultDebug);
    o.codeInfo = ini.getInt(Flags, Codeinfo, DefaultCodeinfo);
    o.updNameList = ini.getInt(Flags, UpdNameList, DefaultUpdNameList);
    o.updListView = ini.getInt(Flags, UpdListView, DefaultUpdListView);
    // Entries are numbered from 0 without gaps, and a missing one reads as the end mark. With
    // numbers 0, 1 and 3 stored, the loop stops at 2 and entry 3 is not read.
    for (int i = 0;; ++i) {
        const int id = ini.getInt(Flags, WarningIgnoreFormat.arg(i), WarningIgnoreEnd);
        if (id == WarningIgnoreEnd)
            break;
        o.ignoredWarnings.append(id);
    }

    // An empty stored folder would leave the dialogs nowhere to start: keep the built-in one.
    const QString saveOpen = ini.getString(ProjectPath, SaveOpenDir);
    // The stored folder is taken without checking that it exists; only the dialogs' start folder,
    // set below, falls back when it is gone.
    o.projectsFolder = saveOpen.isEmpty() ? builtInProjects : withSeparator(saveOpen);
    o.projectsSubFolder = ini.getString(ProjectPath, Projects, o.projectsSubFolder);
    o.fontsSubFolder = ini.getString(ProjectPath, Fonts, DefaultFontsFolder);
    o.functsSubFolder = ini.getString(ProjectPath, Functs, DefaultFunctsFolder);
    o.graficsSubFolder = ini.getString(ProjectPath, Grafics, DefaultGraficsFolder);

    // The dialogs start in the stored folder while it still exists, else in the projects folder.
    g_sSaveOpenDir = QDir(o.projectsFolder).exists() ? o.projectsFolder : builtInProjects;

    o.dao36 = SelectsDao36(ini.getString(Flags, DAO, DefaultDAO));
    o.keepListSort = ini.getInt(SortItem, KeepListSort, DefaultKeepListSort);
    o.useHtmlHelp = ini.getInt(Flags, UseHtmlHelp, DefaultUseHtmlHelp);

    // Until this line programOptions() still shows the previous values, although the globals have
    // already changed.
    g_options = std::move(o);
}

bool WriteExitSettings()
{
    PrivateProfile ini = ProgramSettings::profile();
    const ProgramOptions& o = g_options;
    bool ok = true;
    // The write is the argument and so runs before the result is combined: one failure makes the
    // final result false but does not stop later writes.
    auto track = [&ok](bool written) { ok = ok && written; };

    track(ini.writeInt(c_strEditOptions, c_strZoomFaktor, g_ZoomFaktor));
    track(ini.writeInt(c_strEditOptions, c_strGraficPreview, g_bGraficPreview));
    track(writeGrid(ini, c_strGraficGridcx, c_strGraficGridcy, g_GraficGrid));
    track(ini.writeInt(c_strEditOptions, c_strBildGrid, g_nBildGrid));
    track(writeGrid(ini, c_strBildGridcx, c_strBildGridcy, g_BildGrid));
    track(ini.writeInt(c_strEditOptions, c_strHelpGrid, g_nHelpGrid));
    track(writeGrid(ini, c_strHelpGridcx, c_strHelpGridcy, g_HelpGrid));
    track(ini.writeInt(c_strEditOptions, c_strDruproGrid, g_nDruproGrid));
    track(writeGrid(ini, c_strDruproGridcx, c_strDruproGridcy, g_DruproGrid));

    // Ignored warnings and the DAO, sort and help values are not written at exit, so changing them
    // in memory lasts for this run only.
    track(ini.writeInt(Flags, Debug, o.debug));
    track(ini.writeInt(Flags, Codeinfo, o.codeInfo));
    track(ini.writeInt(Flags, UpdNameList, o.updNameList));
    track(ini.writeInt(Flags, UpdListView, o.updListView));

    track(ini.writeString(ProjectPath, Projects, o.projectsSubFolder));
    track(ini.writeString(ProjectPath, Fonts, o.fontsSubFolder));
    track(ini.writeString(ProjectPath, Functs, o.functsSubFolder));
    track(ini.writeString(ProjectPath, Grafics, o.graficsSubFolder));
    // Stores the folder the dialogs used last, not projectsFolder; the next start reads it back as
    // projectsFolder.
    track(ini.writeString(ProjectPath, SaveOpenDir, g_sSaveOpenDir));

    track(ini.writeString(ClipboardOptions, ClipboardOptionLetters, o.clipboardOptions));
    track(ini.writeString(ClipboardOptions, ClipboardName, o.clipboardName));
    return ok;
}
