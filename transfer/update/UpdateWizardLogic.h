#pragma once
// The update wizard's rules without windows: the navigation table, the completion of a
// typed package name, and the search of the mounted drives for packages.
#include <QString>
#include <QStringList>

#include <functional>

namespace UpdateWizard {

enum Source { SearchDrives = 0, UpdateServer = 1, PackageFile = 2 };
enum Buttons { NextOnly = 0, BackNext = 1, BackFinish = 2 };

struct Step {
    int page;  // 1..4; -1 none
    int buttons;
};
struct NavState {
    Step next;
    Step back;
};

// The state for the active page (1..4) and the source; -1 where the table has none.
int navigationState(int activePage, int source);
// Next and Back of a state (0..6).
const NavState& navigation(int state);

// A name with fewer than 5 characters or without ".KVX" (any case) at its end gets ".KVX".
QString completePackageName(const QString& name);

// The mounted drives by kind: removable (under /media and /run/media), CD (iso9660, udf),
// fixed (the rest). Each group is a text of mount points, each followed by ';'.
struct DriveGroups {
    QString removable;
    QString cdrom;
    QString fixed;
};
DriveGroups mountedDriveGroups();
// The mount points of a group text (the user may edit it).
QStringList groupFolders(const QString& groupText);

// Searches a drive folder for "*.KVX" files (any case): depth 0 skips it, 1 the folder
// only, 2 with everything below. Skips the wizard's own temporary folder and, on fixed
// drives, trash folders. stop is asked before each folder (and may pump events); a true
// answer ends the search.
struct SearchSinks {
    std::function<bool()> stop;
    std::function<void(const QString& folder)> folder;
    std::function<void(const QString& package)> found;
};
// False when stopped.
bool searchDrive(const QString& root, int depth, bool fixedDrive, const QString& tempFolder, const SearchSinks& sinks);

}  // namespace UpdateWizard
