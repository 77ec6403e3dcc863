/*
 * Supplies the library images from the compiled-in resource file and registers that resource once,
 * on first use.
 */
#include "libraryicons.h"

#include <QTreeWidgetItem>

// Outside the namespace: the resource initialiser is a global function.
static void InitLibraryResources()
{
    Q_INIT_RESOURCE(library);
}

namespace tav {

namespace {
void EnsureResources()
{
    // A function-local static runs its initialiser only once, even when first calls race, so the
    // resource is registered a single time.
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
    // Any index outside 0 to 3 gives a null icon.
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

} // namespace tav
