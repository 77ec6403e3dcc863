#include "mytheme.h"

#include "userstore.h"
#include "wincolor.h"

#include <QPalette>
#include <QWidget>

namespace tav {

TMyTheme MyTheme;

const QString SettingsKey = QStringLiteral("Software\\Tavorin");

namespace {
const QString kThemeKey = QStringLiteral("\\Theme");
const QString kDefaultTheme = QStringLiteral("OfficeXP Style A");
} // namespace

const QStringList &ThemeNames()
{
    static const QStringList names = {
        QStringLiteral("Default"),          QStringLiteral("Stripes"),
        QStringLiteral("OfficeXP"),         QStringLiteral("Office11 Adaptive"),
        QStringLiteral("OfficeXP Style A"), QStringLiteral("OfficeXP Style B"),
        QStringLiteral("Stripes Style A"),  QStringLiteral("Stripes Style B"),
        QStringLiteral("Stripes Style C"),  QStringLiteral("Stripes Style D"),
    };
    return names;
}

QString ValidThemeName(const QString &name)
{
    return ThemeNames().contains(name, Qt::CaseInsensitive) ? name : kDefaultTheme;
}

void ReadTheme(TMyTheme &theme, const QString &key)
{
    UserStoreKey store(key + kThemeKey, true);
    if (!store.isOpen()) {
        return;
    }
    const QString name = store.valueType(QStringLiteral("ThemeName")) == UserStoreKey::Type::Text
                             ? store.textValue(QStringLiteral("ThemeName"))
                             : kDefaultTheme;
    theme.ThemeName = ValidThemeName(name);
    auto color = [&store](const char *value, quint32 fallback) {
        return quint32(ReadRegistryInteger(store, QLatin1String(value), int(fallback), true));
    };
    theme.InterfaceColor = color("InterfaceColor", 0xFFF5F5);
    theme.ClientColor = color("ClientColor", 0xFFFFFF);
    theme.DefDocColor = color("DefDocColor", 0xFFFFFF);
    theme.FolderTreeColor = color("FolderTreeColor", 0xFFFFFF);
    theme.ExampleColor = color("ExampleColor", 0xFFFFFF);
    theme.WordColor = color("WordColor", 0xFFFFFF);
}

void WriteTheme(const TMyTheme &theme, const QString &key)
{
    UserStoreKey store(key + kThemeKey, true);
    if (!store.isOpen()) {
        return;
    }
    store.writeText(QStringLiteral("ThemeName"), theme.ThemeName);
    store.writeInteger(QStringLiteral("InterfaceColor"), qint32(theme.InterfaceColor));
    store.writeInteger(QStringLiteral("ClientColor"), qint32(theme.ClientColor));
    store.writeInteger(QStringLiteral("DefDocColor"), qint32(theme.DefDocColor));
    store.writeInteger(QStringLiteral("FolderTreeColor"), qint32(theme.FolderTreeColor));
    store.writeInteger(QStringLiteral("ExampleColor"), qint32(theme.ExampleColor));
    store.writeInteger(QStringLiteral("WordColor"), qint32(theme.WordColor));
    store.flush();
}

void ApplyThemeColorToForm(QWidget *form, const TMyTheme &theme)
{
    if (!form) {
        return;
    }
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, WinColor(theme.InterfaceColor));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}

} // namespace tav
