#pragma once

#include <QString>
#include <QVector>

namespace tav {

struct TLanguageStr
{
    QString Key;
    QString KeyLower;
    QString Value;
};

struct TDialogCaptions
{
    QString DlgTip, DlgDebug, DlgInfo, DlgQuery, DlgWarning, DlgError, DlgAbout;
};

// Replaces the language table with the keys of one section of a profile file. False when the
// file was refused for its size: the table is then empty.
bool LoadLanguageSection(const QString &filePath, const QString &section);
QString LanguageText(const QString &key, const QString &defaultText = QString());
const TDialogCaptions &DialogCaptions();
// The caption of error messages: the language text, or "错误" without one.
QString ErrorCaption();

// The message for a program library (conversion or printing) that cannot be used: missing,
// damaged, foreign or without its entry. The language text "ErrorLoadingDll" with the path in
// place of its "%s", or a Chinese text when the language file has none.
QString LibraryFailureText(const QString &libraryPath);
const QVector<TLanguageStr> &LanguageTable();

} // namespace tav
