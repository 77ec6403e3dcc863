#pragma once

#include "connection.h"

#include <QString>
#include <memory>

namespace tav {

// The library files by PykType - 1: primary, junior and senior school.
extern const QString LibraryFileNames[3];
inline const QString CommentFileName = QStringLiteral("py.dat");

// The data module: Conn and Query on py.dat, ADOConn and ADOQuery on the active library.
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
    tav::Query Query{&Conn};
    Connection ADOConn;
    tav::Query ADOQuery{&ADOConn};
};

// The program-wide data module. Created on first use; tests may install their own.
Tdm &dm();
void SetDm(std::unique_ptr<Tdm> module);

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
