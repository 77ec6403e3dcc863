/*
 * Asks for the class print layout and the school name before a class is printed or written as a
 * PDF. The constructor builds the controls, fills the school name from its store and then applies
 * the last stored layout through setChoice. choice reads the controls back into a
 * ClassPrintLayout; accept stores both the layout and the school name before closing. Cancel
 * stores nothing.
 */
#include "classprintdialog.h"

#include "formfont.h"
#include "mytheme.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav {

// The layout is kept under the program's settings key, in its own subkey.
const QString TClassPrintDialog::StoreKey = SettingsKey + QStringLiteral("\\ClassPrint");

TClassPrintDialog::TClassPrintDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassPrintDialog"));
    setWindowTitle(caption);
    ApplyDefaultFormFont(this);

    auto *arrangement = new QGroupBox(QStringLiteral("版式"), this);
    // Both radio buttons have the group box as parent, so checking one unchecks the other;
    // setChoice checks only one of them.
    rbOnePerPage = new QRadioButton(QStringLiteral("每页一名学生(&O)"), arrangement);
    rbOnePerPage->setObjectName(QStringLiteral("rbOnePerPage"));
    rbContinuous = new QRadioButton(QStringLiteral("评语连续排列，以分隔线隔开(&L)"), arrangement);
    rbContinuous->setObjectName(QStringLiteral("rbContinuous"));
    auto *arrangementLayout = new QVBoxLayout(arrangement);
    arrangementLayout->addWidget(rbOnePerPage);
    arrangementLayout->addWidget(rbContinuous);

    cbKeepEmpty = new QCheckBox(QStringLiteral("没有评语的学生印出空白框(&E)"), this);
    cbKeepEmpty->setObjectName(QStringLiteral("cbKeepEmpty"));
    cbSignature = new QCheckBox(QStringLiteral("评语后加班主任签名和日期(&S)"), this);
    cbSignature->setObjectName(QStringLiteral("cbSignature"));
    cbTitle = new QCheckBox(QStringLiteral("每名学生前加标题行“学年学期 期末评语”(&T)"), this);
    cbTitle->setObjectName(QStringLiteral("cbTitle"));
    edSchool = new QLineEdit(this);
    edSchool->setObjectName(QStringLiteral("edSchool"));
    edSchool->setPlaceholderText(QStringLiteral("印在标题行的开头"));
    // Loaded apart from the layout and shown even while the title box is off.
    edSchool->setText(ClassCommentDocument::SchoolName());
    auto *schoolLabel = new QLabel(QStringLiteral("学校名称(&N)："), this);
    schoolLabel->setBuddy(edSchool);
    auto *school = new QHBoxLayout;
    school->addSpacing(20);
    school->addWidget(schoolLabel);
    school->addWidget(edSchool, 1);
    // The school name is only used in the title line, so its field follows the title box while the
    // user toggles it.
    connect(cbTitle, &QCheckBox::toggled, edSchool, &QWidget::setEnabled);

    btnOK = new QPushButton(QStringLiteral("确定(&K)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(arrangement);
    column->addWidget(cbKeepEmpty);
    column->addWidget(cbSignature);
    column->addWidget(cbTitle);
    column->addLayout(school);
    column->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Last, so every control exists when the stored choice is applied.
    setChoice(ClassPrintLayout::read(StoreKey));
}

ClassPrintLayout TClassPrintDialog::choice() const
{
    ClassPrintLayout result;
    result.onePerPage = rbOnePerPage->isChecked();
    result.keepEmpty = cbKeepEmpty->isChecked();
    result.signature = cbSignature->isChecked();
    result.title = cbTitle->isChecked();
    return result;
}

void TClassPrintDialog::setChoice(const ClassPrintLayout &layout)
{
    (layout.onePerPage ? rbOnePerPage : rbContinuous)->setChecked(true);
    cbKeepEmpty->setChecked(layout.keepEmpty);
    cbSignature->setChecked(layout.signature);
    cbTitle->setChecked(layout.title);
    // Set directly because setChecked emits toggled only when the state changes; an unchecked box
    // set to false would leave the field enabled.
    edSchool->setEnabled(layout.title);
}

void TClassPrintDialog::accept()
{
    // Both are stored on every OK, even unchanged; SetSchoolName trims the name.
    choice().write(StoreKey);
    ClassCommentDocument::SetSchoolName(edSchool->text());
    QDialog::accept();
}

} // namespace tav
