#pragma once

#include "fontsetting.h"

#include <QString>

namespace tav {

struct TGeneralVar
{
    QString ProductCaption;
    bool StartupComplete = false;
};

struct Tuseroptions
{
    int SaveSettingsWhenExit = 1;
    QString LanguageIniPath;
    QString LanguageDlgPath;
    int RTFPYwidth = 275;
    int examplemode = 1;
    int displaytoolbarcaptions = 1;
    quint8 DefaultStudentSortMode = 0;
    int thewaytoidentifystudent = 0;
    bool PureTextOnly = true;
    TFontSetting pyfont;
    TFontSetting examplefont;
    TFontSetting wordfont;
    TFontSetting Teacherfont;
    TFontSetting Datefont;
    int Showbuttonhint = 1;
    int showpyhint = 1;
    int wordselectmode = 0;
    // Zero: a successful save says so in a status line instead of a message box to dismiss.
    int ShowSaveMessages = 1;
    // A sentence inserted into a comment takes the comment's form of address (你 or 该生).
    bool UnifyAddress = true;
    quint8 PykType = 1;
    // Non-zero: the start reopens the class and student current at the last exit.
    int ReopenLastClass = 1;
    qint32 LastClassId = 0;
    qint32 LastStudentId = 0;
    // Automatic backups of py.dat, and a second folder each one is also copied to.
    int AutoBackup = 1;
    QString AutoBackupFolder;
    // Where the last backup the teacher made went; the restore looks there first.
    QString LastBackupFolder;
    // The key of the database files; read from config.dat, never written back or shown.
    QString DatabasePassword = QStringLiteral("kestrapin");
    bool operator==(const Tuseroptions &) const = default;
};

class ProfileFile;
struct TMyTheme;

// The settings file in the data directory.
QString ConfigFilePath();
// False, with the reason in *error, when the settings file was there but could not be read:
// writing it back would lose what it holds.
bool ConfigFileWritable(const ProfileFile &file, QString *error = nullptr);

void LoadSettings(Tuseroptions &options, TMyTheme &theme);
// The key of the data files named in a settings file, or the default key.
QString ReadDatabasePassword(const QString &configPath);
// False when config.dat could not be written (it then keeps its old content); *error holds
// the system's reason.
bool SaveSettings(const Tuseroptions &options, const TMyTheme &theme, QString *error = nullptr);
// The config.dat half of SaveSettings: every key, or only "SaveSettingsWhenExit" when it is 0.
bool SaveConfigFile(const Tuseroptions &options, QString *error = nullptr);

// Reads the factory fonts into pyfont, examplefont and wordfont.
void RestoreFactoryFonts(Tuseroptions &options);

} // namespace tav
