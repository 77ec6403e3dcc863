#include "enginecheck.h"

#include "language.h"
#include "messagebox.h"
#include "opener.h"

// The macro is defined before the header is included so that the header sees it.
#define SQLITE_HAS_CODEC 1
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

namespace tav {

namespace {
QString probeCipherVersion()
{
    sqlite3 *db = nullptr;
    QString version;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            version =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return version;
}

std::function<QString()> &probe()
{
    static std::function<QString()> p = probeCipherVersion;
    return p;
}
} // namespace

void SetEngineVersionProbe(std::function<QString()> p)
{
    // An empty function brings back the real probe, so the stored probe is never empty.
    probe() = p ? std::move(p) : std::function<QString()>(probeCipherVersion);
}

qint64 EngineVersionNumber(const QString &versionText)
{
    // The leading "major.minor" of texts such as "3.4.1" or "4.5.6 community".
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,6})(?:\\.(\\d{1,4}))?"));
    const QRegularExpressionMatch match = number.match(versionText);
    if (!match.hasMatch()) {
        return 0;
    }
    const qint64 major = match.captured(1).toLongLong();
    QString fraction = match.captured(2);
    fraction = fraction.leftJustified(4, QLatin1Char('0'));
    // The minor part is padded to four digits. "3.4.1" gives 3 and "4000", so 34000; "3.12" gives
    // 31200; "3" gives 30000. Text with no leading digits gives 0.
    return major * 10000 + fraction.toLongLong();
}

qint64 InstalledAdoVersion()
{
    try {
        // A probe that throws counts as no engine, 0.
        return EngineVersionNumber(probe()());
    } catch (...) {
        return 0;
    }
}

bool CheckDatabaseEngine(qint64 required)
{
    if (InstalledAdoVersion() >= required) {
        return true;
    }
    const auto answer = MessageBox::show(LanguageText(QStringLiteral("ADONotInstalled")) +
                                             QStringLiteral("\r\n\r\n") +
                                             LanguageText(QStringLiteral("DownLoadADO")),
                                         DialogCaptions().DlgError, MessageBox::Icon::Error,
                                         MessageBox::Buttons::YesNo, MessageBox::Result::Yes);
    if (answer == MessageBox::Result::Yes) {
        OpenUrl(LanguageText(QStringLiteral("DatabaseEngineAddress")));
        // After the download page is opened, the start is stopped.
        return false;
    }
    const auto go = MessageBox::show(
        LanguageText(QStringLiteral("ContinueAnyway")) + QStringLiteral("\r\n\r\n") +
            LanguageText(QStringLiteral("DlgWarning")) + QStringLiteral(":") +
            LanguageText(QStringLiteral("CauseSystemCorrupt")),
        LanguageText(QStringLiteral("DlgWarning")), MessageBox::Icon::Question,
        MessageBox::Buttons::OkCancel, MessageBox::Result::Ok);
    // Only Ok on the second question lets the program go on without the required engine.
    return go == MessageBox::Result::Ok;
}

} // namespace tav
