#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace tav {

QLocale QtDialogLocale(const QLocale &system)
{
    if (system.language() == QLocale::Chinese)
        return system;
    return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
}

QString InstallQtTranslations(const QLocale &system, const QString &directory)
{
    const QLocale locale = QtDialogLocale(system);
    QLocale::setDefault(locale);
    const QString dir =
        directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : directory;
    // One translator for the application's life; a second call replaces the first.
    static QTranslator *installed = nullptr;
    auto translator = std::make_unique<QTranslator>();
    // The locale's own catalogue (zh_TW, zh_HK falling back by script), else simplified.
    bool loaded = translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir);
    if (!loaded)
        loaded = translator->load(QStringLiteral("qtbase_zh_CN"), dir);
    if (!loaded)
        return QString();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return installed->language();
}

} // namespace tav
