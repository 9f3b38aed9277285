/*
 * Paints list rows as the item's text on the left and its key on the right, using the style only
 * for background, selection and focus. The key column is as wide as the widest key among the
 * index's sibling rows in the same column, so the keys line up, and paint caps it at half the text
 * area. sizeHint widens the base hint by the row's own key and the gap.
 */
#include "presentation/ui/keycolumndelegate.h"

#include <QApplication>
#include <QPainter>

namespace krv {

namespace {

constexpr int kGap = 16; // between the text and the key column, in font-independent pixels

} // namespace

// Scans every sibling row on each call, so the cost grows with the row count; rows without a key
// add nothing and an empty model gives 0.
int KeyColumnDelegate::keyColumnWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    int width = 0;
    for (int row = 0; row < model->rowCount(index.parent()); ++row)
        width = std::max(width, option.fontMetrics.horizontalAdvance(
                                    model->index(row, index.column(), index.parent()).data(KeyRole).toString()));
    return width;
}

void KeyColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString key = index.data(KeyRole).toString();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Cleared so the style draws no text of its own; both texts are drawn below.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // background, selection, focus

    // Insets the text area by 2 pixels on each side.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    // Example: text area 300 wide, widest key 180 → keyWidth 150, and a longer key is shortened in
    // the middle to fit.
    const int keyWidth = key.isEmpty() ? 0 : std::min(keyColumnWidth(opt, index), area.width() / 2);
    // The key column ends at the area's right edge; the +1 is there because QRect::right() is the
    // last pixel inside.
    const QRect keyRect(area.right() - keyWidth + 1, area.top(), keyWidth, area.height());
    // The text gets what is left, minus the gap only when a key is drawn, and never a negative
    // width.
    const QRect textRect(area.left(), area.top(), std::max(0, area.width() - keyWidth - (keyWidth ? kGap : 0)),
                         area.height());
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    if (keyWidth > 0) {
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(keyRect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(key, Qt::ElideMiddle, keyRect.width()));
    }
    painter->restore();
}

// Uses this row's key, not the column width shared by the rows.
QSize KeyColumnDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString key = index.data(KeyRole).toString();
    if (!key.isEmpty())
        size.rwidth() += kGap + option.fontMetrics.horizontalAdvance(key);
    return size;
}

} // namespace krv
