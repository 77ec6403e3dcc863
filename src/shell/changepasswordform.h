#pragma once

#include "mytheme.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tav {

class Tdm;

// Replaces the logon password; an empty new password switches the logon off.
class TForm_changepassword : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_changepassword(Tdm &data, const TMyTheme &theme, QWidget *parent = nullptr);

    void BitBtn_okClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *Edit_oldpassword = nullptr;
    QLineEdit *Edit_newpassword = nullptr;
    QLineEdit *Edit_newpassword_again = nullptr;
    QPushButton *BitBtn_ok = nullptr;
    QPushButton *BitBtn_exit = nullptr;
    const TMyTheme m_theme;
    Tdm &m_data;
};

// Creates, shows modally and frees the password dialog.
void RunChangePasswordDialog(Tdm &data, QWidget *owner, const TMyTheme &theme);

} // namespace tav
