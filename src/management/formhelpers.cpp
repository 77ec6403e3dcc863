#include "formhelpers.h"

#include "clock.h"

#include <QPalette>
#include <QTreeWidget>
#include <QWidget>

namespace tav {

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.mid(begin, end - begin);
}

int CurrentYear()
{
    return Clock::now().date().year();
}

void KeepSelectionVisible(QTreeWidget *tree)
{
    QPalette palette = tree->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    tree->setPalette(palette);
}

} // namespace tav
