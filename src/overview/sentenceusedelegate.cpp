/*
 * Paints tree items with their use count in a narrower strip at the right, and reports sizes to
 * match. CountWidth fixes the strip from the count's text in a smaller font. Both paint and
 * sizeHint fall back to the plain item when there is no count or the cell is not wider than twice
 * the strip, so what is measured and what is drawn agree.
 */
#include "sentenceusedelegate.h"

#include <QPainter>

namespace tav {

namespace {

QFont CountFont(const QFont &base)
{
    QFont font = base;
    // A font sized in pixels reports no point size and keeps its size; others shrink to 85%, never
    // below 6 points: 10 pt becomes 8.5 pt, 6 pt stays 6.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qMax(6.0, font.pointSizeF() * 0.85));
    return font;
}

int UseCount(const QModelIndex &index)
{
    return index.data(SentenceUseDelegate::kUseCountRole).toInt();
}

} // namespace

QString SentenceUseDelegate::CountText(int count)
{
    return QStringLiteral("%1人").arg(count);
}

int SentenceUseDelegate::CountWidth(const QStyleOptionViewItem &option, int count)
{
    if (count <= 0)
        return 0;
    // Eight pixels of padding around the text; paint ends the text 4 pixels inside the strip's
    // right edge.
    return QFontMetrics(CountFont(option.font)).horizontalAdvance(CountText(count)) + 8;
}

void SentenceUseDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const int count = UseCount(index);
    const int width = CountWidth(option, count);
    if (width == 0 || option.rect.width() <= 2 * width) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text = option;
    text.rect.setRight(option.rect.right() - width);
    QStyledItemDelegate::paint(painter, text, index);

    const QRect strip(text.rect.right() + 1, option.rect.top(), width, option.rect.height());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected)
        painter->fillRect(strip, option.palette.brush(QPalette::Highlight));
    painter->setFont(CountFont(option.font));
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::Disabled, QPalette::Text));
    painter->drawText(strip.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                      CountText(count));
    painter->restore();
}

QSize SentenceUseDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const int width = CountWidth(option, UseCount(index));
    if (width == 0 || option.rect.width() <= 2 * width)
        return QStyledItemDelegate::sizeHint(option, index);
    // Wrapped sentences wrap in the narrower room left beside the count.
    QStyleOptionViewItem text = option;
    text.rect.setRight(option.rect.right() - width);
    QSize size = QStyledItemDelegate::sizeHint(text, index);
    size.rwidth() += width;
    return size;
}

} // namespace tav
