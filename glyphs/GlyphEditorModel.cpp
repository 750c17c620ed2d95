/*
 * Edits one character of an open font by way of a pixel grid. DecodeGlyph fills the grid from the
 * font, mouse strokes and block moves change the grid alone, and leftRelease has storeGlyph write
 * it back. leftPress and applyProperties call takeSnapshot before they change anything, because
 * undo restores from that single snapshot. Signals report the results, so a view needs to repaint
 * only on changed.
 */
#include "GlyphEditorModel.h"

#include <algorithm>
#include <climits>

GlyphEditorModel::GlyphEditorModel(QObject* parent) : QObject(parent) {}

// Undo is dropped because the snapshot was taken from the font open before. The grid keeps its old
// cells until a code is selected or decoded.
void GlyphEditorModel::setFont(CPanelFont* font)
{
    m_font = font;
    m_canUndo = false;
    emit undoAvailable(false);
}

sPanelFontChar GlyphEditorModel::currentChar() const
{
    // Without a font a default entry is returned, so captionSuffix and similar callers need no
    // check of their own.
    return m_font ? m_font->GetPanelFontChar(m_code) : sPanelFontChar();
}

void GlyphEditorModel::recalcBaseLineOffset()
{
    // Without a font the offset keeps its last value. With subLength 4, verPixel 16 and
    // lineDistance 16 it becomes 4.
    if (!m_font)
        return;
    // A damaged font can carry any 32-bit metrics: the sum must not overflow.
    const qint64 offset = qint64(m_font->subLength()) + currentChar().verPixel - qint64(m_font->lineDistance());
    m_baseLineOffset = int(std::clamp<qint64>(offset, INT_MIN, INT_MAX));
}

void GlyphEditorModel::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void GlyphEditorModel::markModified()
{
    // modifiedChanged goes out only when the flag flips, but fontStale follows on each call, since
    // a second edit makes the display font stale again.
    setModified(true);
    emit fontStale();
}

void GlyphEditorModel::DecodeGlyph()
{
    const sPanelFontChar entry = currentChar();
    if (m_font)
        m_grid.DecodeGlyph(entry.bitmap, entry.horPixel, entry.horBytes, entry.verPixel);
    else
        m_grid.reset(8, 16);
    recalcBaseLineOffset();
    m_hasSelection = false;
    m_selectionErased = false;
    m_rubberBand = false;
    m_lastColumn = m_lastRow = -1;
}

void GlyphEditorModel::storeGlyph()
{
    if (!m_font)
        return;
    // The grid knows its total width but not how it is divided, so the entry supplies that: 16
    // columns may be 2 bytes of 8 pixels.
    const sPanelFontChar entry = currentChar();
    m_font->SetPanelFontBitmap(m_code, m_grid.EncodeGlyph(entry.horPixel, entry.horBytes));
}

void GlyphEditorModel::takeSnapshot()
{
    if (!m_font)
        return;
    // Overwrites the snapshot before it, which is why undo has one level. Values of the whole font
    // are kept too, as an operation may change them along with the character.
    m_snapshot.entry = currentChar();
    m_snapshot.grid = m_grid;
    m_snapshot.code = m_code;
    m_snapshot.lineDistance = m_font->lineDistance();
    m_snapshot.subLength = m_font->subLength();
    m_snapshot.headerComment = m_font->headerComment();
    m_canUndo = true;
    emit undoAvailable(true);
}

void GlyphEditorModel::undo()
{
    if (!m_font || !m_canUndo)
        return;
    // The code comes first: another character may be current by now, and the setters and
    // DecodeGlyph below work on m_code.
    m_code = m_snapshot.code;
    m_grid = m_snapshot.grid;
    m_font->setLineDistance(m_snapshot.lineDistance);
    m_font->setSubLength(m_snapshot.subLength);
    m_font->setHeaderCommentBytes(m_snapshot.headerComment);
    const sPanelFontChar& entry = m_snapshot.entry;
    m_font->SetPanelFontBitmap(m_code, entry.bitmap);
    // The comment too: undo takes back a properties change as a whole.
    m_font->SetPanelFontCommentBytes(m_code, entry.comment);
    m_font->SetPanelFontMetrics(m_code, QString(), entry.horPixel, entry.horBytes, entry.verPixel, entry.bitmap);
    // Runs after the font is restored, because it reads the bitmap and numbers back from there and
    // recalculates the base line offset.
    DecodeGlyph();
    m_canUndo = false;
    emit undoAvailable(false);
    emit lineDistanceChanged(m_font->lineDistance());
    emit codeChanged(m_code);
    // Undo counts as a change itself; the modified flag does not return to its state before the
    // edit.
    markModified();
    emit changed();
}

void GlyphEditorModel::selectCode(int code)
{
    m_code = std::clamp(code, int(FirstCode), int(LastCode));
    DecodeGlyph();
    emit codeChanged(m_code);
    emit changed();
}

void GlyphEditorModel::showCharacter(int code)
{
    // A code below 32, such as 0, announces a freshly opened font: undo is withdrawn, fontOpened
    // is sent and character 65 is shown.
    if (code < FirstCode) {
        m_canUndo = false;
        emit undoAvailable(false);
        emit fontOpened(m_font != nullptr);
        code = 65;
    }
    selectCode(code);
}

void GlyphEditorModel::loadCode(int code)
{
    m_code = std::clamp(code, int(FirstCode), int(LastCode));
    DecodeGlyph();
}

