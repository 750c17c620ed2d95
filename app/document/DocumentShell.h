#pragma once
// What the document asks of the main window and the application: set by the program,
// left empty in tests (then nothing happens).
#include <QString>

#include <functional>

class CVisuDoc;

struct DocumentShell {
    // Runs a main-window command (the page editors 33013, 33014, 33016, 33017, ...).
    std::function<void(int command)> sendMainWindowCommand;
    // Brings an open editor of the page to the front; false when none shows it.
    std::function<bool(CVisuDoc*, qint32 pageId)> activateViewForPage;
    // Status-bar pane 3: the target device of the document.
    std::function<void(CVisuDoc*)> showTargetDevice;
    // The project database joins the recently used files.
    std::function<void(const QString& path)> addToRecentFiles;
    // Whether the active view of the active child frame is the project tree or the list.
    std::function<bool()> activeViewIsBrowser;
};

DocumentShell& documentShell();
