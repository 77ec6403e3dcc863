#pragma once

#include <QString>

namespace tav {

// The program directory: where every data file of the program lives. It is the executable's
// directory unless --home DIR or TAVORIN_HOME moved it. Never ends with a separator.
QString AppDir();
void SetAppDir(const QString &dir);

// Where the plug-in libraries are: always the executable's directory.
QString PluginDir();
void SetPluginDir(const QString &dir);

// Path of a file in the program directory.
QString AppFile(const QString &name);

// Reads --home DIR and TAVORIN_HOME; call once from main before anything reads AppDir.
void InitAppDirs(int argc, char **argv);

} // namespace tav
