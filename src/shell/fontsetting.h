#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace tav {

class ProfileFile;

// A font as the settings file keeps it: face, size, character set, style and a
// platform colour value (0x00BBGGRR).
struct TFontSetting
{
    QString name = QStringLiteral("Verdana");
    int size = 9;
    int charset = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint32 color = 0xFF4444;

    QFont toQFont() const;
    QColor qcolor() const;
    void setFromQFont(const QFont &font);
    void setQColor(const QColor &c);
    bool operator==(const TFontSetting &) const = default;
};

// Style codes of the settings file; -1 for the four style sets that have no code.
int FontStyleCode(const TFontSetting &font);
void ApplyFontStyleCode(TFontSetting &font, int code);

TFontSetting ReadFontSetting(const ProfileFile &file, const QString &section);
void WriteFontSetting(ProfileFile &file, const QString &section, const TFontSetting &font);

} // namespace tav
