#pragma once

#include "autobackup.h"
#include "connection.h"

#include <QString>
#include <memory>

namespace tav {

// The library files by PykType - 1: primary, junior and senior school.
extern const QString LibraryFileNames[3];
inline const QString CommentFileName = QStringLiteral("py.dat");

// The data module: Conn on py.dat, ADOConn on the active library, and the automatic backups of
// py.dat. Made once in main and handed to the windows that read or write the files; each
// operation makes its own query on the connection it needs.
class Tdm
{
public:
    Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // Sets both connection strings; opens nothing. The password is the configured setting.
    void DataModuleCreate(const QString &appDir, int pykType, const QString &databasePassword);

    // The library file of a PykType (1..3; anything else counts as 1).
    static QString LibraryFileName(int pykType);

    Connection Conn;
    Connection ADOConn;
    AutoBackup Backups{Conn};
};

// What reading the logon password of user 0 found; nothing is shown.
struct TUserPasswordRead
{
    bool readable = false;  // false: the store could not be read (locked, damaged, too old)
    bool busy = false;      // not readable because another program holds it for the moment
    bool userFound = false; // false: the file has no user 0
    QString password;       // the stored hash; empty when no logon is asked
    QString error;          // the engine's message when the store could not be read
};
TUserPasswordRead ReadStoredUserPassword(tav::Query &query);

} // namespace tav
