/*
 * A modal dialog that changes the password of the user with userid 0. The two new entries are
 * compared first. Then the stored password is read from the users table and checked against the
 * old entry, and only then is the new one written. Enter moves between the edits. Database errors
 * are reported as a failed save and leave the dialog open.
 */
#include "changepasswordform.h"

#include "datamodule.h"
#include "dberror.h"
#include "dialogservice.h"
#include "entermoveson.h"
#include "formfont.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "mytheme.h"
#include "okexitbuttons.h"
#include "userpassword.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

TForm_changepassword::TForm_changepassword(Tdm &data, const TMyTheme &theme, QWidget *parent)
    : QDialog(parent), m_theme(theme), m_data(data)
{
    setObjectName(QStringLiteral("Form_changepassword"));
    setWindowTitle(QStringLiteral("更改密码"));
    // On the dialog, before its edits exist: a sheet on each edit is read before the main
    // window's theme sheet reaches it, and the edit keeps the style's own mask character.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    ApplyDefaultFormFont(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *form = new QFormLayout;
    auto *enter = new EnterMovesOn(this);
    auto edit = [this, enter](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(180);
        enter->watch(e);
        return e;
    };
    Edit_oldpassword = edit("Edit_oldpassword");
    Edit_newpassword = edit("Edit_newpassword");
    Edit_newpassword_again = edit("Edit_newpassword_again");
    form->addRow(QStringLiteral("原口令:"), Edit_oldpassword);
    form->addRow(QStringLiteral("新口令:"), Edit_newpassword);
    form->addRow(QStringLiteral("确认新口令:"), Edit_newpassword_again);
    layout->addLayout(form);
    const OkExitButtons buttons = MakeOkExitButtons(this, QStringLiteral("确定"));
    BitBtn_ok = buttons.ok;
    BitBtn_exit = buttons.exit;
    layout->addLayout(buttons.row);
    // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn_ok, &QPushButton::clicked, this, &TForm_changepassword::BitBtn_okClick);
}

void TForm_changepassword::showEvent(QShowEvent *event)
{
    ApplyThemeColorToForm(this, m_theme);
    QDialog::showEvent(event);
}

void TForm_changepassword::BitBtn_okClick()
{
    // The new entries are compared before any database access, so a mismatch is reported even when
    // the old password is wrong.
    if (Edit_newpassword->text() != Edit_newpassword_again->text()) {
        MessageBox::show(QStringLiteral("对不起，您两次输入的新口令不一致！"),
                         QStringLiteral("错误信息"), MessageBox::Icon::Information);
        return;
    }
    try {
        Query query(&m_data.Conn);
        query.setSql(QStringLiteral("select * from users where userid=0"));
        query.open();
        // No row for userid 0: the query is closed and the dialog stays open.
        if (query.recordCount() == 0) {
            query.close();
            MessageBox::show(MessageTexts::NoSystemUser, QStringLiteral("错误"),
                             MessageBox::Icon::Error);
            return;
        }
        // The stored value is read while the query is still open, before close.
        const QString stored = query.fieldByName(QStringLiteral("userpassword")).asString();
        query.close();
        if (!CheckUserPassword(Edit_oldpassword->text(), stored)) {
            MessageBox::show(QStringLiteral("旧密码错误，修改密码失败！"), QStringLiteral("信息"),
                             MessageBox::Icon::Warning);
            return;
        }
        WriteUserPassword(query, Edit_newpassword->text());
    } catch (const DbError &) {
        MessageBox::show(QStringLiteral("用户密码修改保存失败！"), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return;
    }
    MessageBox::show(QStringLiteral("用户密码修改成功！"), QStringLiteral("信息"),
                     MessageBox::Icon::Information);
    // Only success closes the dialog; every failure above returns with the entries kept, so
    // another attempt can be made.
    accept();
}

void RunChangePasswordDialog(Tdm &data, QWidget *owner, const TMyTheme &theme)
{
    // The dialog lives on the stack and is destroyed when exec returns.
    TForm_changepassword dialog(data, theme, owner);
    DialogService::exec(&dialog);
}

} // namespace tav
