/*
 * Holds one language section as a table of key, lowercased key and value, which LanguageText
 * searches linearly with ASCII-only case folding, and caches the dialog captions read from it at
 * load time. Until LoadLanguageSection runs, the table is empty and every lookup gives its
 * default.
 */
#include "language.h"

#include "profilefile.h"
#include "stringhelpers.h"

namespace tav {

namespace {
QVector<TLanguageStr> g_table;
TDialogCaptions g_captions;

// Only A–Z are folded, so "DlgTip" and "dlgtip" match, but non-ASCII letters keep their case.
QString lowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + 32);
        }
    }
    return result;
}
} // namespace

bool LoadLanguageSection(const QString &filePath, const QString &section)
{
    g_table.clear();
    const ProfileFile file(filePath);
    const QStringList keys = file.keys(section);
    for (const QString &key : keys) {
        g_table.append({key, lowerAscii(key), QString()});
    }
    // Values are read in a second pass over the table just built, and the captions below come only
    // after it, since LanguageText searches g_table.
    for (TLanguageStr &entry : g_table) {
        entry.Value = file.readString(section, entry.Key);
    }
    g_captions.DlgTip = LanguageText(QStringLiteral("DlgTip"));
    g_captions.DlgDebug = LanguageText(QStringLiteral("DlgDebug"));
    g_captions.DlgInfo = LanguageText(QStringLiteral("DlgInfo"));
    g_captions.DlgQuery = LanguageText(QStringLiteral("DlgQuery"));
    g_captions.DlgWarning = LanguageText(QStringLiteral("DlgWarning"));
    g_captions.DlgError = LanguageText(QStringLiteral("DlgError"));
    g_captions.DlgAbout = LanguageText(QStringLiteral("DlgAbout"));
    return file.loadState() != ProfileFile::LoadState::TooLarge;
}

QString LanguageText(const QString &key, const QString &defaultText)
{
    const QString wanted = lowerAscii(key);
    for (const TLanguageStr &entry : g_table) {
        // When two keys differ only in ASCII case, the first in file order wins.
        if (entry.KeyLower == wanted) {
            return ResolveLanguageEscapes(entry.Value);
        }
    }
    return defaultText;
}

const TDialogCaptions &DialogCaptions()
{
    return g_captions;
}

QString ErrorCaption()
{
    return g_captions.DlgError.isEmpty() ? QStringLiteral("错误") : g_captions.DlgError;
}

QString LibraryFailureText(const QString &libraryPath)
{
    QString text = LanguageText(QStringLiteral("ErrorLoadingDll"));
    if (text.trimmed().isEmpty())
        text = QStringLiteral("无法使用程序库：\n%s\n\n请重新安装本软件。");
    // Only the first "%s" takes the path, e.g. "无法加载 %s" with /opt/x.so gives "无法加载 /opt/x.so";
    // without one, the path goes on a line of its own.
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, libraryPath);
    else
        text += QLatin1Char('\n') + libraryPath;
    return text;
}

const QVector<TLanguageStr> &LanguageTable()
{
    return g_table;
}

} // namespace tav
