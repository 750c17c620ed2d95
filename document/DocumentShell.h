#pragma once
// What the document asks of the main window and the application: set by the program,
// left empty in tests (then nothing happens).
#include <QString>

#include <functional>
#include <memory>

class CVisuDoc;
class PagePreview;

struct DocumentShell {
    // Runs a main-window command (the page editors 33013, 33014, 33016, 33017, ...).
    std::function<void(int command)> sendMainWindowCommand;
    // Status-bar pane 3: the target device of the document.
    std::function<void(CVisuDoc*)> showTargetDevice;
    // The project database joins the recently used files.
    std::function<void(const QString& path)> addToRecentFiles;
    // Whether the active view of the active child frame is the project tree or the list.
    std::function<bool()> activeViewIsBrowser;
    // A main-window toolbar by its resource id: shown or not, and showing or hiding it.
    std::function<bool(int toolBarId)> isToolBarShown;
    std::function<void(int toolBarId, bool show)> showToolBar;
    // The page preview window over the pages of the list shown (object type).
    std::function<std::unique_ptr<PagePreview>(CVisuDoc*, int objectType)> makePagePreview;
    // The object statistics dialog (modal).
    std::function<void(CVisuDoc*)> showProjectStatistics;
    // The pack dialog, interactive: the project into an archive.
    std::function<void(CVisuDoc*)> packProject;
    // The character table of the current language (modal); on OK the collected text is on
    // the clipboard.
    std::function<void(CVisuDoc*)> showCharTable;
};

DocumentShell& documentShell();
