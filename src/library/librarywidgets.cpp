/*
 * Holds the building blocks the two maintenance windows share: the library images, command buttons
 * and their bottom row, and a context-menu filter for the list. The filter is a QObject parented
 * to its list, so it is destroyed together with that list.
 */
#include "librarywidgets.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

// Outside the namespace: the resource initialiser is a global function.
static void InitLibraryResources()
{
    Q_INIT_RESOURCE(library);
}

namespace tav {

namespace {
// An event filter tied to one tree and one menu. It handles context-menu events and passes every
// other event on.
class ListPopup : public QObject
{
public:
    ListPopup(QTreeWidget *list, QMenu *popup) : QObject(list), m_list(list), m_popup(popup) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        QWidget *viewport = m_list->viewport();
        QPoint at = menu->globalPos();
        // A right click selects the node under the pointer before the menu opens. A click on empty
        // space keeps the current node.
        if (menu->reason() == QContextMenuEvent::Mouse) {
            if (QTreeWidgetItem *node = m_list->itemAt(viewport->mapFromGlobal(at)))
                m_list->setCurrentItem(node);
        } else if (QTreeWidgetItem *node = m_list->currentItem()) {
            m_list->scrollToItem(node);
            // The item rectangle is in viewport coordinates, so it is mapped from the viewport to
            // place the menu at the node's lower-left corner.
            at = viewport->mapToGlobal(m_list->visualItemRect(node).bottomLeft());
        }
        if (m_list->currentItem())
            m_popup->popup(at);
        // The event is always consumed, so the tree's own context-menu handling never runs, even
        // when no menu is shown.
        return true;
    }

private:
    QTreeWidget *m_list;
    QMenu *m_popup;
};

void EnsureResources()
{
    static const bool done = (InitLibraryResources(), true);
    Q_UNUSED(done);
}
} // namespace

QIcon LibraryImage(int index)
{
    EnsureResources();
    static const QIcon images[] = {
        QIcon(QStringLiteral(":/library/tone0.png")), QIcon(QStringLiteral(":/library/tone1.png")),
        QIcon(QStringLiteral(":/library/tone2.png")), QIcon(QStringLiteral(":/library/tone3.png"))};
    return index >= 0 && index < 4 ? images[index] : QIcon();
}

QIcon LibraryToolImage(const QString &name)
{
    EnsureResources();
    return QIcon(QStringLiteral(":/library/%1.png").arg(name));
}

void ShowKindIcon(QTreeWidgetItem *node)
{
    if (node)
        node->setIcon(0, LibraryImage(node->data(0, KindRole).toInt()));
}

QAction *AddPopupItem(QMenu *popup, const char *name, const QString &caption, int image)
{
    QAction *item = popup->addAction(LibraryImage(image), caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

QPushButton *NewCommandButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void LayOutButtonRow(QWidget *row, std::initializer_list<QPushButton *> commands,
                     QPushButton *closing)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    for (QPushButton *button : commands)
        layout->addWidget(button);
    layout->addStretch(1);
    layout->addWidget(closing);
}

void InstallListPopup(QTreeWidget *list, QMenu *popup)
{
    auto *filter = new ListPopup(list, popup);
    // Mouse context-menu events are delivered to the viewport and keyboard ones to the tree
    // itself, so the filter watches both.
    list->installEventFilter(filter);
    list->viewport()->installEventFilter(filter);
}

} // namespace tav
