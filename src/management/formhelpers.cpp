#include "formhelpers.h"

#include "clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QTreeWidget>
#include <QWidget>

namespace tav {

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

void ApplyDefaultFormFont(QWidget *form)
{
    QFont font(QStringLiteral("Verdana"), 9);
    form->setFont(font);
    QPalette palette = form->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    form->setPalette(palette);
}

void KeepSelectionVisible(QTreeWidget *tree)
{
    QPalette palette = tree->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    tree->setPalette(palette);
}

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
