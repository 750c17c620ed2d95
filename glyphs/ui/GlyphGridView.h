#pragma once
// The enlarged pixel grid of the current character with its base line, and a small
// preview beside it. Mouse presses and moves go to the editor model as cells.
#include <QWidget>

class GlyphEditorModel;

class GlyphGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int GridTop = 10;
    static constexpr int GridLeft = 3;
    static constexpr int PreviewScale = 3;

    GlyphGridView(GlyphEditorModel* model, QWidget* parent = nullptr);

    // Cell size in screen pixels, square, as the last layout found it.
    int cellSize() const;
    // The cell under a point of the view; outside the grid gives -1 for that axis.
    QPoint cellAt(const QPoint& pos) const;
    // The top left of a cell, for tests that click on it.
    QPoint cellCenter(int column, int row) const;
    int previewLeft() const { return width() / 2 + 20; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GlyphEditorModel* m_model;
};
