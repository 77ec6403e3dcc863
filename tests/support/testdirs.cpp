#include "testdirs.h"

#include "appdir.h"
#include "outputfolder.h"
#include "userstore.h"

#include <QFile>

namespace tav::test {

TestHome::TestHome()
{
    SetAppDir(m_dir.path());
    UserStoreKey::setStorePath(m_dir.filePath(QStringLiteral("userstore/userstore.ini")));
    // Exports land in the test's own documents folder, never the user's.
    OutputFolder::SetDocumentsDir(m_dir.filePath(QStringLiteral("documents")));
}

TestHome::~TestHome()
{
    // A test that replaces its home makes the new one first: only the home still in use may
    // let go of the store, or the next writes would reach the user's real settings.
    if (UserStoreKey::storePath() == m_dir.filePath(QStringLiteral("userstore/userstore.ini")))
        UserStoreKey::setStorePath(QString());
    if (OutputFolder::DocumentsDir() == m_dir.filePath(QStringLiteral("documents")))
        OutputFolder::SetDocumentsDir(QString());
}

void TestHome::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
    }
}

QByteArray TestHome::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tav::test
