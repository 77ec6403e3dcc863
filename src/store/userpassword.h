#pragma once

#include <QString>

namespace tav {

class Query;

// The logon password is kept as a salted Argon2id hash, never as typed. An empty password is
// stored as empty text: no logon is asked.
QString HashUserPassword(const QString &plain);

// True when the typed text is the password behind the stored value. An empty stored value
// accepts only the empty text; a value that is no valid hash accepts nothing.
bool CheckUserPassword(const QString &typed, const QString &stored);

// True when the stored value is a hash this program writes; the empty value counts as one.
bool IsUserPasswordHash(const QString &stored);

// Replaces the password of user 0; returns the number of rows changed (0: no user 0).
int WriteUserPassword(Query &query, const QString &plain);

} // namespace tav
