#include "profilefile.h"

#include "stringhelpers.h"

#include <QFile>
#include <QSaveFile>

namespace tav {

ProfileFile::ProfileFile(const QString &path)
{
    load(path);
}

bool ProfileFile::load(const QString &path)
{
    m_path = path;
    m_sections.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    fromBytes(file.readAll());
    return true;
}

void ProfileFile::fromBytes(const QByteArray &bytes)
{
    m_sections.clear();
    const QString text = FromGbk(bytes);
    int current = -1;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QLatin1Char('\r')) {
            ++end;
        }
        const QString line = text.mid(start, end - start).trimmed();
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n')) {
            ++end;
        }
        start = end + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            current = findSection(name);
            if (current < 0) {
                m_sections.append({name, {}});
                current = int(m_sections.size()) - 1;
            }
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
            value = value.mid(1, value.size() - 2);
        }
        m_sections[current].entries.append({line.left(eq).trimmed(), value});
    }
}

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

bool ProfileFile::save() const
{
    return saveAs(m_path);
}

bool ProfileFile::saveAs(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int ProfileFile::findSection(const QString &name) const
{
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

ProfileFile::Section &ProfileFile::ensureSection(const QString &name)
{
    int index = findSection(name);
    if (index < 0) {
        m_sections.append({name, {}});
        index = int(m_sections.size()) - 1;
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
    if (index < 0) {
        return false;
    }
    for (const Entry &entry : m_sections[index].entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const int index = findSection(section);
    if (index < 0) {
        return defaultValue;
    }
    for (const Entry &entry : m_sections[index].entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
            return entry.value;
        }
    }
    return defaultValue;
}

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
        result = text.toInt(&ok, 10);
    }
    if (!ok) {
        return false;
    }
    *value = result;
    return true;
}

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
    for (Entry &entry : target.entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
            entry.value = clean;
            return;
        }
    }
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
    auto &entries = m_sections[index].entries;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            entries.remove(i);
            return;
        }
    }
}

} // namespace tav
