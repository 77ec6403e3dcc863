#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tav {

class Tdm;

struct LogonState
{
    // Set when the logon dialog accepted the password; the start-up reads it afterwards.
    bool Succeeded = false;
    // Raised after each wrong password; the third wrong one ends the program.
    int Attempts = 1;
};

// Addresses of the product's pages: the home page and the support forum.
extern const QString ProductHomePage;
extern const QString ProductSupportPage;

// Path of the program's HTML help.
QString HelpFilePath();

class TForm_logon : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_logon(Tdm &data, LogonState &state, QWidget *parent = nullptr);

    void BitBtn_okClick();
    void lblQuestionClick();
    void lblHomePageClick();

private:
    QLineEdit *EdtUserName = nullptr;
    QLineEdit *Edit_password = nullptr;
    QPushButton *BitBtn_ok = nullptr;
    QPushButton *BitBtn_exit = nullptr;
    QLabel *lblQuestion = nullptr;
    QLabel *lblHomePage = nullptr;
    Tdm &m_data;
    LogonState &m_state;
};

// Creates, shows modally and frees the logon dialog; returns state.Succeeded.
bool RunLogonDialog(Tdm &data, LogonState &state);

} // namespace tav
