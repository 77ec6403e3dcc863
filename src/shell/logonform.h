#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tav {

// Set when the logon dialog accepted the password; the start-up reads it afterwards.
extern bool LogonSucceeded;
// Raised after each wrong password; the third wrong one ends the program.
extern int PasswordAttempts;

// Addresses of the product's pages: the home page and the support forum.
extern const QString ProductHomePage;
extern const QString ProductSupportPage;

// Path of the program's HTML help.
QString HelpFilePath();

class TForm_logon : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_logon(QWidget *parent = nullptr);

    void BitBtn_okClick();
    void lblQuestionClick();
    void lblHomePageClick();

    QLineEdit *EdtUserName = nullptr;
    QLineEdit *Edit_password = nullptr;
    QPushButton *BitBtn_ok = nullptr;
    QPushButton *BitBtn_exit = nullptr;
    QLabel *lblQuestion = nullptr;
    QLabel *lblHomePage = nullptr;
};

// Creates, shows modally and frees the logon dialog; returns LogonSucceeded.
bool RunLogonDialog();

} // namespace tav
