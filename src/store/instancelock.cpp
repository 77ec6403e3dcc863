#include "instancelock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {

const QString InstanceLock::FileName = QStringLiteral("tavorin.lock");

InstanceLock::InstanceLock(const QString &directory) : m_path(QDir(directory).filePath(FileName)) {}

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLock::State InstanceLock::tryLock()
{
    if (m_fd >= 0)
        return State::Held;
    // Close-on-exec: a program this one starts (a browser, a viewer) must not keep the lock
    // alive after this one ends.
    // Never through a link: the note written below would truncate whatever it points at.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        return errno == ELOOP ? State::NotAFile : State::Unavailable;
    // Nor into a file known under another name as well, nor anything but a plain file.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        ::close(fd);
        return State::NotAFile;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    }
    // For a person who finds the file: which process holds it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // The lock holds without the note.
    }
    m_fd = fd;
    return State::Held;
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace tav
