#include "appdir.h"

#include "stringhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tav {

namespace {
QString g_appDir;
QString g_pluginDir;

QString executableDir(char **argv)
{
    // /proc/self/exe names the real program file even when started through a link.
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) {
        return QFileInfo(self.symLinkTarget()).absolutePath();
    }
    if (argv && argv[0]) {
        return QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    }
    return QDir::currentPath();
}

QString clean(const QString &dir)
{
    return ExcludeTrailingSeparator(QDir::cleanPath(QDir(dir).absolutePath()));
}

// The executable's directory, the default of both the program and the plug-in directory.
QString executableDirectory()
{
    return clean(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                              : executableDir(nullptr));
}
} // namespace

QString AppDir()
{
    if (g_appDir.isEmpty()) {
        g_appDir = executableDirectory();
    }
    return g_appDir;
}

void SetAppDir(const QString &dir)
{
    g_appDir = clean(dir);
}

QString PluginDir()
{
    if (g_pluginDir.isEmpty()) {
        g_pluginDir = executableDirectory();
    }
    return g_pluginDir;
}

void SetPluginDir(const QString &dir)
{
    g_pluginDir = clean(dir);
}

QString AppFile(const QString &name)
{
    return AppDir() + QLatin1Char('/') + name;
}

void InitAppDirs(int argc, char **argv)
{
    const QString exeDir = executableDir(argv);
    g_pluginDir = clean(exeDir);
    QString home = qEnvironmentVariable("TAVORIN_HOME");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--home") == 0) {
            home = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    g_appDir = clean(home.isEmpty() ? exeDir : home);
}

} // namespace tav
