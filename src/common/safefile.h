#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tav {

// A file written whole or not at all. The bytes go into a new file beside the target, each
// write checked as it happens (no buffer that fails unseen when it is flushed later), synced to
// the disk, and only then renamed over the target. On any failure the target keeps its old
// content, the new file is removed and errorString() holds the system's reason.
class SafeFile
{
public:
    explicit SafeFile(const QString &path);
    ~SafeFile(); // discards what was not committed
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    bool open();
    // False from the first failure on; later writes do nothing.
    bool write(const QByteArray &bytes);
    // Syncs, closes and renames into place; false leaves the target as it was.
    bool commit();
    void discard();

    QString path() const { return m_path; }
    // The new file is named after the target with this added (a name pattern): what a crash
    // left behind can be found and removed.
    static inline const QString LeftoverSuffixPattern = QStringLiteral(".????????????.tmp");
    QString errorString() const { return m_error; }

    // Lets tests meet a full disk without one: from now on every file of this helper takes
    // only `room` bytes more before its writes fail with `error` (ENOSPC for a full disk);
    // with `room` negative the writes pass and the sync fails instead.
    struct Fault
    {
        int error = 0;
        qint64 room = 0;
    };
    static void setFault(std::optional<Fault> fault);

private:
    void fail(int error);

    QString m_path;
    QString m_temp;
    int m_fd = -1;
    bool m_failed = false;
    QString m_error;
};

// Writes bytes as a whole file through SafeFile; on failure *error holds the system's reason.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Copies a file through SafeFile: the target holds its old or its whole new content. On
// failure *error holds the system's reason (of the reading or of the writing).
bool CopyFileSafely(const QString &from, const QString &to, QString *error = nullptr);

// The teacher's message for a file that could not be written.
QString FileNotWrittenText(const QString &path, const QString &reason);

} // namespace tav
