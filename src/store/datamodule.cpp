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

QString ReadUserPassword(tav::Query &query)
{
    try {
        query.setSql(QStringLiteral("select *  from users where userid=0"));
        query.open();
        if (query.recordCount() > 0) {
            return query.fieldByName(QStringLiteral("userpassword")).asString();
        }
    } catch (const DbError &e) {
        MessageBox::show(
            e.message() + QStringLiteral("\r\n") +
                QStringLiteral("评语库版本不正确！您可能需要下载升级程序对评语库进行升级！") +
                QStringLiteral("\n\r\n\r") + QStringLiteral("请到作者主页下载升级程序。") +
                QStringLiteral("\n\r") + QStringLiteral("请点击登录窗口的“访问作者主页”。"),
            QStringLiteral("错误"), MessageBox::Icon::Error);
        return QString();
    }
    MessageBox::show(QStringLiteral("系统用户未定义！"), QStringLiteral("错误"),
                     MessageBox::Icon::Error);
    return QString();
}

QString ReadUserPassword()
{
    return ReadUserPassword(dm().Query);
}

void RollbackIfOpen(Connection &connection)
{
    if (connection.inTransaction()) {
        connection.rollbackTrans();
    }
}

void BeginFreshTransaction(Connection &connection)
{
    RollbackIfOpen(connection);
    connection.beginTrans();
}

} // namespace tav
