#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tav {

// A profile (ini) file: sections and keys compared without case, numbers decimal or
// hexadecimal ("$FF", "0xFF"), text stored as GB18030 (a superset of GBK).
class ProfileFile
{
public:
    ProfileFile() = default;
    explicit ProfileFile(const QString &path);

    // Files above this size are refused unread: no settings or language file comes near it.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
    enum class LoadState
    {
        Loaded,
        Missing,
        Unreadable,
        TooLarge
    };

    // False when missing, unreadable or too large; the file is then empty.
    bool load(const QString &path);
    LoadState loadState() const { return m_loadState; }
    // Writes the whole file or leaves the old one (SafeFile); *error gets the system's reason.
    bool save(QString *error = nullptr) const;
    bool saveAs(const QString &path, QString *error = nullptr) const;
    QString path() const { return m_path; }

    QStringList sections() const;
    QStringList keys(const QString &section) const; // in file order
    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    qint64 readInteger(const QString &section, const QString &key, qint64 defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint64 value);
    void deleteKey(const QString &section, const QString &key);

    QByteArray toBytes() const;
    void fromBytes(const QByteArray &bytes);

    // Decimal, "$hex" or "0xhex"; false when the text is not such a number.
    static bool parseInteger(const QString &text, qint64 *value);

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QVector<Entry> entries;
        QHash<QString, int> index; // case-folded key -> its entry
        int find(const QString &key) const;
        void reindex();
    };
    int findSection(const QString &name) const;
    Section &ensureSection(const QString &name);

    QString m_path;
    LoadState m_loadState = LoadState::Missing;
    QVector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // case-folded name -> its section
};

} // namespace tav
