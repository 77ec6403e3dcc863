/*
 * Small helpers shared by the class and student dialogs: trimming typed text, the current year,
 * how list trees look, a digits-only number field, and the year and term controls.
 */
#include "formhelpers.h"

#include "clock.h"
#include "digitsonly.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>

namespace tav {

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code point up to 0x20 counts as blank: space, tab, line breaks and other control
    // characters. Other Unicode spaces such as U+3000 stay. For example, "\tA\n" gives "A".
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
    // The inactive colours are copied from the active ones, so the highlight looks the same with
    // or without focus.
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
    // The paste menu, drops and the input method are all turned off before MakeDigitsOnly limits
    // typing.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    MakeDigitsOnly(field);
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
    // Index 0 is 上学期 and index 1 is 下学期.
    term->addItems({QStringLiteral("上学期"), QStringLiteral("下学期")});
    return term;
}

} // namespace tav
