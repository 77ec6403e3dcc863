#pragma once

#include <QIcon>
#include <initializer_list>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

// The list images of both maintenance windows: 0 praise or 优生, 1 neutral or 中等生,
// 2 criticism or 后进生, 3 the node being edited.
QIcon LibraryImage(int index);
// A toolbar image of the example editor by its file name ("bold", "cut", ...).
QIcon LibraryToolImage(const QString &name);

// Item data both windows keep on their nodes: the tone or level, and the library id.
inline constexpr int KindRole = Qt::UserRole + 1;
inline constexpr int IdRole = Qt::UserRole + 2;

// The node shows the image of its tone or level (not the editing image).
void ShowKindIcon(QTreeWidgetItem *node);

// The list's popup: a right click selects the node under the mouse first; the Menu key opens
// it at the current node. Nothing opens while the list has no current node.
void InstallListPopup(QTreeWidget *list, QMenu *popup);
// An item of the list popup, named, with the image of the tone or level it sets.
QAction *AddPopupItem(QMenu *popup, const char *name, const QString &caption, int image);

// A command button that never takes Enter for itself.
QPushButton *NewCommandButton(QWidget *parent, const char *name, const QString &caption);
// The button row at the bottom of a window: the commands from the left, the closing button on
// the right.
void LayOutButtonRow(QWidget *row, std::initializer_list<QPushButton *> commands,
                     QPushButton *closing);

} // namespace tav
