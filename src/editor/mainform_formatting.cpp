// The window's event filter: hints of the controls under the mouse, and the lock keys.
#include "mainform.h"

#include <QKeyEvent>

namespace tav {

bool Tmainform::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!HintsShownFor(watched))
            return true;
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        if (watched->isWidgetType())
            ShowControlHint(static_cast<QWidget *>(watched), event->type() == QEvent::Enter);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Once per key: the window gets it first, while a widget that ignores it passes the
        // same event on to each of its parents.
        if (watched->isWindowType() && !key->isAutoRepeat()) {
            if (key->key() == Qt::Key_NumLock) {
                m_numLock = !m_numLock;
                UpdateKeyStatus();
            } else if (key->key() == Qt::Key_CapsLock) {
                m_capsLock = !m_capsLock;
                UpdateKeyStatus();
            }
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tav
