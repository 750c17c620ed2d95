#pragma once
// Temporary folders whose deletion failed (a file in them was still open). The main
// window retries them every 10 seconds and the application deletes what is left at exit.
#include <QStringList>

#include <functional>

// Used from the user-interface thread only.
extern QStringList g_aTempFolders;

inline constexpr int TempFolderTimerId = 3044;
inline constexpr int TempFolderRetryPeriodMs = 10000;

// Lists a folder for a later retry (once) and asks the main window to start its timer.
void rememberTempFolder(const QString& path);
// The main window's way to start timer TempFolderTimerId; without one nothing is started.
void setTempFolderRetryStarter(std::function<void()> start);
// Starts the main window's timer TempFolderTimerId (when there is a main window).
void startTempFolderRetry();
// One timer tick: drops every listed folder that is gone or can now be deleted.
// Returns how many remain; at 0 the timer can be killed.
int g_RetryTempFolders();
