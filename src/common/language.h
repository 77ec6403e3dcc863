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

// Replaces the language table with the keys of one section of a profile file.
void LoadLanguageSection(const QString &filePath, const QString &section);
QString LanguageText(const QString &key, const QString &defaultText = QString());
const TDialogCaptions &DialogCaptions();
const QVector<TLanguageStr> &LanguageTable();

} // namespace tav
