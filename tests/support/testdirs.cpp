#include "testdirs.h"

#include "appdir.h"
#include "userstore.h"

#include <QFile>

namespace tav::test {

TestHome::TestHome()
{
    SetAppDir(m_dir.path());
    UserStoreKey::setStorePath(m_dir.filePath(QStringLiteral("userstore/userstore.ini")));
}

TestHome::~TestHome()
{
    UserStoreKey::setStorePath(QString());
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
