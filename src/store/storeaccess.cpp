/*
 * Refuses a read-only file, then requires the file's directory to be writable, both by owner
 * permission and for this process.
 */
#include "storeaccess.h"

#include "connectionstring.h"

#include <QFileInfo>

namespace tav {

bool CanWriteStoreFile(const QString &filePath)
{
    if (IsReadOnlyFile(filePath))
        return false;
    const QFileInfo directory(QFileInfo(filePath).absolutePath());
    return (directory.permissions() & QFileDevice::WriteOwner) && directory.isWritable();
}

} // namespace tav
