#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QWidget;

namespace tav {

// Blanks and control characters off both ends; characters inside the text stay as typed.
QString TrimBlanks(const QString &text);

// The calendar year of today, as the year fields propose it.
int CurrentYear();

// Keeps the selected node highlighted while the tree has no focus.
void KeepSelectionVisible(QTreeWidget *tree);

// A flat list of names in a tree control: no header, no branch lines, no editing, and the
// selection kept visible.
QTreeWidget *NewListTree(QWidget *parent, const QString &objectName);

// A student-number field: only digits can be typed; editing and dialog keys still work. No
// paste menu, drops or input method get around it.
void AcceptDigitsOnly(QLineEdit *field);

// The year field (edtYear, 1999 to 3000) and the term box (cbTerm) of the class dialogs.
QSpinBox *NewYearBox(QWidget *parent);
QComboBox *NewTermBox(QWidget *parent);

} // namespace tav
