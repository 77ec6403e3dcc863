#pragma once

#include <QString>
#include <functional>

namespace tav {

// The data directory: where the data files live (py.dat, config.dat, the sentence libraries)
// and where exports, backups and py.old go. Never ends with a separator.
QString AppDir();
void SetAppDir(const QString &dir);

// Where the plug-in libraries are: beside the executable in a build, the program's private
// library directory when installed.
QString PluginDir();
void SetPluginDir(const QString &dir);

// Files installed with the program and never written by it: the language file, the help and
// the factory data files. The executable's directory in a build, share/tavorin when installed.
QString ResourceDir();
void SetResourceDir(const QString &dir);

// Path of a file in the data directory.
QString AppFile(const QString &name);
// Path of a file installed with the program.
QString ResourceFile(const QString &name);

// The choice of the data directory; the first that applies wins.
class DataDirectory
{
public:
    enum class Source
    {
        HomeOption,       // --home DIR
        HomeVariable,     // TAVORIN_HOME
        ProgramDirectory, // writable and holding py.dat: a build, or a copied program folder
        UserData          // $XDG_DATA_HOME/Tavorin, ~/.local/share/Tavorin by default
    };

    struct Inputs
    {
        QString programDir;
        QString homeOption;
        QString homeVariable;
        QString xdgDataHome;
        QString userHome;
        std::function<bool(const QString &dir)> isWritable; // the file system's answer when unset
    };

    struct Choice
    {
        QString path;
        Source source = Source::ProgramDirectory;
    };

    // Inputs from this process's environment.
    static Inputs fromEnvironment(const QString &programDir, const QString &homeOption);
    static Choice choose(const Inputs &inputs);
};

// Sets the program's directories from the executable's place; homeOption is the value of
// --home (empty when not given). Call once from main before anything reads AppDir.
DataDirectory::Choice InitAppDirs(const QString &homeOption);
// The same, reading --home DIR from the arguments.
void InitAppDirs(int argc, char **argv);

} // namespace tav
