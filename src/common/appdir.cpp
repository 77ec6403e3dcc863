#include "appdir.h"

#include "stringhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tav {

namespace {
QString g_appDir;
QString g_pluginDir;
QString g_resourceDir;

QString clean(const QString &dir)
{
    return ExcludeTrailingSeparator(QDir::cleanPath(QDir(dir).absolutePath()));
}

// The executable's directory. /proc/self/exe names the real program file even when it was
// started through a link (as /usr/bin links to an alternative would be).
QString executableDirectory()
{
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) {
        return clean(QFileInfo(self.symLinkTarget()).absolutePath());
    }
    if (QCoreApplication::instance()) {
        return clean(QCoreApplication::applicationDirPath());
    }
    return clean(QDir::currentPath());
}

// Installed, the executable's directory has a sibling tree (../lib/tavorin, ../share/tavorin);
// in a build everything is beside the executable.
QString installedOrBeside(const QString &exeDir, const char *relative)
{
    const QString installed = clean(exeDir + QLatin1Char('/') + QLatin1String(relative));
    return QFileInfo(installed).isDir() ? installed : exeDir;
}

// A directory not set yet is found from the executable's place when first asked for.
QString fromExecutable(QString &dir, const char *relative)
{
    if (dir.isEmpty()) {
        dir = installedOrBeside(executableDirectory(), relative);
    }
    return dir;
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
    return fromExecutable(g_pluginDir, TAVORIN_PLUGIN_SUBDIR);
}

void SetPluginDir(const QString &dir)
{
    g_pluginDir = clean(dir);
}

QString ResourceDir()
{
    return fromExecutable(g_resourceDir, TAVORIN_RESOURCE_SUBDIR);
}

void SetResourceDir(const QString &dir)
{
    g_resourceDir = clean(dir);
}

QString AppFile(const QString &name)
{
    return AppDir() + QLatin1Char('/') + name;
}

QString ResourceFile(const QString &name)
{
    return ResourceDir() + QLatin1Char('/') + name;
}

DataDirectory::Inputs DataDirectory::fromEnvironment(const QString &programDir,
                                                     const QString &homeOption)
{
    Inputs in;
    in.programDir = programDir;
    in.homeOption = homeOption;
    in.homeVariable = qEnvironmentVariable("TAVORIN_HOME");
    in.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.userHome = QDir::homePath();
    return in;
}

DataDirectory::Choice DataDirectory::choose(const Inputs &in)
{
    if (!in.homeOption.isEmpty()) {
        return {clean(in.homeOption), Source::HomeOption};
    }
    if (!in.homeVariable.isEmpty()) {
        return {clean(in.homeVariable), Source::HomeVariable};
    }
    const bool writable =
        in.isWritable ? in.isWritable(in.programDir) : QFileInfo(in.programDir).isWritable();
    if (writable && QFileInfo::exists(in.programDir + QStringLiteral("/py.dat"))) {
        return {clean(in.programDir), Source::ProgramDirectory};
    }
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
    const QString dataHome = QDir::isAbsolutePath(in.xdgDataHome)
                                 ? in.xdgDataHome
                                 : in.userHome + QStringLiteral("/.local/share");
    return {clean(dataHome + QStringLiteral("/Tavorin")), Source::UserData};
}

DataDirectory::Choice InitAppDirs(const QString &homeOption)
{
    const QString exeDir = executableDirectory();
    g_pluginDir = installedOrBeside(exeDir, TAVORIN_PLUGIN_SUBDIR);
    g_resourceDir = installedOrBeside(exeDir, TAVORIN_RESOURCE_SUBDIR);
    const DataDirectory::Choice choice =
        DataDirectory::choose(DataDirectory::fromEnvironment(exeDir, homeOption));
    g_appDir = choice.path;
    return choice;
}

void InitAppDirs(int argc, char **argv)
{
    QString home;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--home") == 0) {
            home = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    InitAppDirs(home);
}

} // namespace tav
