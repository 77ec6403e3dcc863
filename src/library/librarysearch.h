#pragma once

#include <QList>
#include <QString>

class QTextEdit;
class QTreeWidget;

namespace tav {

// One step of the find dialog over the sentence library or an example viewer. There is no
// wrap-around: a step that runs off the end reports a miss.
namespace LibrarySearch {

enum class Outcome
{
    Nothing, // nothing to search
    Found,
    Missed
};

// Searches the top-level sentences of a tree from the selected one, exact and case-sensitive.
// tag is the find dialog's: 0 makes this the first search since the dialog was shown, which
// examines the selected node itself; later searches start next to it.
Outcome InTree(QTreeWidget *tree, const QString &text, bool down, int &tag);

// As InTree on trees[*current]; past its last (or first) match the search goes on through the
// following (or preceding) trees in turn, each from its first (or last) sentence, and stops at
// the end of the list. On a find, *current is the tree that holds it.
Outcome InTrees(const QList<QTreeWidget *> &trees, int *current, const QString &text, bool down,
                int &tag);

// Searches a viewer from its selection, ignoring case; the match is selected and focused.
Outcome InViewer(QTextEdit *viewer, const QString &text, bool down);

// The message of a miss. Only a downward search in a viewer closes with the Chinese quote.
QString NotFoundMessage(const QString &text, bool viewerDown);

} // namespace LibrarySearch

} // namespace tav
