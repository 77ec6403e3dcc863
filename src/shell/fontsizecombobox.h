#pragma once

#include <QComboBox>
#include <QKeyEvent>

namespace tav {

// The font-size box: says when its list is about to open, by mouse, Alt+Down or F4 alike, so
// the list can be filled for the chosen font first.
class TFontSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit dropDown();
        QComboBox::showPopup();
    }

signals:
    void dropDown();

protected:
    // F4 and Alt+Down open the list here, before the window's F4 phrase key takes them.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
                event->accept();
                return true;
            }
        }
        return QComboBox::event(event);
    }
};

} // namespace tav
