/*
 * Paints a cell in two passes: the style draws everything except the text, then the text, cut to
 * the column by FitText, is drawn on top in the option's font and palette colour. Column 0 has
 * narrower margins than the others and is left-aligned.
 */
#include "FittedTextDelegate.h"

#include "FittedText.h"

#include <QApplication>
#include <QPainter>

namespace {

// Margins of the first column and of the others, with the allowance of the fitting.
constexpr int kLabelPadding = 2;
// Each allowance is twice its padding, since the drawing area loses the padding on both sides: 2 *
// 2 = 4 here, 2 * 6 = 12 for the other columns. Change both together.
constexpr int kLabelAllowance = 4;
constexpr int kCellPadding = 6;
constexpr int kCellAllowance = 12;

}  // namespace

FittedTextDelegate::FittedTextDelegate(int minWidth, QObject* parent) : QStyledItemDelegate(parent), m_minWidth(minWidth)
{
}

void FittedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // With the text emptied the style still paints background and selection, but does not draw a
    // second text under the fitted one.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (opt.rect.width() <= m_minWidth || text.isEmpty())
        return;

    const bool label = index.column() == 0;
    const int padding = label ? kLabelPadding : kCellPadding;
    const FittedText fitted = FitText(text, opt.rect.width(), label ? kLabelAllowance : kCellAllowance, opt.fontMetrics);
    Qt::Alignment alignment = opt.displayAlignment & Qt::AlignHorizontal_Mask;
    if (fitted.shortened || label)
        alignment = Qt::AlignLeft;
    const QRect area = opt.rect.adjusted(padding, 0, -padding, 0);
    const QPalette::ColorRole role =
        opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setPen(opt.palette.color(role));
    painter->setFont(opt.font);
    painter->drawText(area, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), fitted.text);
    painter->restore();
}
