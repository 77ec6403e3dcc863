/*
 * Opens files, folders and web addresses, each first through a replaceable backend slot that tests
 * fill, otherwise through the desktop. Web addresses go to the default browser found in the XDG
 * mimeapps.list files: its desktop entry's Exec line is prepared by PrepareBrowserCommand and
 * split into arguments, the address is put in place of the first "%s", and the program is started
 * detached. Support for folders is judged from the same list files and mimeinfo.cache unless a
 * probe is set.
 */
#include "opener.h"

#include "profilefile.h"
#include "stringhelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tav {

namespace {
Opener::Backend &backendSlot()
{
    static Opener::Backend backend;
    return backend;
}

// Longest command line that is started; a longer one is refused.
constexpr int kMaxCommandLine = 512;

// The user directory comes first, then the system ones, so a user's setting is found before the
// system's; an unset XDG_CONFIG_HOME means ~/.config.
QStringList configDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    dirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home);
    const QString system = qEnvironmentVariable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    dirs << system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

QStringList dataDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    dirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    const QString system =
        qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    dirs << system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

// The desktop entry that opens web pages: what ".htm" names in the registry on the old platform.
QString defaultBrowserEntry()
{
    QStringList lists;
    for (const QString &dir : configDirs()) {
        lists << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString &dir : dataDirs()) {
        lists << dir + QStringLiteral("/applications/mimeapps.list");
    }
    // Lists are the outer loop, so a user list naming only text/html wins over a system list
    // naming an http handler; within one list the http handler is preferred. Only the first
    // desktop entry before a ';' is taken.
    for (const QString &list : lists) {
        const ProfileFile file(list);
        for (const char *type : {"x-scheme-handler/http", "text/html"}) {
            const QString entries =
                file.readString(QStringLiteral("Default Applications"), QLatin1String(type));
            const QString first = entries.section(QLatin1Char(';'), 0, 0).trimmed();
            if (!first.isEmpty()) {
                return first;
            }
        }
    }
    return QString();
}
} // namespace

// Each config directory's mimeapps.list, then each data directory's applications/mimeapps.list, is
// searched for a non-blank inode/directory entry in Default Applications or Added Associations.
bool FolderHandlerKnown(const QStringList &configs, const QStringList &datas)
{
    const QString folder = QStringLiteral("inode/directory");
    QStringList lists;
    for (const QString &dir : configs)
        lists << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir : datas)
        lists << dir + QStringLiteral("/applications/mimeapps.list");
    for (const QString &list : std::as_const(lists)) {
        const ProfileFile file(list);
        for (const char *section : {"Default Applications", "Added Associations"}) {
            if (!file.readString(QLatin1String(section), folder).trimmed().isEmpty())
                return true;
        }
    }
    // When no list has an association, a cached handler in any data directory also counts.
    for (const QString &dir : datas) {
        const ProfileFile cache(dir + QStringLiteral("/applications/mimeinfo.cache"));
        if (!cache.readString(QStringLiteral("MIME Cache"), folder).trimmed().isEmpty())
            return true;
    }
    return false;
}

void Opener::setBackend(Backend backend)
{
    backendSlot() = std::move(backend);
}

void Opener::resetBackend()
{
    backendSlot() = nullptr;
}

bool Opener::openFile(const QString &path)
{
    if (backendSlot()) {
        return backendSlot()(Kind::File, path);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool Opener::openFolder(const QString &dir)
{
    if (backendSlot()) {
        return backendSlot()(Kind::Folder, dir);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

namespace {
std::function<bool()> &folderProbe()
{
    static std::function<bool()> probe;
    return probe;
}
} // namespace

bool Opener::canOpenFolders()
{
    // A set probe replaces the look-up in the files entirely.
    if (folderProbe())
        return folderProbe()();
    return FolderHandlerKnown(configDirs(), dataDirs());
}

void Opener::setFolderProbe(std::function<bool()> probe)
{
    folderProbe() = std::move(probe);
}

QString FindBrowserCommand()
{
    const QString entry = defaultBrowserEntry();
    // An entry containing '/' is refused, so the desktop file looked up stays inside an
    // applications directory.
    if (entry.isEmpty() || entry.contains(QLatin1Char('/'))) {
        return QString();
    }
    // The first data directory whose entry has a non-blank Exec wins.
    for (const QString &dir : dataDirs()) {
        const ProfileFile desktop(dir + QStringLiteral("/applications/") + entry);
        const QString command =
            desktop.readString(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
        if (!command.trimmed().isEmpty()) {
            return command.trimmed();
        }
    }
    return QString();
}

QString PrepareBrowserCommand(const QString &input)
{
    QString command =
        ReplaceAllIgnoreCase(input, QStringLiteral("%SystemRoot%"), WindowsDirectory());
    // From 10 down to 1, so that "%10" is not taken for "%1" followed by a zero.
    for (int n = 10; n >= 1; --n) {
        command.replace(QLatin1Char('%') + QString::number(n), QStringLiteral("%s"));
    }
    command.replace(QStringLiteral("%L"), QStringLiteral("%s"));
    command.replace(QStringLiteral("%l"), QStringLiteral("%s"));
    // The desktop entry's own codes for the address and the ones that carry nothing for it.
    for (const char *code : {"%u", "%U", "%f", "%F"}) {
        command.replace(QLatin1String(code), QStringLiteral("%s"));
    }
    for (const char *code : {"%i", "%c", "%k"}) {
        command.remove(QLatin1String(code));
    }
    // A command without any placeholder gets the address appended in quotes, e.g. "chromium"
    // becomes chromium "%s", while "firefox %u" becomes "firefox %s".
    if (!command.contains(QStringLiteral("%s"))) {
        command += QStringLiteral(" \"%s\"");
    }
    return command;
}

bool OpenUrl(const QString &address)
{
    if (backendSlot()) {
        return backendSlot()(Opener::Kind::Url, address);
    }
    const QString command = FindBrowserCommand();
    if (command.isEmpty()) {
        // No browser named by the desktop: let the desktop's own opener try.
        return QDesktopServices::openUrl(QUrl(address));
    }
    const QString prepared = PrepareBrowserCommand(command);
    // The length counts the command with one "%s" replaced: a 30-character command and a
    // 490-character address give 518, more than 512, so nothing is started.
    if (prepared.size() - 2 + address.size() > kMaxCommandLine) {
        return false;
    }
    // Split before the address goes in, so that nothing in it can add arguments.
    QStringList args = QProcess::splitCommand(prepared);
    bool placed = false;
    // Only the first "%s" takes the address; every later one is removed, and an argument that held
    // nothing else becomes empty and is dropped below.
    for (QString &arg : args) {
        const qsizetype at = arg.indexOf(QStringLiteral("%s"));
        if (at >= 0) {
            arg = placed ? arg.remove(QStringLiteral("%s"))
                         : arg.left(at) + address + arg.mid(at + 2).remove(QStringLiteral("%s"));
            placed = true;
        }
    }
    args.removeAll(QString());
    if (args.isEmpty()) {
        return false;
    }
    // The first remaining argument is the program, and the rest are its arguments.
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

} // namespace tav
