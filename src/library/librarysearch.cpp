/*
 * Runs single find steps over sentence trees and text viewers for the find dialog. InTree searches
 * one tree from its current node and records where it began in the caller's tag. InTrees falls
 * back from InTree to a plain scan of the neighbouring trees, and each match is made current and
 * scrolled into view.
 */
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
    // With no selected node the search begins at the first node, which also becomes current.
    if (!selected || !selected->isSelected()) {
        selected = tree->topLevelItem(0);
        tree->setCurrentItem(selected);
    }
    int start = tree->indexOfTopLevelItem(selected);
    // Example: node 3 selected and tag 0 give start 3 and tag 5; the next downward step starts at
    // 4 and sets tag 6. A later upward step from node 0 starts at -1 with tag 1, and the loop
    // finds nothing.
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

Outcome InTrees(const QList<QTreeWidget *> &trees, int *current, const QString &text, bool down,
                int &tag)
{
    if (*current < 0 || *current >= trees.size())
        return Outcome::Nothing;
    Outcome outcome = InTree(trees.at(*current), text, down, tag);
    if (outcome == Outcome::Found)
        return outcome;
    const int step = down ? 1 : -1;
    for (int t = *current + step; t >= 0 && t < trees.size(); t += step) {
        QTreeWidget *tree = trees.at(t);
        const int count = tree->topLevelItemCount();
        for (int index = down ? 0 : count - 1; index >= 0 && index < count; index += step) {
            QTreeWidgetItem *node = tree->topLevelItem(index);
            if (node->text(0).contains(text, Qt::CaseSensitive)) {
                tree->setCurrentItem(node);
                tree->scrollToItem(node);
                *current = t;
                tag = index + 2;
                return Outcome::Found;
            }
        }
        // An empty tree leaves the outcome unchanged, so if the current tree and every tree passed
        // are empty the result stays Nothing.
        if (count > 0)
            outcome = Outcome::Missed;
    }
    return outcome;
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
