#pragma once

#include <QtGlobal>

class QTextEdit;

namespace tav {

class Query;

// Fills the editor with the example comments of one level (0 good, 1 average, 2 weak) from the
// library: for each, a line with its running number and "、   ", then its text.
void LoadExamplesIntoEditor(Query &query, QTextEdit *editor, quint8 level);

} // namespace tav

class QWidget;

namespace tav {

// The example viewers refuse keyboard copying: the Ctrl key alone, or any key with Ctrl held,
// is swallowed and the clipboard emptied.
void InstallCopyBlocker(QWidget *viewer);

} // namespace tav
