#pragma once
// The base of every object on a page: position, outline pen and fill brush with their
// palette indices, the shape code, its record ids and the view that edits it. It knows
// the handles, hit tests, moving and sizing with grid snapping and the status text that
// all objects share; the shapes, texts and fields add painting and their rows.
#include "DrawObjectView.h"
#include "DrawStyle.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;

// The shape codes; the drawing tools carry the same numbers.
enum eDrawShape : int {
    ShapeRectangle = 0, ShapeRoundRect = 1, ShapeEllipse = 2, ShapeLine = 3, ShapeText = 4,
    ShapeSetValue = 5, ShapeActualValue = 6, ShapeBarGraph = 7, ShapeTrend = 8, ShapeBitmap = 9,
    ShapeTextList = 10, ShapeTextList2 = 11, ShapeGraphicList = 12, ShapeSelectTool = 13, ShapePolygon = 14,
    ShapeColorPick = 15, ShapeTouchField = 16, ShapeSetActualValue = 17, ShapePointer = 18, ShapeStateText = 19,
};

class CDrawObj {
public:
    CDrawObj();
    explicit CDrawObj(const QRect& position);
    virtual ~CDrawObj();
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    // Kind-of answers follow the run-time bases: a field is no kind of text, a bitmap a
    // kind of OLE object.
    enum class Kind { DrawObj, Rect, Poly, OleObj, Text, DynField, GraficList, Bitmap };
    virtual bool IsKindOf(Kind kind) const { return kind == Kind::DrawObj; }

    void setView(DrawObjectView* view) { m_pView = view; }
    DrawObjectView* view() const { return m_pView; }
    int GetLineWidth() const { return m_LinePen.width.x(); }
    // Asks the view to repaint the object's area.
    void Invalidate();
    // The area to repaint for rect: what the object draws outside m_rcPos included.
    virtual QRect InflateInvalidRect(const QRect& rect) const { return rect; }

    // --- colours: an index sets the index and its colour
    virtual void SetFillColorIndex(int index, bool redraw);
    virtual void SetLineColorIndex(int index, bool redraw);
    void SetLineColor(std::uint32_t color, bool redraw);
    void SetFillColor(std::uint32_t color, bool redraw);

    // --- keys (key codes: 16 Shift, 17 Ctrl, 46 Delete)
    virtual int KeyDown(int key, int repeat, int flags);
    virtual int KeyUp(int key, int repeat, int flags);

    // --- geometry
    // 1.. the handle under the point when selected (a 5 x 5 area each), 0 elsewhere;
    // unselected, 1 inside the position (right and bottom edges excluded).
    virtual int HitTestPoint(int x, int y, bool selected);
    virtual bool IntersectsRect(const QRect& rect) const;
    // Moves or resizes; snapped while the view's tool moves (2) or sizes (3).
    virtual void SetPosition(const QRect& rect);
    // Moves one handle to the point, kept on the page.
    virtual void DragHandle(int handle, int x, int y);
    virtual int CountHandles() const { return 8; }
    virtual QPoint HandlePoint(int handle) const;
    virtual Qt::CursorShape HandleCursor(int handle) const;
    virtual QRect HandleRect(int handle) const;
    virtual void SnapPointToGrid(QPoint& point) const;
    virtual void SnapRectToGrid();
    // Base: normalises the position unless the object is a line; 0.
    virtual int TextMouseUp(int flags, int x, int y);

    // --- in-place text editing (the texts and fields answer; the base does nothing)
    // Mouse flags as the view passes them.
    static constexpr int MouseLeftButton = 0x0001;
    static constexpr int MouseShift = 0x0004;
    // 1 when the object took the click (the tool leaves it alone).
    virtual int TextMouseDown(int flags, int x, int y)
    {
        (void)flags, (void)x, (void)y;
        return 0;
    }
    virtual int TextMouseMove(int flags, QPoint point)
    {
        (void)flags, (void)point;
        return 0;
    }
    virtual int TextDblClk(int flags, int x, int y)
    {
        (void)flags, (void)x, (void)y;
        return 0;
    }
    // A typed character (8 Backspace, 13 Enter, 27 Escape, else inserted).
    virtual int KeyChar(int character, int repeat)
    {
        (void)character, (void)repeat;
        return 0;
    }
    virtual void SetCharSet(int index) { (void)index; }
    virtual void CopyText() {}
    virtual void CutText() {}
    virtual void PasteText() {}
    virtual void ClearTextSelection() {}
    virtual bool IsEmptyObject() const { return false; }

    // --- rows: 0 done, 1 none (nothing to store or read), negative record-layer codes
    // key > 0 the first object of the page key, -1 the next one.
    virtual int LoadFromDatabase(long key) { (void)key; return 1; }
    virtual int StoreToDatabase(long pageKey) { (void)pageKey; return 1; }
    virtual int DeleteFromDatabase() { return 1; }
    // The next store makes new rows (copies).
    virtual void ResetIds();
    // What a store changes of the object itself (its row ids and the uses it counts as
    // stored): the function returned puts them back, after a page store that rolled back.
    virtual std::function<void()> KeepStoreState();

    // --- painting
    virtual void Paint(QPainter& painter);
    // States 1 and 2: every handle as a 4 x 4 black block.
    virtual void PaintHandles(QPainter& painter, int state);

    // --- texts
    virtual void UpdateTypeText();
    // "%d, %d;  %d x %d;  " (lines: both points, left first) + the type text.
    QString StatusText() const;
    void ShowStatus() const;

    // --- the line and fill page's three values
    int fillChoice() const { return fillChoiceOf(m_bFill, m_FillBrush); }
    int lineWidthChoice() const { return m_bLine && m_LinePen.width.x() > 0 ? m_LinePen.width.x() : 1; }
    // OK of the line and fill page: fill choice, line style, line width (0: no outline).
    void ApplyLineFill(int fillChoice, int lineStyle, int lineWidth);
    // The line and fill page through the view; 0.
    virtual int EditProperties();

    bool isLine() const { return m_nShape == ShapeLine; }

    qint32 m_nColorId = 0;
    bool m_bLine = true;
    sLogPen m_LinePen;
    bool m_bFill = true;
    sLogBrush m_FillBrush;
    quint8 m_nFillColor = 15;
    quint8 m_nLineColor = 0;
    int m_nShape = ShapeRectangle;
    quint16 m_wKeyState = 0;
    qint32 m_nParentId = 0;
    qint32 m_nRecordId = 0;
    QPoint m_ptLastMouse;
    QRect m_rcPos;
    QString m_strTypeText;
    QString m_strToolTip;
    qint32 m_nCopySourcePage = 0;
    bool m_bEditMark = false;
    bool m_bEditMark2 = false;

protected:
    DrawObjectView* m_pView = nullptr;
};

// snap(v, g) = g * (v / g), truncating toward zero; a step below 1 leaves v.
int snapToStep(int value, int step);
// The rectangle of the two corners with left <= right and top <= bottom.
QRect normalisedRect(const QRect& r);
