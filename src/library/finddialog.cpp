/*
 * Builds the modeless find dialog and turns its controls into signals: find-next and insert emit
 * findNext and insertFound, each showing emits shown, and every way of closing emits closed. The
 * dialog does no searching itself. A listener reads findText and searchDown, and keeps its own
 * progress in the public Tag field, which the dialog never reads or changes.
 */
#include "finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav {

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    setModal(false);

    auto *label = new QLabel(QStringLiteral("查找内容(&N)："), this);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    label->setBuddy(FindText);

    cbWholeWord = new QCheckBox(QStringLiteral("全字匹配(&W)"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    cbMatchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    // These boxes only hold their grid cells; being disabled and hidden, the user can never switch
    // them on.
    for (QCheckBox *box : {cbWholeWord, cbMatchCase}) {
        box->setEnabled(false);
        box->setVisible(false);
    }

    auto *direction = new QGroupBox(QStringLiteral("方向"), this);
    rbUp = new QRadioButton(QStringLiteral("向上(&U)"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("向下(&D)"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    rbDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(rbUp);
    directionLayout->addWidget(rbDown);

    btnFindNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    // Enter in the text box runs a find through this default button. It starts disabled because
    // the box starts empty, and the textChanged connection below keeps it enabled only while there
    // is text.
    btnFindNext->setDefault(true);
    btnFindNext->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnInsert = new QPushButton(QStringLiteral("添加到评语(&I)"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    // Without auto-default, focusing this button does not take Enter away from find-next.
    btnInsert->setAutoDefault(false);
    btnInsert->setEnabled(false);
    btnInsert->setToolTip(
        QStringLiteral("把找到的例句添加到评语中；关闭本窗口后在例句上按回车也可"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(FindText, 0, 1);
    grid->addWidget(btnFindNext, 0, 2);
    grid->addWidget(cbWholeWord, 1, 0, 1, 2);
    grid->addWidget(cbMatchCase, 2, 0);
    grid->addWidget(direction, 2, 1);
    grid->addWidget(btnCancel, 1, 2);
    grid->addWidget(btnInsert, 2, 2);
    // The empty row under the controls takes all spare height, so the controls stay packed at the
    // top.
    grid->setRowStretch(3, 1);

    connect(FindText, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnFindNext->setEnabled(!text.isEmpty()); });
    connect(btnFindNext, &QPushButton::clicked, this, &TFindDialog::findNext);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnInsert, &QPushButton::clicked, this, &TFindDialog::insertFound);
}

void TFindDialog::done(int result)
{
    // The base call hides the dialog and sets its result first, so a listener of closed already
    // sees it hidden.
    QDialog::done(result);
    emit closed();
}

QString TFindDialog::findText() const
{
    return FindText->text();
}

bool TFindDialog::searchDown() const
{
    return rbDown->isChecked();
}

void TFindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing selects the previous text, so typing replaces it and Enter repeats the last
    // search.
    FindText->selectAll();
    FindText->setFocus();
    emit shown();
}

} // namespace tav
