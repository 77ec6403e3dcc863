#include "entermoveson.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tav {

void EnterMovesOn::watch(QWidget *control)
{
    control->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A Tab press lets the window's own focus chain pick the next control.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tav
