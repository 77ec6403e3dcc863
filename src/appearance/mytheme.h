#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tav {

struct TMyTheme
{
    QString ThemeName = QStringLiteral("OfficeXP Style A");
    quint32 InterfaceColor = 0xF7F9F7;
    quint32 ClientColor = 0xFFFFFF;
    quint32 DefDocColor = 0xFFFFFF;
    quint32 FolderTreeColor = 0xFFFFFF;
    quint32 ExampleColor = 0xFFFFFF;
    quint32 WordColor = 0xFFFFFF;
    bool operator==(const TMyTheme &) const = default;
};

extern const QString SettingsKey; // "Software\Tavorin"
const QStringList &ThemeNames();
QString ValidThemeName(const QString &name);
// The registered spelling of a valid name, else the default theme's name.
QString CanonicalThemeName(const QString &name);
void ReadTheme(TMyTheme &theme, const QString &key);
void WriteTheme(const TMyTheme &theme, const QString &key);

// The background of a dialog takes the interface colour.
void ApplyThemeColorToForm(QWidget *form, const TMyTheme &theme);

} // namespace tav
