/*
 * Makes the data directory, copies config.dat and each library named in LibraryFileNames from the
 * factory directory, and then creates the comment database. Every step leaves an existing file
 * alone. The first failure stops the run and stores its message through fail. m_created lists only
 * the files this run made. New directories and files are set to owner-only permissions.
 */
#include "firststartcopy.h"

#include "datamodule.h"
#include "dberror.h"
#include "safefile.h"
#include "schema.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tav {

namespace {
// The teacher's comments are nobody else's business.
constexpr QFile::Permissions kPrivateDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;
} // namespace

FirstStartCopy::FirstStartCopy(const QString &factoryDir, const QString &dataDir)
    : m_factoryDir(factoryDir), m_dataDir(dataDir)
{
}

bool FirstStartCopy::run()
{
    // Both are cleared so that a repeated run reports only its own results.
    m_error.clear();
    m_created.clear();
    if (!makeDirectory()) {
        return false;
    }
    QStringList names{QStringLiteral("config.dat")};
    for (const QString &library : LibraryFileNames) {
        names << library;
    }
    for (const QString &name : names) {
        if (!copyFactoryFile(name)) {
            return false;
        }
    }
    // After config.dat, whose key the new file takes.
    return makeCommentFile();
}

bool FirstStartCopy::makeDirectory()
{
    const QFileInfo dir(m_dataDir);
    // An existing directory is used as it is, and its permissions are not changed.
    if (dir.isDir()) {
        return true;
    }
    if (!QDir().mkpath(m_dataDir)) {
        return fail(QStringLiteral("无法建立数据目录“%1”。").arg(m_dataDir));
    }
    QFile::setPermissions(m_dataDir, kPrivateDir);
    return true;
}

bool FirstStartCopy::copyFactoryFile(const QString &name)
{
    const QString target = m_dataDir + QLatin1Char('/') + name;
    if (QFileInfo::exists(target)) {
        // An existing file is neither overwritten nor listed in created().
        return true;
    }
    const QString source = m_factoryDir + QLatin1Char('/') + name;
    if (!QFileInfo::exists(source)) {
        return fail(QStringLiteral("找不到随程序安装的文件“%1”，请重新安装本程序。").arg(source));
    }
    // Whole or not at all: never a half-copied library or an empty settings file.
    QString error;
    if (!CopyFileSafely(source, target, &error)) {
        return fail(QStringLiteral("无法把“%1”复制到数据目录“%2”：%3").arg(name, m_dataDir, error));
    }
    // The installed file is read-only for the teacher; the copy is the teacher's own.
    QFile::setPermissions(target, kPrivateFile);
    m_created << name;
    return true;
}

bool FirstStartCopy::makeCommentFile()
{
    const QString target = m_dataDir + QLatin1Char('/') + CommentFileName;
    if (QFileInfo::exists(target)) {
        return true;
    }
    try {
        // The key is read from the copy of config.dat in the data directory, which is why run
        // copies it first.
        CreateCommentDatabase(target,
                              ReadDatabasePassword(m_dataDir + QStringLiteral("/config.dat")));
    } catch (const DbError &e) {
        return fail(QStringLiteral("无法在数据目录“%1”中建立评语库 %2：%3")
                        .arg(m_dataDir, CommentFileName, e.message()));
    }
    QFile::setPermissions(target, kPrivateFile);
    m_created << CommentFileName;
    return true;
}

// It returns false so that each step can end with "return fail(...)".
bool FirstStartCopy::fail(const QString &text)
{
    m_error = text;
    return false;
}

} // namespace tav
