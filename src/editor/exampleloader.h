#pragma once

#include <QString>
#include <QtGlobal>

namespace tav {

class Query;

// The example comments of one level (0 good, 1 average, 2 weak) from the library, as a viewer
// shows them: for each, a line with its running number and "、   ", then its text.
QString ReadExampleText(Query &query, quint8 level);

} // namespace tav

class QWidget;

namespace tav {

// The example viewers refuse keyboard copying: the Ctrl key alone, or any key with Ctrl held,
// is swallowed and the clipboard emptied.
void InstallCopyBlocker(QWidget *viewer);

} // namespace tav
