#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

class QAction;
class QObject;
class QToolBar;
class QWidget;

namespace tav {

// A menu or toolbar item named for tests and style sheets; the hint shows as tooltip and in the
// status bar, and the icon comes from the window's resources.
QAction *MakeAction(QObject *owner, const QString &name, const QString &caption,
                    const QString &hint = {}, const QString &icon = {});

// A fixed toolbar of small icons.
QToolBar *MakeToolBar(const QString &name, QWidget *parent);

// Adds the items in order, a null item as a separator; each button takes its item's name.
void AddItems(QToolBar *bar, const QList<QAction *> &actions);

void SetEnabled(std::initializer_list<QAction *> actions, bool on);

// What the commands of every part follow: whether a class and a student are current, and where
// the student stands in the class.
struct CommandState
{
    bool classSelected = false;
    bool studentSelected = false;
    int studentCount = 0;
    bool atFirst = false;
    bool atLast = false;
};

} // namespace tav
