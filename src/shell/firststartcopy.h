#pragma once

#include <QString>
#include <QStringList>

namespace tav {

// Fills a data directory outside the program's own: the factory config.dat and the three
// sentence libraries are copied from the installed files, and an empty py.dat is made with the
// key the settings name. Only missing files are made, so later starts never overwrite what
// the teacher has.
class FirstStartCopy
{
public:
    FirstStartCopy(const QString &factoryDir, const QString &dataDir);

    // False when the directory or a file cannot be made; errorText() then says what, in Chinese.
    bool run();
    QString errorText() const { return m_error; }
    // The files this run made, in the order it made them.
    QStringList created() const { return m_created; }

private:
    bool makeDirectory();
    bool copyFactoryFile(const QString &name);
    bool makeCommentFile();
    bool fail(const QString &text);

    QString m_factoryDir;
    QString m_dataDir;
    QString m_error;
    QStringList m_created;
};

} // namespace tav
