#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QString;

namespace tav {

// The right-aligned OK and exit buttons of the logon and password dialogs: OK (BitBtn_ok) is the
// default button, exit (BitBtn_exit) rejects the dialog.
struct OkExitButtons
{
    QHBoxLayout *row = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *exit = nullptr;
};

OkExitButtons MakeOkExitButtons(QDialog *dialog, const QString &okCaption);

} // namespace tav