void GlyphEditorModel::raiseLineDistance(int rows)
{
    if (!m_font || m_font->lineDistance() >= rows)
        return;
    m_font->setLineDistance(rows);
    emit lineDistanceChanged(rows);
}

void GlyphEditorModel::leftPress(int column, int row)
{
    if (!onCharacter(column, row))
        return;
    // With a selection the press does not draw but drops the block with its top left corner on the
    // pressed cell. m_storeOnRelease makes leftRelease store the result although no stroke is
    // running.
    if (m_hasSelection) {
        takeSnapshot();
        m_grid.moveBlock(m_selection, column, row);
        m_hasSelection = false;
        m_storeOnRelease = true;
        markModified();
        emit changed();
        return;
    }
    // Taken before the first toggle and not again in leftMove, so undo takes back the whole stroke
    // from press to release.
    takeSnapshot();
    m_drawing = true;
    m_grid.toggle(column, row);
    m_lastColumn = column;
    m_lastRow = row;
    markModified();
    emit changed();
}

void GlyphEditorModel::leftMove(int column, int row)
{
    if (!m_drawing)
        return;
    if (!onCharacter(column, row)) {
        // Leaving the character ends the stay in the last cell.
        m_lastColumn = m_lastRow = -1;
        return;
    }
    // Several mouse moves can arrive within one cell; without this test each would toggle the
    // pixel again.
    if (column == m_lastColumn && row == m_lastRow)
        return;
    m_grid.toggle(column, row);
    m_lastColumn = column;
    m_lastRow = row;
    emit changed();
}

void GlyphEditorModel::leftRelease()
{
    // m_drawing survives leaving the character, so a stroke released outside it is still stored.
    if (!m_drawing && !m_storeOnRelease)
        return;
    m_drawing = false;
    m_storeOnRelease = false;
    storeGlyph();
}

void GlyphEditorModel::rightPress(int column, int row)
{
    // Tested before the position, so a right press anywhere, even outside the character, discards
    // the selection. It goes away in rightRelease; until then it is just marked.
    if (m_hasSelection) {
        m_selectionErased = true;
        emit changed();
        return;
    }
    if (!onCharacter(column, row))
        return;
    m_rubberBand = true;
    m_anchorColumn = m_bandColumn = column;
    m_anchorRow = m_bandRow = row;
    emit changed();
}

void GlyphEditorModel::rightMove(int column, int row)
{
    if (!m_rubberBand)
        return;
    // The band follows the mouse along the edge when it leaves the character. The inner max keeps
    // the upper bound at 0 or more for an empty grid, as std::clamp needs ordered bounds.
    column = std::clamp(column, 0, std::max(0, m_grid.width() - 1));
    row = std::clamp(row, 0, std::max(0, m_grid.height() - 1));
    if (column == m_bandColumn && row == m_bandRow)
        return;
    m_bandColumn = column;
    m_bandRow = row;
    emit changed();
}

// Puts the corners in order, so dragging up or left works: anchor (5, 7) and band (2, 3) give
// columns 2 to 5 and rows 3 to 7.
GlyphBlock GlyphEditorModel::rubberBand() const
{
    GlyphBlock band;
    band.firstColumn = std::min(m_anchorColumn, m_bandColumn);
    band.lastColumn = std::max(m_anchorColumn, m_bandColumn);
    band.firstRow = std::min(m_anchorRow, m_bandRow);
    band.lastRow = std::max(m_anchorRow, m_bandRow);
    return band;
}

void GlyphEditorModel::rightRelease()
{
    if (m_selectionErased) {
        m_selectionErased = false;
        m_hasSelection = false;
        emit changed();
        return;
    }
    if (!m_rubberBand)
        return;
    m_rubberBand = false;
    const GlyphBlock band = rubberBand();
    // A selection needs at least two columns and two rows; a plain click or a drag along one line
    // selects nothing.
    if (band.lastColumn > band.firstColumn && band.lastRow > band.firstRow) {
        m_selection = band;
        m_selection.lastColumn = std::min(m_selection.lastColumn, m_grid.width() - 1);
        m_selection.lastRow = std::min(m_selection.lastRow, m_grid.height() - 1);
        m_hasSelection = true;
    }
    emit changed();
}

void GlyphEditorModel::applyProperties(int horPixel, int horBytes, int verPixel, const QString& comment)
{
    if (!m_font)
        return;
    takeSnapshot();
    const sPanelFontChar entry = currentChar();
    if (horBytes != entry.horBytes) {
        // The grid was decoded with the old numbers, so it must be encoded with them before the
        // rows are laid out anew.
        const QByteArray old = m_grid.EncodeGlyph(entry.horPixel, entry.horBytes);
        m_font->SetPanelFontBitmap(m_code, ChangeRowBytes(old, entry.horBytes, horBytes, entry.verPixel));
    }
    // Read again, since entry was fetched before the bitmap may have been replaced above.
    const QByteArray bitmap = m_font->GetPanelFontChar(m_code).bitmap;
    m_font->SetPanelFontMetrics(m_code, comment, horPixel, horBytes, verPixel, bitmap);
    m_font->SetPanelFontComment(m_code, comment);
    DecodeGlyph();
    markModified();
    emit changed();
}

QString GlyphEditorModel::captionSuffix() const
{
    // Width and height come from the grid, already cut to its size. The comment is inserted last
    // because a later arg call would also replace a "%1" inside it.
    const sPanelFontChar entry = currentChar();
    return QStringLiteral(" - %1, %2x%3, %4")
        .arg(m_code)
        .arg(m_grid.width())
        .arg(m_grid.height())
        .arg(entry.commentText());
}
