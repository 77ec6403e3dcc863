#pragma once

#include <QObject>
#include <QString>

class QTreeWidget;
class QWidget;

namespace tav {

// Blanks and control characters off both ends; characters inside the text stay as typed.
QString TrimBlanks(const QString &text);

// The calendar year of today, as the year fields propose it.
int CurrentYear();

// The dialogs' own font: Verdana, 9 points (CJK text falls back to the system's CJK face).
void ApplyDefaultFormFont(QWidget *form);

// Keeps the selected node highlighted while the tree has no focus.
void KeepSelectionVisible(QTreeWidget *tree);

// Swallows Enter in the watched controls and moves the focus to the next control in tab order.
class EnterMovesOn : public QObject
{
    Q_OBJECT
public:
    explicit EnterMovesOn(QObject *parent) : QObject(parent) {}
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tav
