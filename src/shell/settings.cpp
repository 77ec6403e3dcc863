/*
 * Loads and saves the user options kept in the config file, with the theme handled through
 * ReadTheme and WriteTheme under SettingsKey. LoadSettings reads each option from the UserOptions
 * section with a default, clamps some of them into range, reports oversize files in error boxes,
 * and takes the database key from the Database section. Saving reopens the file and rewrites only
 * the keys set here. ConfigFileWritable refuses the save when the file was too large or
 * unreadable. RestoreFactoryFonts reads three fonts back from their original keys.
 */
#include "settings.h"

#include "appdir.h"
#include "language.h"
#include "messagebox.h"
#include "mytheme.h"
#include "profilefile.h"

#include <QDir>

namespace tav {

namespace {
// The section that holds the plain options read by readInt and written by SaveConfigFile.
const QString kOptions = QStringLiteral("UserOptions");

qint64 readInt(const ProfileFile &file, const char *key, qint64 defaultValue)
{
    return file.readInteger(kOptions, QLatin1String(key), defaultValue);
}

// The key of the data files is configuration, not code.
QString databasePassword(const ProfileFile &file)
{
    // An empty or absent Password falls back to the DatabasePassword of a default-constructed
    // Tuseroptions.
    const QString password =
        file.readString(QStringLiteral("Database"), QStringLiteral("Password"));
    return password.isEmpty() ? Tuseroptions().DatabasePassword : password;
}
} // namespace

QString ConfigFilePath()
{
    return AppFile(QStringLiteral("config.dat"));
}

// A file that loaded, or that does not exist yet, may be written. The error pointer may be null
// and is set only when refusing.
bool ConfigFileWritable(const ProfileFile &file, QString *error)
{
    // Written back from what was read, a file that could not be read would lose every key
    // this program does not own, the database key among them.
    switch (file.loadState()) {
    case ProfileFile::LoadState::Loaded:
    case ProfileFile::LoadState::Missing:
        return true;
    case ProfileFile::LoadState::TooLarge:
        if (error)
            *error = QStringLiteral("文件太大，不是本程序的设置文件");
        return false;
    case ProfileFile::LoadState::Unreadable:
        if (error)
            *error = QStringLiteral("文件无法读取");
        return false;
    }
    // Reached only for a state outside the listed ones.
    return false;
}

void LoadSettings(Tuseroptions &options, TMyTheme &theme)
{
    // The theme is read before the config file and apart from it.
    ReadTheme(theme, SettingsKey);

    Tuseroptions &o = options;
    // The language files are installed with the program, not kept with the data.
    o.LanguageIniPath = ResourceFile(QStringLiteral("lan.ini"));
    o.LanguageDlgPath = ResourceFile(QStringLiteral("lan.dlg"));
    QStringList refused;
    // The dialog language file joins the refused list when its section does not load.
    if (!LoadLanguageSection(o.LanguageDlgPath, QStringLiteral("language")))
        refused << o.LanguageDlgPath;

    const ProfileFile file(ConfigFilePath());
    // A too-large config file is reported, but the readers below still use the same file object.
    if (file.loadState() == ProfileFile::LoadState::TooLarge)
        refused << ConfigFilePath();
    // Shows one error box per refused file, naming its path with native separators. The limit in
    // the message is MaxFileSize in whole MB.
    for (const QString &path : std::as_const(refused))
        MessageBox::show(QStringLiteral("文件“%1”超过 %2 MB，不是本程序的设置文件，没有读取。\n"
                                        "程序使用出厂设置，退出时也不会改写这个文件。")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(ProfileFile::MaxFileSize / (1024 * 1024)),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
    // Only the low byte counts, and only 1 to 3 are kept: 2 stays 2, 0 and 4 become 1, and 258 has
    // low byte 2 and becomes 2.
    const quint8 pyk = quint8(readInt(file, "PykType", 1) & 0xFF);
    o.PykType = (pyk >= 1 && pyk <= 3) ? pyk : 1;
    o.SaveSettingsWhenExit = int(readInt(file, "SaveSettingsWhenExit", 1));
    o.thewaytoidentifystudent = int(readInt(file, "thewaytoidentifystudent", 0));
    o.PureTextOnly = readInt(file, "PureTextOnly", 1) != 0;
    o.examplemode = int(readInt(file, "examplemode", 1));
    o.DefaultStudentSortMode = quint8(readInt(file, "DefaultStudentSortMode", 0) & 0xFF);
    o.displaytoolbarcaptions = int(readInt(file, "displaytoolbarcaptions", 1));
    o.Showbuttonhint = int(readInt(file, "Showbuttonhint", 1));
    o.showpyhint = int(readInt(file, "showpyhint", 1));
    // Any value of 1 or more becomes 1; zero and negatives become 0.
    o.wordselectmode = readInt(file, "wordselectmode", 0) >= 1 ? 1 : 0;
    o.ShowSaveMessages = readInt(file, "ShowSaveMessages", 1) != 0 ? 1 : 0;
    o.UnifyAddress = readInt(file, "UnifyAddress", 1) != 0;

    o.pyfont = ReadFontSetting(file, QStringLiteral("pyfont"));
    o.examplefont = ReadFontSetting(file, QStringLiteral("examplefont"));
    o.wordfont = ReadFontSetting(file, QStringLiteral("wordfont"));
    o.Teacherfont = ReadFontSetting(file, QStringLiteral("Teacherfont"));
    o.Datefont = ReadFontSetting(file, QStringLiteral("Datefont"));

    // 275 when the key gives no value.
    o.RTFPYwidth = int(readInt(file, "RTFPYwidth", 275));
    o.ReopenLastClass = int(readInt(file, "ReopenLastClass", 1));
    o.LastClassId = qint32(readInt(file, "LastClassId", 0));
    o.LastStudentId = qint32(readInt(file, "LastStudentId", 0));
    o.AutoBackup = readInt(file, "AutoBackup", 1) != 0 ? 1 : 0;
    o.AutoBackupFolder = file.readString(kOptions, QStringLiteral("AutoBackupFolder"));
    o.LastBackupFolder = file.readString(kOptions, QStringLiteral("LastBackupFolder"));

    // Read last, with the same fallback ReadDatabasePassword uses.
    o.DatabasePassword = databasePassword(file);
}

// Reads the key from any config path, with the same default when it is empty.
QString ReadDatabasePassword(const QString &configPath)
{
    return databasePassword(ProfileFile(configPath));
}

// Writes the theme first, then the config file. The result and error come from the config file
// alone.
bool SaveSettings(const Tuseroptions &options, const TMyTheme &theme, QString *error)
{
    WriteTheme(theme, SettingsKey);
    return SaveConfigFile(options, error);
}

bool SaveConfigFile(const Tuseroptions &options, QString *error)
{
    const Tuseroptions &o = options;
    // Keys this program does not own (the factory fonts, the database key) stay as they are.
    ProfileFile file(ConfigFilePath());
    if (!ConfigFileWritable(file, error))
        return false;
    // With saving on exit turned off, only that flag is written, and the other keys keep their
    // last saved values.
    if (o.SaveSettingsWhenExit == 0) {
        file.writeInteger(kOptions, QStringLiteral("SaveSettingsWhenExit"), 0);
        return file.save(error);
    }
    file.writeInteger(kOptions, QStringLiteral("PykType"), o.PykType);
    file.writeInteger(kOptions, QStringLiteral("SaveSettingsWhenExit"), o.SaveSettingsWhenExit);
    file.writeInteger(kOptions, QStringLiteral("thewaytoidentifystudent"),
                      o.thewaytoidentifystudent);
    file.writeInteger(kOptions, QStringLiteral("examplemode"), o.examplemode);
    file.writeInteger(kOptions, QStringLiteral("DefaultStudentSortMode"), o.DefaultStudentSortMode);
    file.writeInteger(kOptions, QStringLiteral("PureTextOnly"), o.PureTextOnly ? 1 : 0);
    file.writeInteger(kOptions, QStringLiteral("displaytoolbarcaptions"), o.displaytoolbarcaptions);
    file.writeInteger(kOptions, QStringLiteral("Showbuttonhint"), o.Showbuttonhint);
    file.writeInteger(kOptions, QStringLiteral("showpyhint"), o.showpyhint);
    file.writeInteger(kOptions, QStringLiteral("wordselectmode"), o.wordselectmode);
    file.writeInteger(kOptions, QStringLiteral("ShowSaveMessages"), o.ShowSaveMessages);
    file.writeInteger(kOptions, QStringLiteral("UnifyAddress"), o.UnifyAddress ? 1 : 0);
    WriteFontSetting(file, QStringLiteral("pyfont"), o.pyfont);
    WriteFontSetting(file, QStringLiteral("examplefont"), o.examplefont);
    WriteFontSetting(file, QStringLiteral("wordfont"), o.wordfont);
    WriteFontSetting(file, QStringLiteral("teacherfont"), o.Teacherfont);
    WriteFontSetting(file, QStringLiteral("Datefont"), o.Datefont);
    file.writeInteger(kOptions, QStringLiteral("RTFPYwidth"), o.RTFPYwidth);
    file.writeInteger(kOptions, QStringLiteral("ReopenLastClass"), o.ReopenLastClass);
    file.writeInteger(kOptions, QStringLiteral("LastClassId"), o.LastClassId);
    file.writeInteger(kOptions, QStringLiteral("LastStudentId"), o.LastStudentId);
    file.writeInteger(kOptions, QStringLiteral("AutoBackup"), o.AutoBackup);
    file.writeString(kOptions, QStringLiteral("AutoBackupFolder"), o.AutoBackupFolder);
    file.writeString(kOptions, QStringLiteral("LastBackupFolder"), o.LastBackupFolder);
    return file.save(error);
}

// Resets only the three fonts that have original keys; Teacherfont and Datefont stay as they are.
// Nothing is saved here.
void RestoreFactoryFonts(Tuseroptions &options)
{
    const ProfileFile file(ConfigFilePath());
    options.pyfont = ReadFontSetting(file, QStringLiteral("originalpyfont"));
    options.examplefont = ReadFontSetting(file, QStringLiteral("originalexamplefont"));
    options.wordfont = ReadFontSetting(file, QStringLiteral("originalwordfont"));
}

} // namespace tav
