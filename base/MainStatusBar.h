#pragma once
// The main window's status bar, published by the program once the main window exists;
// null until then and after the main window is gone.
#include <QPointer>
#include <QStatusBar>

extern QPointer<QStatusBar> g_pwndStatusBar;

// The main window's numbered panes are the labels "Pane1", "Pane2", ... of that bar, so
// that parts without the main window can write them. Pane 0 is the message area.
void SetMainPaneText(int pane, const QString& text);
// Pane 0 shows the idle prompt ("Ready") of the current language again.
void ShowMainIdlePrompt();
// The pane's text; empty without a main window or such a pane.
QString MainPaneText(int pane);
