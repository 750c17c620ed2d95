#pragma once
// Files an installation could not put in place wait in the pending folder
// "~TEMPINSTALL.KVX" of the installation folder, with a manifest of their destinations
// (relative to the installation folder). The next start finishes them in-process and then
// reports on the installation: the mirrored output lines, the stored counts and every
// file still left.
#include <QString>

#include <functional>

inline constexpr const char* PendingManifestName = "~Destinations.ini";

// Copies source into the pending folder (under its file name, numbered when taken) and
// records destination. False when it could not be stored.
bool addPendingFile(const QString& installFolder, const QString& source, const QString& destination);
// Start of a Finish: an earlier pending folder goes, with everything in it.
void clearPendingFolder(const QString& installFolder);
// "UpdateInfo" "ErrorCount" and "WarningCount" for the report at the next start.
void storeInstallCounts(int errors, int warnings);

// Puts every pending file in place (backup kept); those done leave the folder. move is a
// test seam for the move of an existing destination to its backup.
void finishPendingFiles(const QString& installFolder,
                        const std::function<bool(const QString&, const QString&)>& move = {});

// The report at start-up: output.txt replayed into tab 2, the counts, one 9014 line and one
// error per file left, then 9020 or 9021; an emptied pending folder is removed.
struct InstallReport {
    int errors = 0;
    int warnings = 0;
    int leftFiles = 0;
    bool folderRemoved = false;
};
InstallReport runInstallationReport(const QString& installFolder);

// Text 5665: files wait in the pending folder.
void reportPendingLeft(const QString& pendingFolder, const QString& installFolder, const QString& name);
// 9020 with the counts, or 9021.
void showInstallResult(int errors, int warnings);
