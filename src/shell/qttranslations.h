#pragma once

#include <QLocale>
#include <QString>

namespace tav {

// Qt's own dialogs (open, save, print, page setup, colour, font) speak the program's language:
// the user's own Chinese when the desktop runs in one, else simplified Chinese.
QLocale QtDialogLocale(const QLocale &system);

// Installs Qt's translations for QtDialogLocale(system) from directory (Qt's translations
// directory when empty) and makes that locale the default one, so that dialogs measure pages
// in millimetres as well. Returns the name of the catalogue loaded, empty when none was found.
QString InstallQtTranslations(const QLocale &system = QLocale::system(),
                              const QString &directory = QString());

} // namespace tav
