#pragma once
// What the main window, its child frames and the application ask of a project
// document. The project document implements it; it is also the document's link in the
// command route (view, document, main window, application).
#include "CommandTarget.h"

#include <QRect>
#include <QString>

class EditorView;

class FrameDocument : public CommandTarget {
public:
    // Full path of the project database; empty while the project has none.
    virtual QString GetPathName() const = 0;
    // Family of the project's target device: 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC; 0 without one.
    virtual int deviceFamily() const { return 0; }
    // Window rectangle n of the target device (1 is the page); empty without a device.
    virtual QRect deviceWindowRect(int /*window*/) const { return {}; }
    // 1 when the project holds pages or print records of that tree node type.
    virtual int HasObjectsOfKind(int /*nodeType*/) const { return 0; }
    // Node type selected in the document's project tree.
    virtual int currentNodeType() const { return 0; }
    virtual qint32 currentObjectId() const { return 0; }
    // The page that the next page editor opens.
    virtual void setPageToOpen(qint32 /*id*/) {}
    // An editor window of the document opened or closed.
    virtual void addEditorView(EditorView* /*view*/) {}
    virtual void removeEditorView(EditorView* /*view*/) {}
    // Opens the property editor of an object (kind letter and id); the editor's result.
    virtual int EditObject(char /*kind*/, qint32 /*id*/) { return 0; }
    // Asked before the program ends: may the document close? (saves or discards first)
    virtual bool SaveModified() { return true; }
    // Refills the document's object list.
    virtual void RefreshListView() {}
    // Closes the page preview when it shows this document.
    virtual void closePagePreview() {}
    // Status-bar pane 3: the project's target device.
    virtual QString targetDeviceText() const { return {}; }
    // True while the code generator works on the project.
    virtual bool isGenerating() const { return false; }
    // True while a long operation (copy, paste, delete, where-used) works on the project:
    // closing it and starting another such operation are refused meanwhile.
    virtual bool isBusy() const { return false; }
};
