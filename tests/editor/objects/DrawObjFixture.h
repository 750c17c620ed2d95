/*
 * Answers a draw object's questions from plain public fields and stores what the object reports in
 * others. A test sets the inputs, calls the object and then reads the results. Marks such as
 * modified stay set until the test clears them, while the status text and the repaint area hold
 * the latest call only.
 */
#pragma once
// A view for draw objects without a window: page, grid and drag state set by the test,
// repaints, modified mark and status text recorded.
#include "DrawObjectView.h"

#include <QRect>

#include <functional>

class FakeDrawView final : public DrawObjectView {
public:
    QSize pageSize() const override { return page; }
    QSize graphicStep() const override { return step; }
    bool snapToGrid() const override { return snap; }
    int dragMode() const override { return mode; }
    int dragHandle() const override { return handle; }
    void invalidateArea(const QRect& area) override
    {
        // The count tells whether a repaint was asked for at all; the area is that of the last
        // request.
        ++invalidated;
        lastInvalidated = area;
    }
    bool showsToolTips() const override { return toolTips; }
    void setModified() override { modified = true; }
    void showStatus(const QString& text) override { status = text; }
    EditorDocument* editorDocument() const override { return document; }
    void setShapesWritten() override { shapesWritten = true; }
    QSize textStep() const override { return text; }
    qint32 textKey() const override { return key; }
    void setEditingText(CDrawObj* object) override { editing = object; }
    void setTextsWritten() override { textsWritten = true; }
    bool isSelected(const CDrawObj* object) const override { return object == selected; }
    void deselectAll() override { selected = nullptr; }
    void setBitmapsWritten() override { bitmapsWritten = true; }
    // Without a callback the answer is false and the record stays as it was.
    bool editBitmap(svSTAGRAF* record) override { return chooseBitmap && chooseBitmap(record); }

    QSize page{320, 240};
    QSize step{8, 8};
    bool snap = true;
    int mode = 0;
    int handle = 0;
    int invalidated = 0;
    QRect lastInvalidated;
    bool toolTips = false;
    bool modified = false;
    QString status;
    // Not owned; the test keeps the document alive.
    EditorDocument* document = nullptr;
    bool shapesWritten = false;
    QSize text{8, 16};
    qint32 key = 0;
    CDrawObj* editing = nullptr;
    bool textsWritten = false;
    const CDrawObj* selected = nullptr;
    bool bitmapsWritten = false;
    std::function<bool(svSTAGRAF*)> chooseBitmap;
};

// A rectangle from its stored corners (right and bottom exclusive).
inline QRect corners(int l, int t, int r, int b)
{
    // setCoords stores the four numbers as they are, even when inverted. For corners(10, 20, 50,
    // 60), right() is 50, but Qt's width() gives 41, so sizes must be taken as right minus left.
    QRect rect;
    rect.setCoords(l, t, r, b);
    return rect;
}
