#pragma once
// Opens a folder in the desktop's file manager and says so in the Output window. The
// folder goes to xdg-open as one argument, never through a shell. xdg-open answers late
// (it may wait for the file manager) and fails quietly on a desktop without one, so its
// end is watched: a launcher that cannot start or ends with an error is reported too.
#include <QString>

class QProcess;

// The launcher's process, running and deleting itself when it ends; null when the folder
// is missing (which is reported).
QProcess* openFolderInFileManager(const QString& folder);
// The launcher started last, while it runs (tests wait for its end).
QProcess* lastFolderLaunch();
// The program the folder is handed to: xdg-open; tests put a program of their own here.
QString& fileManagerLauncher();
