#pragma once
// What the character editor page edits, without its widgets: the open font's current
// character as a pixel grid, the strokes and block moves of the mouse, the one-level
// undo and the modified flag. The character operations work on it too.
#include "CPanelFont.h"
#include "GlyphGrid.h"

#include <QObject>
#include <QString>

struct GlyphSnapshot {
    sPanelFontChar entry;
    GlyphGrid grid;
    int code = 65;
    std::int32_t lineDistance = 0;
    std::int32_t subLength = 0;
    QByteArray headerComment;
};

class GlyphEditorModel : public QObject {
    Q_OBJECT
public:
    static constexpr int FirstCode = CPanelFont::FirstCode;
    static constexpr int LastCode = CPanelFont::LastCode;

    explicit GlyphEditorModel(QObject* parent = nullptr);

    // The open font (not owned); null while none is open.
    CPanelFont* font() const { return m_font; }
    void setFont(CPanelFont* font);

    int currentCode() const { return m_code; }
    sPanelFontChar currentChar() const;
    const GlyphGrid& grid() const { return m_grid; }
    GlyphGrid& grid() { return m_grid; }
    int baseLineOffset() const { return m_baseLineOffset; }
    void setBaseLineOffset(int offset) { m_baseLineOffset = offset; }
    // SUBLENGTH + VERPIXEL - LINEDISTANCE of the current character.
    void recalcBaseLineOffset();

    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // Every change on the page: modified, and the display font is stale.
    void markModified();

    // The current character's cells from its BITMAP; clears selection and stroke.
    void DecodeGlyph();
    // The grid encoded with the current character's numbers, stored as its BITMAP.
    void storeGlyph();

    void takeSnapshot();
    bool canUndo() const { return m_canUndo; }
    void undo();

    // Makes code (32..255) the current character: decoded, reported, repainted.
    void selectCode(int code);
    // The sheet's request to show a character; below 32 a font was just opened.
    void showCharacter(int code);
    // Makes code current and decodes it without telling anyone (operations on all
    // characters walk the font this way and select the current code again at the end).
    void loadCode(int code);
    // Raises the font's LINEDISTANCE to rows when that is larger and reports it.
    void raiseLineDistance(int rows);

    // Mouse on grid cells (column and row may lie outside the character).
    void leftPress(int column, int row);
    void leftMove(int column, int row);
    void leftRelease();
    void rightPress(int column, int row);
    void rightMove(int column, int row);
    void rightRelease();
    bool isDrawing() const { return m_drawing; }
    bool hasRubberBand() const { return m_rubberBand; }
    GlyphBlock rubberBand() const;
    bool hasSelection() const { return m_hasSelection; }
    const GlyphBlock& selection() const { return m_selection; }

    // The properties dialog's OK: takes a snapshot, re-lays the BITMAP when HORBYTES
    // changed, stores the numbers and the comment.
    void applyProperties(int horPixel, int horBytes, int verPixel, const QString& comment);

    // " - code, WxH, comment", appended to the sheet's caption.
    QString captionSuffix() const;

signals:
    void changed();
    void codeChanged(int code);
    void modifiedChanged(bool modified);
    void fontStale();
    void undoAvailable(bool available);
    void fontOpened(bool open);
    void lineDistanceChanged(int lineDistance);

private:
    bool onCharacter(int column, int row) const { return m_font && m_grid.contains(column, row); }

    CPanelFont* m_font = nullptr;
    GlyphGrid m_grid;
    int m_code = 65;
    int m_baseLineOffset = 4;
    bool m_modified = false;

    bool m_drawing = false;
    bool m_storeOnRelease = false;
    int m_lastColumn = -1;
    int m_lastRow = -1;

    bool m_rubberBand = false;
    int m_anchorColumn = 0;
    int m_anchorRow = 0;
    int m_bandColumn = 0;
    int m_bandRow = 0;
    bool m_hasSelection = false;
    bool m_selectionErased = false;
    GlyphBlock m_selection;

    GlyphSnapshot m_snapshot;
    bool m_canUndo = false;
};
