#include "librarysearch.h"

#include "richtexthelpers.h"

#include <QTextEdit>
#include <QTreeWidget>

namespace tav::LibrarySearch {

Outcome InTree(QTreeWidget *tree, const QString &text, bool down, int &tag)
{
    const int count = tree->topLevelItemCount();
    if (count == 0) {
        return Outcome::Nothing;
    }
    QTreeWidgetItem *selected = tree->currentItem();
    if (!selected || !selected->isSelected()) {
        selected = tree->topLevelItem(0);
        tree->setCurrentItem(selected);
    }
    int start = tree->indexOfTopLevelItem(selected);
    if (tag != 0) {
        start += down ? 1 : -1;
    }
    // Never 0 once a search was made, even one starting above the first node.
    tag = start + 2;

    const int step = down ? 1 : -1;
    for (int index = start; index >= 0 && index < count; index += step) {
        QTreeWidgetItem *node = tree->topLevelItem(index);
        if (node->text(0).contains(text, Qt::CaseSensitive)) {
            tree->setCurrentItem(node);
            tree->scrollToItem(node);
            return Outcome::Found;
        }
    }
    return Outcome::Missed;
}

Outcome InViewer(QTextEdit *viewer, const QString &text, bool down)
{
    return FindTextInEditor(viewer, text, down) ? Outcome::Found : Outcome::Missed;
}

QString NotFoundMessage(const QString &text, bool viewerDown)
{
    return QStringLiteral("找不到“") + text +
           (viewerDown ? QStringLiteral("”") : QStringLiteral("\""));
}

} // namespace tav::LibrarySearch
