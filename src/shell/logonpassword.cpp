#include "logonpassword.h"

#include "datamodule.h"
#include "messagebox.h"
#include "messagetexts.h"

namespace tav {

std::optional<QString> ReadUserPassword(tav::Query &query)
{
    const TUserPasswordRead read = ReadStoredUserPassword(query);
    // Held by another program for the moment: the logon asks, and says so when it is tried.
    if (!read.readable && read.busy)
        return std::nullopt;
    if (!read.readable) {
        MessageBox::show(
            read.error + QStringLiteral("\r\n") +
                QStringLiteral("评语库版本不正确！您可能需要下载升级程序对评语库进行升级！") +
                QStringLiteral("\n\r\n\r") + QStringLiteral("请到作者主页下载升级程序。") +
                QStringLiteral("\n\r") + QStringLiteral("请点击登录窗口的“访问作者主页”。"),
            QStringLiteral("错误"), MessageBox::Icon::Error);
        // A file that is no store (missing, damaged, another key) has nothing to guard.
        return QString();
    }
    if (!read.userFound)
        MessageBox::show(MessageTexts::NoSystemUser, QStringLiteral("错误"),
                         MessageBox::Icon::Error);
    return read.password;
}

std::optional<QString> ReadUserPassword(Connection &store)
{
    Query query(&store);
    return ReadUserPassword(query);
}

} // namespace tav
