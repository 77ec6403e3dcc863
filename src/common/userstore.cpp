/*
 * Keeps per-user typed values in a profile file, one section per key path, each value stored as
 * text with a type tag in front. A UserStoreKey loads the whole file when constructed, then reads
 * and edits only its own section in memory, marking itself dirty on each change. flush, also run
 * by the destructor while dirty, reloads the file from disk and replaces just this key's section
 * there before saving. Changes that other keys saved to their sections in the meantime are
 * therefore kept. The store path is shared by the whole process and can be redirected before keys
 * are opened.
 */
#include "userstore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tav {

namespace {
// Empty until setStorePath is called; while it is empty, storePath works out the default location
// on every call.
QString g_storePath;

// Every written value starts with one of these tags. writeText always adds sz:, so text such as
// dword:5 is stored as sz:dword:5 and still reads back as text.
const QString kIntegerPrefix = QStringLiteral("dword:");
const QString kTextPrefix = QStringLiteral("sz:");
} // namespace

QString UserStoreKey::storePath()
{
    // A path set through setStorePath wins over the environment.
    if (!g_storePath.isEmpty()) {
        return g_storePath;
    }
    // With XDG_CONFIG_HOME unset or empty the store is $HOME/.config/Tavorin/userstore.ini.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/Tavorin/userstore.ini");
}

void UserStoreKey::setStorePath(const QString &path)
{
    g_storePath = path;
}

UserStoreKey::UserStoreKey(const QString &keyPath, bool create) : m_keyPath(keyPath)
{
    const QString path = storePath();
    const QFileInfo info(path);
    // An existing file is loaded whole. Without create, the key counts as open only if its section
    // is already there, with the section name compared without case.
    if (info.exists()) {
        m_open = m_file.load(path);
        if (m_open && !create && !m_file.sections().contains(keyPath, Qt::CaseInsensitive)) {
            m_open = false;
        }
    } else if (create) {
        m_open = QDir().mkpath(info.absolutePath());
        m_file.load(path); // sets the path; the file appears on the first flush
        m_dirty = true;
    }
}

UserStoreKey::~UserStoreKey()
{
    // The result of flush is dropped here, so a caller that must know whether the save failed
    // calls flush itself.
    if (m_dirty) {
        flush();
    }
}

UserStoreKey::Type UserStoreKey::valueType(const QString &name) const
{
    // A closed key reports every value as missing.
    if (!m_open || !m_file.hasKey(m_keyPath, name)) {
        return Type::Missing;
    }
    const QString raw = m_file.readString(m_keyPath, name);
    // The value counts as an integer only when a parseable number follows the tag; dword:abc
    // counts as text.
    if (raw.startsWith(kIntegerPrefix)) {
        qint64 value = 0;
        return ProfileFile::parseInteger(raw.mid(kIntegerPrefix.size()), &value) ? Type::Integer
                                                                                 : Type::Text;
    }
    return Type::Text;
}

qint32 UserStoreKey::integerValue(const QString &name) const
{
    qint64 value = 0;
    // The tag is not checked: as many characters as the tag is long are cut from whatever is
    // stored. Callers therefore ask valueType first, as ReadRegistryInteger does.
    ProfileFile::parseInteger(m_file.readString(m_keyPath, name).mid(kIntegerPrefix.size()),
                              &value);
    // The parsed 64-bit value is cut down to 32 bits.
    return qint32(value);
}

QString UserStoreKey::textValue(const QString &name) const
{
    const QString raw = m_file.readString(m_keyPath, name);
    // Values without the sz: tag, integer ones such as dword:5 included, come back unchanged.
    return raw.startsWith(kTextPrefix) ? raw.mid(kTextPrefix.size()) : raw;
}

void UserStoreKey::writeInteger(const QString &name, qint32 value)
{
    // Writes and deletions on a key that is not open are ignored and leave it clean.
    if (!m_open) {
        return;
    }
    // For example, writeInteger("Size", 12) stores dword:12.
    m_file.writeString(m_keyPath, name, kIntegerPrefix + QString::number(value));
    m_dirty = true;
}

void UserStoreKey::writeText(const QString &name, const QString &value)
{
    if (!m_open) {
        return;
    }
    m_file.writeString(m_keyPath, name, kTextPrefix + value);
    m_dirty = true;
}

void UserStoreKey::deleteValue(const QString &name)
{
    if (!m_open) {
        return;
    }
    m_file.deleteKey(m_keyPath, name);
    m_dirty = true;
}

bool UserStoreKey::flush()
{
    if (!m_open) {
        return false;
    }
    // Other keys may have been written since this one was opened: merge into the file on disk.
    ProfileFile onDisk(storePath());
    // The key's section on disk is emptied and then refilled from memory, so values removed here
    // with deleteValue disappear from disk as well; every other section keeps what is on disk.
    for (const QString &key : onDisk.keys(m_keyPath)) {
        onDisk.deleteKey(m_keyPath, key);
    }
    for (const QString &key : m_file.keys(m_keyPath)) {
        onDisk.writeString(m_keyPath, key, m_file.readString(m_keyPath, key));
    }
    // The dirty flag is cleared before the save, so the destructor does not retry a save that
    // failed.
    m_dirty = false;
    return onDisk.saveAs(storePath());
}

int ReadRegistryInteger(UserStoreKey &key, const QString &name, int defaultValue,
                        bool deleteIfWrongType)
{
    // A text value under an integer name gives the default. When asked, it is also deleted, but
    // that deletion only marks the key dirty and reaches disk on the next flush.
    switch (key.valueType(name)) {
    case UserStoreKey::Type::Integer:
        return key.integerValue(name);
    case UserStoreKey::Type::Text:
        if (deleteIfWrongType) {
            key.deleteValue(name);
        }
        return defaultValue;
    case UserStoreKey::Type::Missing:
        break;
    }
    return defaultValue;
}

bool ReadRegistryBool(UserStoreKey &key, const QString &name, bool defaultValue,
                      bool deleteIfWrongType)
{
    // Any nonzero stored integer reads as true; for example, a stored 2 gives true and a missing
    // value gives defaultValue.
    return ReadRegistryInteger(key, name, defaultValue ? 1 : 0, deleteIfWrongType) != 0;
}

} // namespace tav
