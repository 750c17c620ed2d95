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
    // May the frame close? Asks to store the page only when it was changed; false keeps
    // the frame open.
    virtual bool QueryClose() = 0;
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

    // --- what the document's list navigation asks of a page window
    // True for a page editor pane; print layouts are passed over when a page changes in place.
    virtual bool isPageEditor() const { return false; }
    // The page (or print record) shown; 0 for none.
    virtual qint32 pageId() const { return 0; }
    // The language of the texts shown, 0-based.
    virtual int languageIndex() const { return 0; }
    virtual bool isFrameVisible() const { return false; }
    // Brings the view's frame to the front of the main window.
    virtual void activateFrame() {}
    virtual void closeFrame() {}
    // Leaves one pane in the frame; the pane that stays (this one when there is only one).
    virtual EditorView* joinPanes() { return this; }
    // Lets the page go (asks to store changes); false when the user cancelled.
    virtual bool leavePage() { return true; }
    // Shows another page in place: base page, objects, caption.
    virtual void loadPage(qint32 /*pageId*/) {}
};

// Clipboard format of page objects copied in a page editor.
inline constexpr const char* PageObjectsMimeType = DrawSampleMimeType;
