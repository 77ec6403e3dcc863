/*
 * Builds the right-aligned OK and exit row for a dialog. Exit is wired to reject, while OK gets no
 * connection, so the caller connects it; the row layout has no parent until the caller adds it to
 * a layout.
 */
#include "okexitbuttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace tav {

OkExitButtons MakeOkExitButtons(QDialog *dialog, const QString &okCaption)
{
    OkExitButtons buttons;
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.ok = new QPushButton(okCaption, dialog);
    buttons.ok->setObjectName(QStringLiteral("BitBtn_ok"));
    buttons.ok->setDefault(true);
    buttons.exit = new QPushButton(QStringLiteral("退出(&X)"), dialog);
    buttons.exit->setObjectName(QStringLiteral("BitBtn_exit"));
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.exit);
    QObject::connect(buttons.exit, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

} // namespace tav
