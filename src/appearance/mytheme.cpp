/*
 * Keeps the theme name and six colours in the user store under the caller's key plus "\Theme", and
 * checks theme names against a fixed list of ten. kThemeColors pairs each store value name with a
 * TMyTheme member pointer and a fallback. ReadTheme and WriteTheme loop over that same table.
 * ApplyThemeColorToForm puts the interface colour on a window's background.
 */
#include "mytheme.h"

#include "userstore.h"
#include "wincolor.h"

#include <QPalette>
#include <QWidget>

namespace tav {

// The base key that callers pass to ReadTheme and WriteTheme; the theme values sit below it under
// "\Theme".
const QString SettingsKey = QStringLiteral("Software\\Tavorin");

namespace {
const QString kThemeKey = QStringLiteral("\\Theme");
const QString kDefaultTheme = QStringLiteral("OfficeXP Style A");

// The colour values of the store, with the value used when one is missing or of another type.
struct ThemeColor
{
    const char *name;
    // A pointer to member, applied as theme.*field so one loop reads or writes each colour.
    quint32 TMyTheme::*field;
    quint32 fallback;
};
// InterfaceColor's fallback here is 0xFFF5F5 and the struct default is 0xF7F9F7. An open store
// missing the value gives the former; a store that cannot be opened leaves the latter.
constexpr ThemeColor kThemeColors[] = {
    {"InterfaceColor", &TMyTheme::InterfaceColor, 0xFFF5F5},
    {"ClientColor", &TMyTheme::ClientColor, 0xFFFFFF},
    {"DefDocColor", &TMyTheme::DefDocColor, 0xFFFFFF},
    {"FolderTreeColor", &TMyTheme::FolderTreeColor, 0xFFFFFF},
    {"ExampleColor", &TMyTheme::ExampleColor, 0xFFFFFF},
    {"WordColor", &TMyTheme::WordColor, 0xFFFFFF},
};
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
    // Keeps the caller's spelling: "officexp" stays "officexp", while CanonicalThemeName gives
    // "OfficeXP". An unknown name gives "OfficeXP Style A".
    return ThemeNames().contains(name, Qt::CaseInsensitive) ? name : kDefaultTheme;
}

QString CanonicalThemeName(const QString &name)
{
    for (const QString &registered : ThemeNames()) {
        if (registered.compare(name, Qt::CaseInsensitive) == 0) {
            return registered;
        }
    }
    return kDefaultTheme;
}

void ReadTheme(TMyTheme &theme, const QString &key)
{
    UserStoreKey store(key + kThemeKey, true);
    if (!store.isOpen()) {
        // When the store cannot be opened, the theme keeps whatever values it already held.
        return;
    }
    // A missing value, or one that is not text, falls back to the default theme name.
    const QString name = store.valueType(QStringLiteral("ThemeName")) == UserStoreKey::Type::Text
                             ? store.textValue(QStringLiteral("ThemeName"))
                             : kDefaultTheme;
    theme.ThemeName = ValidThemeName(name);
    for (const ThemeColor &c : kThemeColors) {
        // Read as int and cast back to quint32; WriteTheme stores the same bits through qint32.
        theme.*c.field =
            quint32(ReadRegistryInteger(store, QLatin1String(c.name), int(c.fallback), true));
    }
}

void WriteTheme(const TMyTheme &theme, const QString &key)
{
    UserStoreKey store(key + kThemeKey, true);
    if (!store.isOpen()) {
        return;
    }
    store.writeText(QStringLiteral("ThemeName"), theme.ThemeName);
    for (const ThemeColor &c : kThemeColors) {
        store.writeInteger(QLatin1String(c.name), qint32(theme.*c.field));
    }
    // Flushed once, after the name and all six colours are written.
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
    // Without auto-fill, the Window colour set above would not paint the widget's background.
    form->setAutoFillBackground(true);
}

} // namespace tav
