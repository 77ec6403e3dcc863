#pragma once

#include <QString>

namespace tav {

// Whether comments can be saved into this database file: the file can be written, and so can
// its directory, where the engine keeps the journal of every write.
bool CanWriteStoreFile(const QString &filePath);

} // namespace tav
