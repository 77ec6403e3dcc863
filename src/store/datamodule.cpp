#include "datamodule.h"

#include "messagebox.h"

#include <QDir>

namespace tav {

const QString LibraryFileNames[3] = {QStringLiteral("小学.dat"), QStringLiteral("初中.dat"),
                                     QStringLiteral("高中.dat")};

namespace {
std::unique_ptr<Tdm> &instance()
{
    static std::unique_ptr<Tdm> module;
    return module;
}
} // namespace

Tdm::Tdm() = default;

QString Tdm::LibraryFileName(int pykType)
{
    if (pykType < 1 || pykType > 3) {
        pykType = 1;
    }
    return LibraryFileNames[pykType - 1];
}

void Tdm::DataModuleCreate(const QString &appDir, int pykType, const QString &databasePassword)
{
    const QString dir = appDir.endsWith(QLatin1Char('/')) ? appDir : appDir + QLatin1Char('/');
    Conn.close();
    ADOConn.close();
    Conn.setConnectionString(BuildConnectionString(dir + CommentFileName, databasePassword));
    ADOConn.setConnectionString(
        BuildConnectionString(dir + LibraryFileName(pykType), databasePassword));
    Query.setConnection(&Conn);
    ADOQuery.setConnection(&ADOConn);
}

Tdm &dm()
{
    auto &module = instance();
    if (!module) {
        module = std::make_unique<Tdm>();
    }
    return *module;
}

void SetDm(std::unique_ptr<Tdm> module)
{
    instance() = std::move(module);
}

TUserPasswordRead ReadStoredUserPassword(tav::Query &query)
{
    TUserPasswordRead read;
    try {
        query.setSql(QStringLiteral("select *  from users where userid=0"));
        query.open();
        read.readable = true;
        if (query.recordCount() > 0) {
            read.userFound = true;
            read.password = query.fieldByName(QStringLiteral("userpassword")).asString();
        }
    } catch (const DbError &e) {
        read.readable = false;
        read.busy = e.busy();
        read.error = e.message();
    }
    return read;
}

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
        MessageBox::show(QStringLiteral("系统用户未定义！"), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
    return read.password;
}

std::optional<QString> ReadUserPassword()
{
    Query query(&dm().Conn);
    return ReadUserPassword(query);
}

} // namespace tav
