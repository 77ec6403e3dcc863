/*
 * Decides where exported files go: a documents folder that tests can override, a Tavorin folder
 * inside it made on demand, and the last folder written to, which is kept in the user store under
 * one key and used while it still exists.
 */
#include "outputfolder.h"

#include "userstore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace tav::OutputFolder {

namespace {

QString &documentsOverride()
{
    static QString dir;
    return dir;
}

const QString kStoreKey = QStringLiteral("Software\\Tavorin\\Output");
const QString kLastFolder = QStringLiteral("LastFolder");

} // namespace

QString DocumentsDir()
{
    // A set override wins; otherwise the platform's documents location is used, or the home folder
    // when that is empty.
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    return dir;
}

void SetDocumentsDir(const QString &dir)
{
    documentsOverride() = dir;
}

QString DefaultDir()
{
    const QString dir = QDir(DocumentsDir()).filePath(QStringLiteral("Tavorin"));
    if (!QDir().mkpath(dir))
        throw std::runtime_error(
            (QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(dir)).toStdString());
    return dir;
}

QString LastDir()
{
    {
        // The key lives only inside this block, so it is released before DefaultDir runs. A stored
        // value that is not text, is empty or is no longer a directory falls through to
        // DefaultDir, which may throw.
        UserStoreKey key(kStoreKey, false);
        if (key.isOpen() && key.valueType(kLastFolder) == UserStoreKey::Type::Text) {
            const QString last = key.textValue(kLastFolder);
            if (!last.isEmpty() && QFileInfo(last).isDir())
                return last;
        }
    }
    return DefaultDir();
}

void Remember(const QString &fileOrDir)
{
    const QFileInfo info(fileOrDir);
    // A path that is not an existing directory counts as a file, so its parent folder is stored.
    const QString dir = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    UserStoreKey key(kStoreKey, true);
    if (key.isOpen())
        key.writeText(kLastFolder, dir);
}

QString ProposedPath(const QString &fileName)
{
    return QDir(LastDir()).filePath(fileName);
}

QString DefaultPath(const QString &fileName)
{
    return QDir(DefaultDir()).filePath(fileName);
}

} // namespace tav::OutputFolder
