#pragma once
// The main program's own values from the settings file: read once at start-up, the
// editable ones written back at exit. The editor options go to the shared globals of
// ProgramGlobals.h.
#include <QList>
#include <QString>

struct ProgramOptions {
    // "Flags"
    int debug = 0;          // diagnostics of the consistency update and the tidy-up
    int codeInfo = 0;       // the code generator writes its trace file when not 0
    int updNameList = -1;   // refresh period of the object lists' name timer
    int updListView = 2000; // refresh period of the object lists
    QList<int> ignoredWarnings;  // code-generator warnings that are not shown
    bool dao36 = false;     // kept for the settings' sake; SQLite does not care
    int useHtmlHelp = 0;
    // "SortItem"
    int keepListSort = 1;
    // "Project Path": the folder the open and save dialogs start in, and the sub-folder
    // names used in the data folder and in every project folder.
    QString projectsFolder;
    QString projectsSubFolder;
    QString fontsSubFolder;
    QString functsSubFolder;
    QString graficsSubFolder;
    // "Clipboard options"
    QString clipboardName;
    QString clipboardOptions;
};

// The values in use for this run.
ProgramOptions& programOptions();

// Where projects and generated data live: $XDG_DATA_HOME/vistrel/ (~/.local/share when
// unset), with a closing separator.
QString defaultDataFolder();

// A stored sub-folder name ("Projects\") as a local path part ("Projects/").
QString localSubFolder(const QString& stored);

// "3.6" in any letter case selects DAO 3.6; every other text keeps 3.5.
bool SelectsDao36(const QString& daoValue);

// Start-up: reads every key the program reads once (clipboard options, editor options,
// flags, project paths, sort and help flags) from the program settings file, creating
// the projects folder inside dataFolder when missing. Missing keys give the defaults;
// an empty clipboard name or option text is replaced by its default and written back.
void ReadStartupSettings(const QString& dataFolder);

// Exit: writes the editor options, the four flags the program may change, the project
// paths and the clipboard options. False when the settings file could not be written.
bool WriteExitSettings();
