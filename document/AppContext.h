#pragma once
// The application object's members that views, frames and dialogs read or set: the
// active project document, the kind of the active view and the start-up flags.
#include <QObject>
#include <QPointer>
#include <QString>

class FrameDocument;

struct AppContext {
    // Set by the views when one is activated; null when no project window exists.
    FrameDocument* activeDocument = nullptr;
    // 1 project tree, 2 object list, 4 and 5 page editors, 11 print-record layout.
    int activeViewKind = 0;
    // True from start until the main window is shown.
    bool starting = true;
    // Enables the language command; off until the main window exists and while a new
    // project is being made.
    bool languageSwitch = false;
    // Folder of the program's files (language packs, libraries), with a closing '/'.
    QString programFolder;
    // Default folder of the open and save dialogs, with a closing '/'.
    QString projectsFolder;
    // A dialog that edits project objects outside a property sheet, while it is open.
    QPointer<QObject> currentDialog;
};

AppContext& appContext();
