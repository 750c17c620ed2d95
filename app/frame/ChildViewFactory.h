#pragma once
// How child frames get their views: the project tree and the object list of a browser
// frame, and the panes of an editor frame. The browser and editor views install their
// own makers; until then plain stand-ins are made.
#include <QWidget>

#include <functional>

class FrameDocument;

struct ChildViewFactory {
    std::function<QWidget*(FrameDocument*, QWidget*)> treeView;
    std::function<QWidget*(FrameDocument*, QWidget*)> listView;
    // The widget must also be an EditorView; viewType is 4, 5 or 11.
    std::function<QWidget*(FrameDocument*, int viewType, QWidget*)> editorView;
};

// The makers in use; fields left empty give stand-ins.
ChildViewFactory& childViewFactory();
QWidget* makeTreeView(FrameDocument* document, QWidget* parent);
QWidget* makeListView(FrameDocument* document, QWidget* parent);
QWidget* makeEditorView(FrameDocument* document, int viewType, QWidget* parent);
// The plain pane of an editor whose view is not built yet (it never refuses to close).
QWidget* makeStandInEditorView(FrameDocument* document, QWidget* parent);
