/*
 * Builds named actions and fixed toolbars and switches groups of items on or off for the editor's
 * command parts. A hint given to MakeAction is kept on the action as a property and shown as
 * tooltip and status tip. AddItems turns null entries into separators and gives each button its
 * action's object name.
 */
#include "commanditems.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

namespace tav {

namespace {
// The property name under which MakeAction keeps an item's hint on the action.
const char *const kHint = "tavHint";
} // namespace

QAction *MakeAction(QObject *owner, const QString &name, const QString &caption,
                    const QString &hint, const QString &icon)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        action->setProperty(kHint, hint);
        action->setToolTip(hint);
        action->setStatusTip(hint);
    } else {
        // No hint: keep Qt from making a tooltip out of the caption.
        action->setStatusTip(QString());
    }
    if (!icon.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(icon)));
    return action;
}

QToolBar *MakeToolBar(const QString &name, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

void AddItems(QToolBar *bar, const QList<QAction *> &actions)
{
    for (QAction *a : actions) {
        // Null entries become separators, in the same position in the list.
        if (!a) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(a);
        // The button carries the item's name too.
        if (QWidget *w = bar->widgetForAction(a))
            w->setObjectName(a->objectName());
    }
}

void SetEnabled(std::initializer_list<QAction *> actions, bool on)
{
    // Entries are used without a null check, so every one must be a real action.
    for (QAction *a : actions)
        a->setEnabled(on);
}

} // namespace tav
