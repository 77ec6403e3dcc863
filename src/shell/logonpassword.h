#pragma once

#include "connection.h"

#include <QString>
#include <optional>

namespace tav {

// The stored logon password of user 0 (a hash, or empty when no logon is asked; empty as well,
// after a message, when there is no user 0 or the file is no readable store, which holds
// nothing to guard). Nothing when the store is there but held by another program for the
// moment: a password that cannot be read then must never pass for an empty one.
std::optional<QString> ReadUserPassword(tav::Query &query);
// The same on the comment store.
std::optional<QString> ReadUserPassword(Connection &store);

} // namespace tav
