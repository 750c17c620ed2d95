#pragma once
// Draws list cells the way the report lists of the program do: the text fitted into its
// column with "...", a shortened text left-aligned, and nothing at all in a column of
// minWidth pixels or less (the object list leaves columns of 12 pixels or less empty).
#include <QStyledItemDelegate>

class FittedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FittedTextDelegate(int minWidth, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_minWidth;
};
