#pragma once
// The main window's status bar, published by the program once the main window exists;
// null until then and after the main window is gone.
#include <QPointer>
#include <QStatusBar>

extern QPointer<QStatusBar> g_pwndStatusBar;
