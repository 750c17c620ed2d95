/*
 * Draws the current character twice, as an enlarged grid and as a small preview, and turns mouse
 * positions into cells for the editor model. The view keeps no editing state: presses, moves and
 * releases go to the model, and its changed signal brings about the repaint. Painting and hit
 * testing both take their scale from cellSize, computed anew from the widget and character size,
 * so they agree after a resize.
 */
#include "GlyphGridView.h"

#include "CPanelFont.h"
#include "GlyphEditorModel.h"
#include "LanguagePack.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr unsigned TextNoFont = 9155;
constexpr int StartCell = 30;
}  // namespace

GlyphGridView::GlyphGridView(GlyphEditorModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    // Each half has room for 8 columns of 4 pixels plus 40 preview cells, which makes 310 pixels
    // across; the height allows 16 rows of 4 pixels, 78 in total.
    setMinimumSize(2 * (GridLeft + 8 * 4) + 2 * 40 * PreviewScale, GridTop + 16 * 4 + 4);
    connect(model, &GlyphEditorModel::changed, this, qOverload<>(&QWidget::update));
}

int GlyphGridView::cellSize() const
{
    const GlyphGrid& grid = m_model->grid();
    // Shrink until the character fits the height and half the width; cells stay square.
    int cellHeight = StartCell;
    // With 16 rows in a view 400 pixels high, 387 are free, so the height shrinks from 30 to 24
    // (16 * 24 = 384). The smaller of the two results is used. The size never drops below 1, which
    // keeps the divisions in cellAt valid.
    while (cellHeight > 1 && grid.height() * cellHeight > height() - GridTop - 3)
        --cellHeight;
    int cellWidth = StartCell;
    while (cellWidth > 1 && grid.width() * cellWidth > width() / 2 - GridLeft)
        --cellWidth;
    return std::min(cellWidth, cellHeight);
}

QPoint GlyphGridView::cellAt(const QPoint& pos) const
{
    const int cell = cellSize();
    // Division truncates towards zero, so a point just left of the grid would land in column 0
    // without this test. There is no upper clamp: beyond the last column or row the index simply
    // goes on counting.
    const int column = pos.x() < GridLeft ? -1 : (pos.x() - GridLeft) / cell;
    const int row = pos.y() < GridTop ? -1 : (pos.y() - GridTop) / cell;
    return {column, row};
}

QPoint GlyphGridView::cellCenter(int column, int row) const
{
    const int cell = cellSize();
    // Half a cell is added so that cellAt maps the point back to the same cell: column 2 at size
    // 24 gives x = 63, and (63 - 3) / 24 is 2 again.
    return {GridLeft + column * cell + cell / 2, GridTop + row * cell + cell / 2};
}

void GlyphGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_model->font()) {
        painter.drawText(QPoint(10, 10 + fontMetrics().ascent()), loadText(TextNoFont));
        return;
    }
    const GlyphGrid& grid = m_model->grid();
    const int cell = cellSize();
    const int gridWidth = grid.width() * cell;
    const int gridHeight = grid.height() * cell;
    const int preview = previewLeft();
    const QColor face = palette().color(QPalette::Button);
    // One pixel more than the grid, because drawRect with a one-pixel pen covers width + 1 pixels.
    painter.fillRect(GridLeft, GridTop, gridWidth + 1, gridHeight + 1, Qt::white);
    // The background is sized for 40 by 40 cells whatever the character's size; the frame drawn
    // later fits the actual character.
    painter.fillRect(preview, GridTop, 40 * PreviewScale + 4, 40 * PreviewScale + 4, face);

    painter.setPen(Qt::black);
    painter.drawRect(GridLeft, GridTop, gridWidth, gridHeight);
    painter.drawRect(preview, GridTop, grid.width() * PreviewScale + 3, grid.height() * PreviewScale + 3);
    painter.setPen(QColor(100, 100, 100));
    for (int c = 1; c < grid.width(); ++c)
        painter.drawLine(GridLeft + c * cell, GridTop, GridLeft + c * cell, GridTop + gridHeight);
    for (int r = 1; r < grid.height(); ++r)
        painter.drawLine(GridLeft, GridTop + r * cell, GridLeft + gridWidth, GridTop + r * cell);

    for (int c = 0; c < grid.width(); ++c) {
        for (int r = 0; r < grid.height(); ++r) {
            if (!grid.cell(c, r))
                continue;
            // Starting one pixel in and filling cell - 1 pixels keeps the grid lines visible
            // between set cells.
            painter.fillRect(GridLeft + c * cell + 1, GridTop + r * cell + 1, cell - 1, cell - 1, Qt::black);
            painter.fillRect(preview + 2 + c * PreviewScale, GridTop + 2 + r * PreviewScale, PreviewScale,
                             PreviewScale, Qt::black);
        }
    }

    // The base line, below row height - offset - 1, when it lies inside the line.
    const int offset = m_model->baseLineOffset();
    // With height 16 and offset 3 the line runs between rows 12 and 13, at y = GridTop + 13 *
    // cell.
    if (offset > 0 && offset < m_model->font()->lineDistance() && offset <= grid.height()) {
        painter.setPen(Qt::red);
        const int y = GridTop + (grid.height() - offset) * cell;
        painter.drawLine(GridLeft, y, GridLeft + gridWidth, y);
        const int previewY = GridTop + 2 + (grid.height() - offset) * PreviewScale;
        painter.drawLine(preview + 1, previewY, preview + 3 + grid.width() * PreviewScale, previewY);
    }

    // The last column and row belong to the block, hence the + 1: columns 2 to 4 are three cells
    // wide.
    auto frame = [&](const GlyphBlock& block, const QColor& colour) {
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(GridLeft + block.firstColumn * cell, GridTop + block.firstRow * cell,
                         (block.lastColumn - block.firstColumn + 1) * cell,
                         (block.lastRow - block.firstRow + 1) * cell);
    };
    // While a rubber band is being drawn it replaces the selection frame.
    if (m_model->hasRubberBand())
        frame(m_model->rubberBand(), Qt::blue);
    else if (m_model->hasSelection())
        frame(m_model->selection(), Qt::darkGreen);
}

void GlyphGridView::mousePressEvent(QMouseEvent* event)
{
    if (!m_model->font()) {
        // The page watches presses without a font for its hidden gesture.
        event->ignore();
        return;
    }
    const QPoint cell = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_model->leftPress(cell.x(), cell.y());
    else if (event->button() == Qt::RightButton)
        m_model->rightPress(cell.x(), cell.y());
}

void GlyphGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    // A move event carries no single button, so the held buttons are tested, and with both held
    // the model hears of both.
    if (event->buttons() & Qt::LeftButton)
        m_model->leftMove(cell.x(), cell.y());
    if (event->buttons() & Qt::RightButton)
        m_model->rightMove(cell.x(), cell.y());
}

void GlyphGridView::mouseReleaseEvent(QMouseEvent* event)
{
    // No cell is passed on release; the model has to rely on what the press and moves told it.
    if (event->button() == Qt::LeftButton)
        m_model->leftRelease();
    else if (event->button() == Qt::RightButton)
        m_model->rightRelease();
}
