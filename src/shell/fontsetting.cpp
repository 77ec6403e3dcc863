/*
 * Converts a font setting between a settings-file section, QFont, and the Windows colour value.
 * The four style flags are stored as one code, which is an index into kStyleCodes. ReadFontSetting
 * replaces values that cannot be used with defaults. WriteFontSetting skips the style key when no
 * code matches the flags.
 */
#include "fontsetting.h"

#include "formfont.h"
#include "profilefile.h"
#include "wincolor.h"

namespace tav {

namespace {
struct StyleSet
{
    bool bold, italic, underline, strikeOut;
};

// Index = style code of the settings file.
constexpr StyleSet kStyleCodes[] = {
    {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
    {false, false, true, false},  {false, false, false, true}, {true, true, false, false},
    {true, false, true, false},   {true, false, false, true},  {false, true, true, false},
    {false, false, true, true},   {true, true, true, false},   {true, true, true, true},
};

} // namespace

QFont TFontSetting::toQFont() const
{
    QFont font(name);
    font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

QColor TFontSetting::qcolor() const
{
    return WinColor(color);
}

void TFontSetting::setFromQFont(const QFont &font)
{
    name = font.family();
    // A font sized in pixels reports a point size of -1, so the old size is kept.
    if (font.pointSize() > 0) {
        size = font.pointSize();
    }
    bold = font.bold();
    italic = font.italic();
    underline = font.underline();
    strikeOut = font.strikeOut();
}

void TFontSetting::setQColor(const QColor &c)
{
    color = ColorToWin(c);
}

int FontStyleCode(const TFontSetting &font)
{
    // The first matching entry wins. Combinations not in the table, such as italic with strike-out
    // alone, give -1.
    for (int code = 0; code < int(std::size(kStyleCodes)); ++code) {
        const StyleSet &set = kStyleCodes[code];
        if (set.bold == font.bold && set.italic == font.italic && set.underline == font.underline &&
            set.strikeOut == font.strikeOut) {
            return code;
        }
    }
    return -1;
}

void ApplyFontStyleCode(TFontSetting &font, int code)
{
    const StyleSet set =
        (code >= 0 && code < int(std::size(kStyleCodes))) ? kStyleCodes[code] : kStyleCodes[0];
    font.bold = set.bold;
    font.italic = set.italic;
    font.underline = set.underline;
    font.strikeOut = set.strikeOut;
}

TFontSetting ReadFontSetting(const ProfileFile &file, const QString &section)
{
    TFontSetting font;
    font.charset = int(file.readInteger(section, QStringLiteral("charset"), 1));
    font.name = file.readString(section, QStringLiteral("name"), QStringLiteral("Verdana"));
    if (font.name.trimmed().isEmpty()) {
        font.name = QStringLiteral("Verdana");
    }
    const qint64 size = file.readInteger(section, QStringLiteral("size"), 9);
    // A size no font can take falls back on the default.
    font.size = (size >= 1 && size <= MaxFontSize) ? int(size) : 9;
    ApplyFontStyleCode(font, int(file.readInteger(section, QStringLiteral("style"), 0)));
    const qint64 color = file.readInteger(section, QStringLiteral("color"), 0xFF4444);
    // System colour codes (high byte set) mean nothing here: black, as a font starts.
    font.color = (quint64(color) & 0xFF000000u) ? 0u : quint32(color);
    return font;
}

void WriteFontSetting(ProfileFile &file, const QString &section, const TFontSetting &font)
{
    file.writeInteger(section, QStringLiteral("charset"), font.charset);
    file.writeString(section, QStringLiteral("name"), font.name);
    file.writeInteger(section, QStringLiteral("size"), font.size);
    const int code = FontStyleCode(font);
    // With no matching code the style key is not written, so any value already in the file stays.
    if (code >= 0) {
        file.writeInteger(section, QStringLiteral("style"), code);
    }
    file.writeString(section, QStringLiteral("name"), font.name);
    file.writeInteger(section, QStringLiteral("color"), font.color);
}

} // namespace tav
