/*
 * Makes a line edit accept digits only, in two layers. An event filter drops key presses whose
 * text holds a non-digit, and a validator refuses any other input that is not all digits. Both
 * objects are parented to the field, so they go when the field does.
 */
#include "digitsonly.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tav {

namespace {

class DigitKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                // These keys pass whatever text they carry.
                return QObject::eventFilter(watched, event);
            default:
                break;
            }
            // Keys with empty text, such as the arrows, run no loop here and pass. One non-digit
            // character is enough to swallow the whole press.
            for (const QChar ch : key->text()) {
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MakeDigitsOnly(QLineEdit *field)
{
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->installEventFilter(new DigitKeys(field));
}

} // namespace tav
