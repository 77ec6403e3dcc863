#pragma once

#include <QString>

namespace tav {

// One program per data directory: an advisory lock on a file in that directory. The system
// releases it when the process ends in any way, a crash included, so a stale file never keeps
// the teacher out. The file itself stays; only the lock on it counts.
class InstanceLock
{
public:
    enum class State
    {
        Held,          // this process holds the directory
        HeldElsewhere, // another process does
        Unavailable,   // no lock can be taken there (a read-only directory): nothing to guard
        NotAFile       // the lock file is a link or no plain file: it is never opened
    };

    static const QString FileName;

    explicit InstanceLock(const QString &directory);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    State tryLock();
    void release();
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace tav
