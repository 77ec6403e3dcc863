#include "classprintdialog.h"

#include "formfont.h"
#include "mytheme.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav {

const QString TClassPrintDialog::StoreKey = SettingsKey + QStringLiteral("\\ClassPrint");

TClassPrintDialog::TClassPrintDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassPrintDialog"));
    setWindowTitle(caption);
    ApplyDefaultFormFont(this);

    auto *arrangement = new QGroupBox(QStringLiteral("版式"), this);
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
    column->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setChoice(ClassPrintLayout::read(StoreKey));
}

ClassPrintLayout TClassPrintDialog::choice() const
{
    ClassPrintLayout result;
    result.onePerPage = rbOnePerPage->isChecked();
    result.keepEmpty = cbKeepEmpty->isChecked();
    result.signature = cbSignature->isChecked();
    return result;
}

void TClassPrintDialog::setChoice(const ClassPrintLayout &layout)
{
    (layout.onePerPage ? rbOnePerPage : rbContinuous)->setChecked(true);
    cbKeepEmpty->setChecked(layout.keepEmpty);
    cbSignature->setChecked(layout.signature);
}

void TClassPrintDialog::accept()
{
    choice().write(StoreKey);
    QDialog::accept();
}

} // namespace tav
