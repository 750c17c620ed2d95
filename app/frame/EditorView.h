#pragma once
// What the child frame and its splitter need of a page editor or print-record layout
// pane. The editor views implement it beside their widget class.
#include "ClipboardFormats.h"

#include <QList>
#include <QString>
#include <QStringList>

class CChildFrame;
class CDrawObj;
class FrameDocument;

class EditorView {
public:
    virtual ~EditorView() = default;

    virtual FrameDocument* document() const = 0;
    // May the frame close? (asks to store the page; false keeps the frame open)
    virtual bool QueryClose() = 0;
    // Marks every pane modified and asks to store or discard the page; false when the
    // user cancelled.
    virtual bool SaveQuery() = 0;
    // Tells the view its frame and the kind text its caption is built from.
    virtual void setFrame(CChildFrame* /*frame*/, const QString& /*kind*/) {}

    // Descriptions of the four character sets of the page's language; empty = not defined.
    virtual QStringList charSetDescriptions() const { return {}; }
    // Object-kind commands the target allows on this page, in menu order.
    virtual QList<int> objectKindCommands() const { return {}; }

    // The page's draw objects as this pane lists them; the objects are shared by all
    // panes of a page and owned by none of them here.
    virtual QList<CDrawObj*> objects() const { return {}; }
    virtual void appendObjects(const QList<CDrawObj*>& /*objects*/) {}
    // Replaces the list and makes this pane the objects' owning view.
    virtual void replaceObjects(const QList<CDrawObj*>& /*objects*/) {}
};

// Clipboard format of page objects copied in a page editor.
inline constexpr const char* PageObjectsMimeType = DrawSampleMimeType;
