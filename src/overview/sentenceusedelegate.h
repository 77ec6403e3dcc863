#pragma once

#include <QStyledItemDelegate>

namespace tav {

// Draws a sentence node as usual, with in how many comments of the class it already stands
// in small grey type at the right edge. The node's text stays the sentence alone, so what a
// click inserts and what a search finds do not change.
class SentenceUseDelegate : public QStyledItemDelegate
{
public:
    // The number of comments, an int in the node's data; none or 0 draws nothing.
    static constexpr int kUseCountRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QString CountText(int count);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static int CountWidth(const QStyleOptionViewItem &option, int count);
};

} // namespace tav
