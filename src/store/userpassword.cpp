/*
 * Hashes the logon password with libsodium's Argon2id string format and checks typed text against
 * the stored value, keeping an empty password as empty text. Every libsodium call runs after a
 * one-time initialisation. WriteUserPassword hashes before it binds, so the query only ever
 * receives the hash or the empty text.
 */
#include "userpassword.h"

#include "connection.h"

#include <sodium.h>

namespace tav {

namespace {
void ensureSodium()
{
    // The static runs sodium_init once per process; later calls only look at the saved result.
    static const int ready = sodium_init();
    if (ready < 0) {
        throw DbError(QStringLiteral("The password library cannot be initialised."));
    }
}
} // namespace

QString HashUserPassword(const QString &plain)
{
    if (plain.isEmpty()) {
        return QString();
    }
    ensureSodium();
    const QByteArray bytes = plain.toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    // The function picks a random salt and writes a zero-terminated string that carries the salt
    // and cost settings, so verifying needs nothing else.
    if (crypto_pwhash_str(hashed, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw DbError(QStringLiteral("Not enough memory to hash the password."));
    }
    return QString::fromLatin1(hashed);
}

bool IsUserPasswordHash(const QString &stored)
{
    return stored.isEmpty() || (stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) &&
                                stored.toLatin1().size() < crypto_pwhash_STRBYTES);
}

bool CheckUserPassword(const QString &typed, const QString &stored)
{
    if (stored.isEmpty()) {
        return typed.isEmpty();
    }
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    // The value has to leave room in buffer for the terminating zero that crypto_pwhash_str_verify
    // reads up to.
    if (hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    char buffer[crypto_pwhash_STRBYTES] = {};
    std::copy(hash.cbegin(), hash.cend(), buffer);
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(buffer, bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

int WriteUserPassword(Query &query, const QString &plain)
{
    const QString stored = HashUserPassword(plain);
    query.setSql(QStringLiteral("update users set userpassword=? where userid=0"));
    query.bind(stored);
    return query.execute();
}

} // namespace tav
