#pragma once

#include <QString>

namespace tav {

// The provider this store answers to; the rest of the connection string keeps its usual form.
inline const QString ProviderName = QStringLiteral("SQLCipher");

// "Provider=...;Data Source=<path>", the read-only mode when the file is read-only or its
// attributes cannot be read, and the password part when a password is given.
QString BuildConnectionString(const QString &filePath, const QString &password);

// What a connection string says, read back when the connection opens.
struct ConnectionParams
{
    QString provider;
    QString dataSource;
    bool readOnly = false;
    QString password;
};

// The read-only attribute of a file: its owner may not write it, or it cannot be written at
// all (a read-only medium). A file whose attributes cannot be read counts as read-only.
bool IsReadOnlyFile(const QString &path);

// The string for the given parts, in the order and form above.
QString ComposeConnectionString(const ConnectionParams &params);
ConnectionParams ParseConnectionString(const QString &connectionString);

} // namespace tav
