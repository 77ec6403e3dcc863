#pragma once

#include <QString>

class QTreeWidget;

namespace tav {

// Blanks and control characters off both ends; characters inside the text stay as typed.
QString TrimBlanks(const QString &text);

// The calendar year of today, as the year fields propose it.
int CurrentYear();

// Keeps the selected node highlighted while the tree has no focus.
void KeepSelectionVisible(QTreeWidget *tree);

} // namespace tav
