#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tav::test {

// A program directory and a per-user store of the test's own, so nothing depends on the
// machine's settings. Both vanish with the object.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace tav::test
