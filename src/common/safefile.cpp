/*
 * Writes a file whole or not at all. open creates a new file beside the target, write pushes bytes
 * straight to its descriptor, and commit syncs, closes and renames it over the target, then syncs
 * the directory. Calls go open, write any number of times, then commit. The first failure is
 * recorded and later steps only carry it through, and discard, also run by the destructor, removes
 * an uncommitted file. A process-wide fault shared by every instance lets tests cut writes short
 * or fail the sync.
 */
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {

namespace {

std::mutex faultMutex;
std::optional<SafeFile::Fault> fault;

// How many of the bytes may be written before an injected fault strikes (all of them when
// none is set).
qint64 RoomForWrite(qint64 size, int *error)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    if (!fault || fault->room < 0)
        return size;
    const qint64 room = std::min(size, fault->room);
    fault->room -= room;
    *error = fault->error;
    return room;
}

int InjectedSyncError()
{
    std::lock_guard<std::mutex> lock(faultMutex);
    return fault && fault->room < 0 ? fault->error : 0;
}

QString SystemReason(int error)
{
    return qt_error_string(error);
}

} // namespace

void SafeFile::setFault(std::optional<Fault> newFault)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    fault = newFault;
}

SafeFile::SafeFile(const QString &path) : m_path(path) {}

SafeFile::~SafeFile()
{
    discard();
}

void SafeFile::fail(int error)
{
    if (!m_failed)
        m_error = SystemReason(error);
    m_failed = true;
}

bool SafeFile::open()
{
    discard();
    m_failed = false;
    m_error.clear();
    // A name of its own beside the target, so that the rename stays on one file system; a
    // target name that leaves no room for the addition gets a short one.
    const QFileInfo target(m_path);
    // The 128-bit id without braces, cut to its first 12 characters, gives names that match
    // LeftoverSuffixPattern.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    QString name = target.fileName() + QLatin1Char('.') + id;
    if (QFile::encodeName(name).size() > 255)
        name = id;
    m_temp = target.absoluteDir().filePath(name);
    m_fd = ::open(QFile::encodeName(m_temp).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_fd < 0) {
        fail(errno);
        m_temp.clear();
        return false;
    }
    // A replaced file keeps who may read it (a private settings file stays private).
    struct stat old;
    // When the target does not exist yet, the new file keeps 0666 less the umask.
    if (::stat(QFile::encodeName(m_path).constData(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool SafeFile::write(const QByteArray &bytes)
{
    if (m_failed || m_fd < 0) {
        if (!m_failed)
            fail(EBADF);
        return false;
    }
    int injected = 0;
    const qint64 allowed = RoomForWrite(bytes.size(), &injected);
    qint64 done = 0;
    // A short write continues from where it stopped and EINTR is retried; a write of zero bytes
    // counts as a full disk.
    while (done < allowed) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(allowed - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += n;
    }
    // The part the fault allows is written first, then the injected error is reported.
    if (allowed < bytes.size()) {
        fail(injected);
        return false;
    }
    return true;
}

bool SafeFile::commit()
{
    if (m_fd < 0 && !m_failed)
        fail(EBADF);
    // The data is synced before the rename, so the target name never points at bytes still only in
    // memory.
    if (!m_failed) {
        if (const int injected = InjectedSyncError())
            fail(injected);
        else if (::fsync(m_fd) != 0)
            fail(errno);
    }
    if (m_fd >= 0) {
        // Some file systems report a lost write only here.
        if (::close(m_fd) != 0 && !m_failed)
            fail(errno);
        m_fd = -1;
    }
    if (!m_failed && std::rename(QFile::encodeName(m_temp).constData(),
                                 QFile::encodeName(m_path).constData()) != 0)
        fail(errno);
    if (m_failed) {
        discard();
        return false;
    }
    // Cleared so that a later discard has nothing to remove.
    m_temp.clear();
    // The new directory entry reaches the disk too; a failure here loses nothing written.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Does nothing once the descriptor and temporary name are cleared, so calling it after commit or
// twice has no effect.
void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFile file(path);
    // Stops at the first failing step; errorString then holds that step's reason.
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool CopyFileSafely(const QString &from, const QString &to, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    SafeFile target(to);
    if (!target.open())
        return fail(target.errorString());
    QByteArray chunk;
    // Reads 1 MiB at a time; an empty chunk ends the loop on end of file and on a read error
    // alike, so the error is checked afterwards.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (!target.write(chunk))
            return fail(target.errorString());
    }
    if (source.error() != QFileDevice::NoError)
        return fail(source.errorString());
    if (!target.commit())
        return fail(target.errorString());
    return true;
}

QString FileNotWrittenText(const QString &path, const QString &reason)
{
    return QStringLiteral("文件“%1”没有写成，原有的文件保持不变。\n系统提示：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace tav
