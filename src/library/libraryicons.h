#pragma once

#include <QIcon>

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

} // namespace tav
