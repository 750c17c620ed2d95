#pragma once
// A static text of a page (shape 4): one line in one of the four character sets of the
// page's language, one cell per character, sized by its text. It is edited in place with
// caret, selection, keys, mouse and the clipboard, and kept per language as a VSTAPAG row
// under the page's text key, its colours in a VCOLOR set of state 128.
#include "CDrawRect.h"

class CCharSet;

class CDrawText : public CDrawRect {
public:
    CDrawText();
    // The whole text starts selected, so the first typed character replaces it.
    CDrawText(const QRect& position, const QString& text);

    bool IsKindOf(Kind kind) const override { return kind == Kind::Text || CDrawRect::IsKindOf(kind); }

    // --- own operations
    // Extends the selection before the caret moves to position; -1 selects everything.
    void ExtendSelection(int position);
    // -1 when not editing; else deletes the selection (or, unless keepChar, the character
    // right of the caret), re-measures and returns the caret.
    int DeleteSelection(bool keepChar);
    // Right and bottom from the text; with repaint also snapped, modified and repainted.
    void Remeasure(bool repaint);
    int CaretLeft() const { return std::max(0, m_nCaret - 1); }
    int CaretRight() const { return std::min(int(m_strText.size()), m_nCaret + 1); }
    // The character position under a page x (a click counts from 3 units before each
    // character boundary).
    int CharPosition(int x) const;
    // Width of the first count characters (-1: all) in the text's character set.
    int TextWidth(int count = -1) const;
    CCharSet* charSetObject() const;

    // --- replaced operations
    void SetCharSet(int index) override;
    void CopyText() override;
    void CutText() override;
    void PasteText() override;
    int TextMouseDown(int flags, int x, int y) override;
    int TextMouseUp(int flags, int x, int y) override;
    int TextMouseMove(int flags, QPoint point) override;
    int TextDblClk(int flags, int x, int y) override;
    int KeyChar(int character, int repeat) override;
    int KeyDown(int key, int repeat, int flags) override;
    void ClearTextSelection() override;
    bool IsEmptyObject() const override { return m_strText.isEmpty(); }

    // A text has no handles to grab: it is selected through IntersectsRect.
    int HitTestPoint(int, int, bool) override { return 0; }
    bool IntersectsRect(const QRect& rect) const override;
    // The base's, without the minimum size of shapes.
    void SetPosition(const QRect& rect) override;
    QRect HandleRect(int handle) const override;
    void SnapPointToGrid(QPoint& point) const override;
    // Always onto the text grid, whatever the snapping switch.
    void SnapRectToGrid() override;
    void Paint(QPainter& painter) override;
    void PaintHandles(QPainter& painter, int state) override;
    void UpdateTypeText() override;
    // No dialog for texts.
    int EditProperties() override { return 0; }

    int LoadFromDatabase(long key) override;
    int StoreToDatabase(long pageKey) override;
    int DeleteFromDatabase() override;
    void ResetIds() override;
    std::function<void()> KeepStoreState() override;

    quint8 m_nCharSet = 0;
    bool m_bEditing = false;
    int m_nCaret = 0;
    int m_nAnchor = -1;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    QString m_strText;
    svSTAPAG m_recText;

protected:
    bool hasSelection() const { return m_nSelStart < m_nSelEnd; }
    void startEditing();
    // Inserts at the caret; the caret moves past the text when moveCaret.
    void insertText(const QString& text, bool moveCaret);
    // Field kinds that share the outside handle rectangles and the enlarged hit area.
    bool usesOutsideHandles() const;
};
