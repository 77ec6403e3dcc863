#include "formhelpers.h"

#include "clock.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>

namespace tav {

namespace {

// Every typed character that is not a digit, control characters such as
// Ctrl+V included, is swallowed. Editing and dialog keys (backspace, delete, Tab, Enter, Esc)
// and keys that type nothing (arrows) pass.
class DigitsOnly : public QObject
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
                return QObject::eventFilter(watched, event);
            default:
                break;
            }
            for (const QChar ch : key->text()) {
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.mid(begin, end - begin);
}

int CurrentYear()
{
    return Clock::now().date().year();
}

void KeepSelectionVisible(QTreeWidget *tree)
{
    QPalette palette = tree->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    tree->setPalette(palette);
}

QTreeWidget *NewListTree(QWidget *parent, const QString &objectName)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(objectName);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepSelectionVisible(tree);
    return tree;
}

void AcceptDigitsOnly(QLineEdit *field)
{
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(new DigitsOnly(field));
}

QSpinBox *NewYearBox(QWidget *parent)
{
    auto *year = new QSpinBox(parent);
    year->setObjectName(QStringLiteral("edtYear"));
    year->setRange(1999, 3000);
    return year;
}

QComboBox *NewTermBox(QWidget *parent)
{
    auto *term = new QComboBox(parent);
    term->setObjectName(QStringLiteral("cbTerm"));
    term->addItems({QStringLiteral("上学期"), QStringLiteral("下学期")});
    return term;
}

} // namespace tav
