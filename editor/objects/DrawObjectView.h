#pragma once
// What a draw object asks of the view that edits it: the page, the grid, the drawing
// tool's drag state, repaints, the modified flag and the status bar. The page editor view
// implements it; tests fake it.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class CCharSet;
class CDrawObj;
class EditorDocument;
struct svSTAGRAF;

class DrawObjectView {
public:
    virtual ~DrawObjectView() = default;
    // Page size in page units; handles are dragged no further.
    virtual QSize pageSize() const = 0;
    // The graphic step (the device's own step while snapping is off).
    virtual QSize graphicStep() const = 0;
    virtual bool snapToGrid() const = 0;
    // The drawing tool's drag: 2 move, 3 size (other values: neither), and its handle.
    virtual int dragMode() const = 0;
    virtual int dragHandle() const = 0;
    virtual void invalidateArea(const QRect& area) = 0;
    virtual void setModified() = 0;
    // Pane 0 of the main window's status bar.
    virtual void showStatus(const QString& text) = 0;
    // The project the objects are stored in; null while none is attached.
    virtual EditorDocument* editorDocument() const { return nullptr; }
    // Set when shapes were written (the page's tables to refresh).
    virtual void setShapesWritten() {}
    // Set when a page's pictures were stored (written or not).
    virtual void setBitmapsWritten() {}
    // Set when dynamic fields were written (the page's field key).
    virtual void setFieldsWritten() {}
    // The bitmap choice for a picture object's row: true on OK, the row changed.
    virtual bool editBitmap(svSTAGRAF* record)
    {
        (void)record;
        return false;
    }
    // --- texts
    // The text grid: texts always land on it.
    virtual QSize textStep() const { return graphicStep(); }
    // Character set 0-3 of the language being edited; null when it is not defined.
    virtual CCharSet* charSet(int index) const
    {
        (void)index;
        return nullptr;
    }
    // The key the page's texts of the language being edited are stored under.
    virtual qint32 textKey() const { return 0; }
    // The text being edited in place (null: none).
    virtual void setEditingText(CDrawObj* text) { (void)text; }
    virtual void setTextsWritten() {}
    // Selection and caret show only in the active view.
    virtual bool isActiveView() const { return true; }
    virtual bool isSelected(const CDrawObj* object) const
    {
        (void)object;
        return false;
    }
    virtual void deselectAll() {}
    // The page's objects show tool tips (a field's tip is then its PLC variable's name).
    virtual bool showsToolTips() const { return false; }
    // Best effort: puts the mouse pointer on a page point.
    virtual void movePointerTo(QPoint pagePoint) { (void)pagePoint; }

    // The line and fill page for a shape: the three values in, changed on OK (true).
    virtual bool editLineFill(int shape, int* fillChoice, int* lineStyle, int* lineWidth)
    {
        (void)shape, (void)fillChoice, (void)lineStyle, (void)lineWidth;
        return false;
    }
};
