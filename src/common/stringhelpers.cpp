/*
 * Small helpers for paths, text replacement and text conversion, the last built on GB18030 through
 * Qt's encoder and decoder. TextToStream and StreamToText move whole texts into and out of a
 * device line by line, always writing CR LF breaks.
 */
#include "stringhelpers.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tav {

const int FontSizes[16] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// "a" becomes "a/", while "", "a/" and "a\\" come back unchanged.
QString IncludeTrailingSeparator(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) {
        return path;
    }
    return path + QLatin1Char('/');
}

// Removes one separator only: "a//" gives "a/", and "\\" alone gives an empty string.
QString ExcludeTrailingSeparator(const QString &path)
{
    if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) {
        return path.left(path.size() - 1);
    }
    if (path == QLatin1String("\\")) {
        return QString();
    }
    return path; // "/" alone is the root and keeps its only character
}

QString LongPathName(const QString &path)
{
    // Linux has no short names; the absolute form is the long one.
    const QFileInfo info(path);
    // A path that does not exist comes back as given, as does one whose absolute form exceeds 4096
    // characters.
    if (path.isEmpty() || !info.exists()) {
        return path;
    }
    const QString full = info.absoluteFilePath();
    return full.size() > 4096 ? path : full;
}

QString WindowsDirectory()
{
    return QStringLiteral("/usr");
}

QString ReplaceAllIgnoreCase(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty()) {
        return text;
    }
    QString result = text;
    return result.replace(search, replacement, Qt::CaseInsensitive);
}

// With search "x", first "A" and second "B", "x-x-x" becomes "A-B-A".
QString ReplaceAlternating(const QString &text, const QString &search, const QString &first,
                           const QString &second)
{
    if (search.isEmpty()) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    bool useFirst = true;
    qsizetype from = 0;
    // One pass from the left gives the same result as repeated first-occurrence replacement,
    // since neither replacement may contain the search text.
    for (;;) {
        const qsizetype at = text.indexOf(search, from);
        if (at < 0) {
            break;
        }
        result += QStringView(text).mid(from, at - from);
        result += useFirst ? first : second;
        useFirst = !useFirst;
        from = at + search.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

// "#Hello#cr#World#" gives "Hello\r\nWorld": the marker in any case becomes CR LF, then one
// leading and one trailing '#' are removed.
QString ResolveLanguageEscapes(const QString &text)
{
    QString result = ReplaceAllIgnoreCase(text, QStringLiteral("#cr#"), QStringLiteral("\r\n"));
    if (result.startsWith(QLatin1Char('#'))) {
        result.remove(0, 1);
    }
    if (result.endsWith(QLatin1Char('#'))) {
        result.chop(1);
    }
    return result;
}

// A new encoder per call, so no state carries from one text to the next.
QByteArray ToGbk(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString FromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

namespace {
QStringList splitLines(const QString &text)
{
    // "a\r\nb\r\n" gives "a" and "b"; an empty text gives no lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A final break ends the last line rather than starting an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}
} // namespace

void TextToStream(const QString &text, QIODevice &stream)
{
    QByteArray bytes;
    for (const QString &line : splitLines(text)) {
        bytes += ToGbk(line);
        bytes += "\r\n";
    }
    if (stream.isOpen()) {
        stream.close();
    }
    // Whatever the device held is truncated before the new bytes go in, and it is rewound so a
    // reader starts at the first line.
    stream.open(QIODevice::ReadWrite | QIODevice::Truncate);
    stream.write(bytes);
    stream.seek(0);
}

QString StreamToText(QIODevice &stream)
{
    if (!stream.isOpen()) {
        stream.open(QIODevice::ReadOnly);
    }
    stream.seek(0);
    QString text;
    // Every line, the last included, ends in CR LF here: "a\nb" reads back as "a\r\nb\r\n".
    for (const QString &line : splitLines(FromGbk(stream.readAll()))) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace tav
