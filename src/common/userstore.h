#pragma once

#include "profilefile.h"

#include <QString>

namespace tav {

// The per-user typed store that stands in for the registry: a file under
// $XDG_CONFIG_HOME/Tavorin/ holding key paths ("Software\Tavorin\Theme"), value names compared
// without case, and each value's type (32-bit integer or text).
class UserStoreKey
{
public:
    enum class Type
    {
        Missing,
        Integer,
        Text
    };

    // Opens (and with create, creates) a key; isOpen() is false when the store is unusable.
    explicit UserStoreKey(const QString &keyPath, bool create = true);
    ~UserStoreKey();
    UserStoreKey(const UserStoreKey &) = delete;
    UserStoreKey &operator=(const UserStoreKey &) = delete;

    bool isOpen() const { return m_open; }
    Type valueType(const QString &name) const;
    qint32 integerValue(const QString &name) const;
    QString textValue(const QString &name) const;
    void writeInteger(const QString &name, qint32 value);
    void writeText(const QString &name, const QString &value);
    void deleteValue(const QString &name);
    // Written to disk on close (destruction) or explicitly.
    bool flush();

    static QString storePath();
    // Tests point the store at their own file.
    static void setStorePath(const QString &path);

private:
    QString m_keyPath;
    ProfileFile m_file;
    bool m_open = false;
    bool m_dirty = false;
};

int ReadRegistryInteger(UserStoreKey &key, const QString &name, int defaultValue,
                        bool deleteIfWrongType);
bool ReadRegistryBool(UserStoreKey &key, const QString &name, bool defaultValue,
                      bool deleteIfWrongType);

} // namespace tav
