/*
 * Chooses the files behind the data module's two connections and reads the stored logon password.
 * DataModuleCreate closes both connections, then points Conn at the comment file and ADOConn at
 * the library file of the PykType, both in the application directory. ReadStoredUserPassword turns
 * an engine error into a TUserPasswordRead and never throws it.
 */
#include "datamodule.h"

#include <QDir>

namespace tav {

const QString LibraryFileNames[3] = {QStringLiteral("小学.dat"), QStringLiteral("初中.dat"),
                                     QStringLiteral("高中.dat")};

Tdm::Tdm() = default;

QString Tdm::LibraryFileName(int pykType)
{
    // 0, 4 or -1 become 1, so the index stays in 0..2.
    if (pykType < 1 || pykType > 3) {
        pykType = 1;
    }
    return LibraryFileNames[pykType - 1];
}

void Tdm::DataModuleCreate(const QString &appDir, int pykType, const QString &databasePassword)
{
    // Both "/opt/app" and "/opt/app/" give "/opt/app/py.dat".
    const QString dir = appDir.endsWith(QLatin1Char('/')) ? appDir : appDir + QLatin1Char('/');
    Conn.close();
    ADOConn.close();
    Conn.setConnectionString(BuildConnectionString(dir + CommentFileName, databasePassword));
    ADOConn.setConnectionString(
        BuildConnectionString(dir + LibraryFileName(pykType), databasePassword));
}

TUserPasswordRead ReadStoredUserPassword(tav::Query &query)
{
    TUserPasswordRead read;
    try {
        query.setSql(QStringLiteral("select *  from users where userid=0"));
        query.open();
        // This is set as soon as the query opens. When there is no user 0, userFound stays false
        // and the password stays empty.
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

} // namespace tav
