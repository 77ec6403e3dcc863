/*
 * Holds a profile file in memory as ordered sections of ordered key/value entries, each with a
 * hash from the case-folded name to the position of its first match. load reads at most
 * MaxFileSize bytes and hands them to fromBytes, which decodes GB18030 and rebuilds sections and
 * indexes. The read and write calls then work on memory only, and save or saveAs serialise
 * everything through toBytes and WriteFileSafely. Any change to an entry list must keep its index
 * pointing at the first entry of each folded key. Comments and blank lines are dropped on reading,
 * so a saved file no longer has them.
 */
#include "profilefile.h"

#include "safefile.h"
#include "stringhelpers.h"

#include <QFile>

namespace tav {

ProfileFile::ProfileFile(const QString &path)
{
    load(path);
}

bool ProfileFile::load(const QString &path)
{
    // The path is set and the contents emptied before any check, so a failed load leaves an empty
    // file whose save writes to this path.
    m_path = path;
    m_sections.clear();
    m_sectionIndex.clear();
    QFile file(path);
    if (!file.exists()) {
        m_loadState = LoadState::Missing;
        return false;
    }
    if (file.size() > MaxFileSize) {
        m_loadState = LoadState::TooLarge;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadState = LoadState::Unreadable;
        return false;
    }
    // A file that grew after the size was looked at is still refused.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        m_loadState = LoadState::TooLarge;
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        m_loadState = LoadState::Unreadable;
        return false;
    }
    fromBytes(bytes);
    m_loadState = LoadState::Loaded;
    return true;
}

void ProfileFile::fromBytes(const QByteArray &bytes)
{
    m_sections.clear();
    m_sectionIndex.clear();
    const QString text = FromGbk(bytes);
    int current = -1;
    qsizetype start = 0;
    // Using <= lets a last line without a break, or an empty text, still pass once: "a\r\nb"
    // yields "a" and "b".
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QLatin1Char('\r')) {
            ++end;
        }
        const QString line = text.mid(start, end - start).trimmed();
        // A CR LF pair counts as one break; a lone CR or LF each ends a line.
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n')) {
            ++end;
        }
        start = end + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        // "[Name]" and "[Name" both give "Name"; a repeated header reopens the first section of
        // that name instead of adding another.
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            ensureSection(name);
            current = m_sectionIndex.value(name.toCaseFolded());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (current < 0 || eq <= 0) {
            continue; // garbage, or a key before any section
        }
        QString value = line.mid(eq + 1).trimmed();
        // Values written in quotes lose them on reading, as profile files always did.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"'))) {
            // Only a pair of quotes is removed: "\"x\"" becomes x, while a lone quote character
            // stays.
            value = value.mid(1, value.size() - 2);
        }
        Section &section = m_sections[current];
        const QString key = line.left(eq).trimmed();
        // The first of repeated keys is the one read, as before; later ones stay in the file.
        const QString folded = key.toCaseFolded();
        if (!section.index.contains(folded))
            section.index.insert(folded, int(section.entries.size()));
        section.entries.append({key, value});
    }
}

// Every section is written, even one without entries, and each line ends in CR LF; entries sharing
// a key are all written back in order.
QByteArray ProfileFile::toBytes() const
{
    QString text;
    for (const Section &section : m_sections) {
        text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Entry &entry : section.entries) {
            text += entry.key + QLatin1Char('=') + entry.value + QStringLiteral("\r\n");
        }
    }
    return ToGbk(text);
}

bool ProfileFile::save(QString *error) const
{
    return saveAs(m_path, error);
}

bool ProfileFile::saveAs(const QString &path, QString *error) const
{
    return WriteFileSafely(path, toBytes(), error);
}

int ProfileFile::Section::find(const QString &key) const
{
    return index.value(key.toCaseFolded(), -1);
}

// Keeps the first position of each folded key, the same rule fromBytes applies, so a duplicate
// further down stays hidden.
void ProfileFile::Section::reindex()
{
    index.clear();
    for (int i = 0; i < entries.size(); ++i) {
        const QString folded = entries[i].key.toCaseFolded();
        if (!index.contains(folded))
            index.insert(folded, i);
    }
}

int ProfileFile::findSection(const QString &name) const
{
    return m_sectionIndex.value(name.toCaseFolded(), -1);
}

// Returns the existing section whatever the case of the given name; a new one is appended at the
// end and keeps the name's case as given.
ProfileFile::Section &ProfileFile::ensureSection(const QString &name)
{
    int index = findSection(name);
    if (index < 0) {
        m_sections.append({name, {}, {}});
        index = int(m_sections.size()) - 1;
        m_sectionIndex.insert(name.toCaseFolded(), index);
    }
    return m_sections[index];
}

QStringList ProfileFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections) {
        names << section.name;
    }
    return names;
}

QStringList ProfileFile::keys(const QString &section) const
{
    QStringList names;
    const int index = findSection(section);
    if (index >= 0) {
        for (const Entry &entry : m_sections[index].entries) {
            names << entry.key;
        }
    }
    return names;
}

bool ProfileFile::hasKey(const QString &section, const QString &key) const
{
    const int index = findSection(section);
    return index >= 0 && m_sections[index].find(key) >= 0;
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const int index = findSection(section);
    if (index < 0) {
        return defaultValue;
    }
    const Section &found = m_sections[index];
    const int entry = found.find(key);
    return entry < 0 ? defaultValue : found.entries[entry].value;
}

// "$FF" gives 255 and "0xFFFFFFFF" gives -1, because the bits are read as a signed 32-bit value; a
// hex part that is empty or longer than eight digits fails.
bool ProfileFile::parseInteger(const QString &input, qint64 *value)
{
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        return false;
    }
    bool ok = false;
    qint64 result = 0;
    QString hex;
    if (text.startsWith(QLatin1Char('$'))) {
        hex = text.mid(1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        hex = text.mid(2);
    }
    if (!hex.isNull()) {
        // Up to 32 bits, read as a signed 32-bit value the way colour values are stored.
        if (hex.isEmpty() || hex.size() > 8) {
            return false;
        }
        const quint32 bits = hex.toUInt(&ok, 16);
        result = qint32(bits);
    } else {
        // Decimal goes through toInt, so only the 32-bit range parses; a larger number fails and
        // readInteger returns its default.
        result = text.toInt(&ok, 10);
    }
    if (!ok) {
        return false;
    }
    *value = result;
    return true;
}

// A missing key reads as an empty string, which fails to parse, so missing and unparseable values
// both give defaultValue.
qint64 ProfileFile::readInteger(const QString &section, const QString &key,
                                qint64 defaultValue) const
{
    qint64 value = 0;
    return parseInteger(readString(section, key), &value) ? value : defaultValue;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break inside a value would split it into garbage lines on the next read.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section &target = ensureSection(section);
    const int entry = target.find(key);
    // Of repeated keys, only the first, the one readString sees, is changed.
    if (entry >= 0) {
        target.entries[entry].value = clean;
        return;
    }
    // A new key goes last in its section, under the case it was given.
    target.index.insert(key.toCaseFolded(), int(target.entries.size()));
    target.entries.append({key, clean});
}

void ProfileFile::writeInteger(const QString &section, const QString &key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void ProfileFile::deleteKey(const QString &section, const QString &key)
{
    const int index = findSection(section);
    if (index < 0) {
        return;
    }
    Section &target = m_sections[index];
    const int entry = target.find(key);
    if (entry < 0) {
        return;
    }
    // Removing shifts every later position down by one, so the index is rebuilt; if the key was
    // repeated, the next copy becomes the one read.
    target.entries.remove(entry);
    target.reindex();
}

} // namespace tav
