#pragma once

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

    bool load(const QString &path); // false when missing or unreadable; the file is then empty
    // Writes atomically: a crash never leaves a half-written file.
    bool save() const;
    bool saveAs(const QString &path) const;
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
    };
    int findSection(const QString &name) const;
    Section &ensureSection(const QString &name);

    QString m_path;
    QVector<Section> m_sections;
};

} // namespace tav
