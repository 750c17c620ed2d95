#pragma once
// Where system-software packages install: the program folder is read-only, so packages go
// to $XDG_DATA_HOME/vistrel/ with the program folder's layout ("System_<kind>/", profiles,
// plug-ins, "Install.LOG", the pending folder). Readers of program-folder files look here
// first, then in the program folder.
#include <QString>

// The installation folder with a closing '/'.
QString installationFolder();
// Tests point it elsewhere; an empty path goes back to the default.
void setInstallationFolder(const QString& folder);

// The folder of files an installation could not put in place; the next start finishes them.
inline constexpr const char* PendingInstallName = "~TEMPINSTALL.KVX";
QString pendingInstallFolder();

// name inside the installation folder when it exists there, else inside programFolder.
QString installedOrProgramFile(const QString& programFolder, const QString& name);
