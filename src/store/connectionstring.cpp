/*
 * Builds and reads back the store's connection strings: a provider part, a data source path, an
 * optional read-only mode part and an optional password part, always in that order.
 * BuildConnectionString takes the provider from ProviderName and the mode from the file's
 * attributes, then hands the parts to ComposeConnectionString. ParseConnectionString finds the
 * fixed parts by their text instead of splitting on semicolons, so a semicolon inside the path
 * survives.
 */
#include "connectionstring.h"

#include <QFileInfo>

namespace tav {

namespace {
const QString ProviderPrefix = QStringLiteral("Provider=");
const QString SourcePrefix = QStringLiteral("Data Source=");
const QString ReadOnlyPart = QStringLiteral(";Mode=Read|Share Deny Read|Share Deny Write");
const QString PasswordPart =
    QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=");

} // namespace

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing file counts as read-only.
    if (!info.exists()) {
        return true;
    }
    // A file with mode 0644 on a read-only mount keeps its owner write bit, but isWritable() is
    // false.
    return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

QString ComposeConnectionString(const ConnectionParams &params)
{
    // ProviderName with "/d/py.dat" gives "Provider=SQLCipher;Data Source=/d/py.dat".
    QString s =
        ProviderPrefix + params.provider + QLatin1Char(';') + SourcePrefix + params.dataSource;
    if (params.readOnly) {
        s += ReadOnlyPart;
    }
    // An empty password leaves the password part out entirely.
    if (!params.password.isEmpty()) {
        s += PasswordPart + params.password;
    }
    return s;
}

QString BuildConnectionString(const QString &filePath, const QString &password)
{
    return ComposeConnectionString({ProviderName, filePath, IsReadOnlyFile(filePath), password});
}

ConnectionParams ParseConnectionString(const QString &connectionString)
{
    ConnectionParams p;
    QString rest = connectionString;
    if (rest.startsWith(ProviderPrefix, Qt::CaseInsensitive)) {
        const int semi = rest.indexOf(QLatin1Char(';'));
        // In "Provider=SQLCipher;..." the semicolon is at 18 and the prefix is 9 long, so 9
        // characters are taken. Without a semicolon the rest becomes empty, and only the provider
        // is filled.
        p.provider = rest.mid(ProviderPrefix.size(), semi < 0 ? -1 : semi - ProviderPrefix.size());
        rest = semi < 0 ? QString() : rest.mid(semi + 1);
    }
    // The data source has to follow the provider directly, or start the string when there is no
    // provider.
    if (!rest.startsWith(SourcePrefix, Qt::CaseInsensitive)) {
        return p;
    }
    rest = rest.mid(SourcePrefix.size());
    // Nothing follows the password, so it takes the rest of the string; the path ends at the
    // first of the two parts that may follow it.
    const int pw = rest.indexOf(PasswordPart, 0, Qt::CaseInsensitive);
    if (pw >= 0) {
        p.password = rest.mid(pw + PasswordPart.size());
        rest.truncate(pw);
    }
    // Searched only in the text before the password, because composing writes the mode first.
    const int ro = rest.indexOf(ReadOnlyPart, 0, Qt::CaseInsensitive);
    if (ro >= 0) {
        p.readOnly = true;
        rest.truncate(ro);
    }
    p.dataSource = rest;
    return p;
}

} // namespace tav
