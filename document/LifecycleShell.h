#pragma once
// What the project lifecycle (new, open, save, close) asks of the program around the
// document: the other open projects, the document's windows, the template import and
// the PLC driver bindings. Set by the program; left empty in tests, where each step
// either does nothing or says in the output window that it is not available yet.
#include <QString>

#include <functional>

class CVisuDoc;

struct LifecycleShell {
    // True when a document other than except has the database at path open (letter case
    // ignored).
    std::function<bool(const QString& path, const CVisuDoc* except)> isProjectOpen;
    // Closes the document's windows; the program deletes the document afterwards.
    std::function<void(CVisuDoc*)> closeDocument;
    // Asks every page editor and print layout of the document to close; false when one refuses.
    std::function<bool(CVisuDoc*)> closeEditorFrames;
    // Status-bar pane 3 is emptied when a project closes.
    std::function<void()> clearTargetPane;
    // The import from the page library of the document's target device; mode 10 runs it
    // unattended. Whether that device has a library (or its archive).
    std::function<void(CVisuDoc*, int mode)> importTemplate;
    std::function<bool(CVisuDoc*)> hasTemplate;
    // The PLC driver plug-in serving a protocol type: its page index and protocol name.
    std::function<bool(qint32 protocolType, void** binding, qint32* pageIndex, QString* protocolName)>
        describePlcProtocol;
};

LifecycleShell& lifecycleShell();

// The export plug-ins ask for by name: the active project document with its database path
// in *path; null (path unchanged) when the active document is none.
CVisuDoc* g_GetDocumentName(QString* path);
