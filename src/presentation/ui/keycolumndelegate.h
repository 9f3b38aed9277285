#pragma once
// A list row drawn as two columns: the item's text, then its parameter key (KeyRole) in the
// second column, the keys of every row starting at one edge. The text is shortened with "…"
// when the row is narrower than both; the key keeps its room up to half the row.
#include <QStyledItemDelegate>

namespace krv {

class KeyColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Width of the key column for the rows of the index's model.
    int keyColumnWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};

} // namespace krv
