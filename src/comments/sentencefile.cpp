#include "sentencefile.h"

#include "safefile.h"
#include "stringhelpers.h"

#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <algorithm>

namespace tav {

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");

bool ValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = utf8.decode(bytes);
    return !utf8.hasError();
}

struct Decoded
{
    QString text;
    QList<int> badLines;
};

// The file's lines, each with its line break.
QList<QByteArrayView> SplitKeepingBreaks(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.append(bytes.sliced(start, i + 1 - start));
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

// One encoding for the whole file: UTF-8 with a byte-order mark, or when more of its lines
// with other than ASCII are valid UTF-8 than not (GBK text is almost never valid UTF-8);
// GBK otherwise. The lines of a UTF-8 file that are not valid UTF-8 are left out and named,
// rather than turning the whole file into GBK nonsense.
Decoded Decode(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith(Utf8Mark);
    const QByteArrayView body = QByteArrayView(bytes).sliced(marked ? Utf8Mark.size() : 0);
    const QList<QByteArrayView> lines = SplitKeepingBreaks(body);
    QList<bool> valid;
    valid.reserve(lines.size());
    int good = 0;
    int bad = 0;
    for (const QByteArrayView line : lines) {
        const bool multiByte =
            std::any_of(line.cbegin(), line.cend(), [](char c) { return (c & 0x80) != 0; });
        const bool ok = !multiByte || ValidUtf8(line);
        valid.append(ok);
        if (multiByte)
            ++(ok ? good : bad);
    }
    Decoded decoded;
    if (!marked && (good == 0 || bad > good)) {
        decoded.text = FromGbk(bytes);
        return decoded;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (valid[i]) {
            decoded.text += utf8.decode(lines[i]);
            continue;
        }
        decoded.badLines.append(int(i) + 1);
        // The line break stays, so that the lines after it keep their place and depth.
        QByteArrayView brk = lines[i];
        while (!brk.isEmpty() && brk.front() != '\r' && brk.front() != '\n')
            brk = brk.sliced(1);
        decoded.text += QString::fromLatin1(brk);
    }
    return decoded;
}

bool IsIndent(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Blanks and control characters (up to U+0020) off both ends.
QStringView TrimControls(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && line[end - 1].unicode() <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

} // namespace

SentenceFile::Content SentenceFile::Parse(QByteArray bytes)
{
    // A NUL ends the text. In GBK and in UTF-8 a zero byte is never part of a character.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    Decoded decoded = Decode(bytes);
    const QString text = std::move(decoded.text);

    Content content;
    content.badLines = decoded.badLines;
    int previousLevel = 0;
    bool first = true;
    qsizetype pos = 0;
    int lineNumber = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        ++lineNumber;
        qsizetype end = pos;
        while (end < size && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = QStringView(text).mid(pos, end - pos);
        // CR LF, a lone CR and a lone LF each end a line.
        pos = end;
        if (end < size) {
            pos = end + 1;
            if (text[end] == QLatin1Char('\r') && pos < size && text[pos] == QLatin1Char('\n'))
                ++pos;
        }

        const QStringView kept = TrimControls(line);
        // A line with nothing on it has no depth: trailing blanks left by an editor never
        // stop an import.
        if (kept.isEmpty())
            continue;
        int depth = 0;
        while (depth < line.size() && IsIndent(line[depth]))
            ++depth;
        const int level = first ? 0 : depth;
        if (level > previousLevel + 1) {
            content.complete = false;
            content.errorLine = lineNumber;
            content.errorText = kept.toString();
            break;
        }
        first = false;
        previousLevel = level;
        if (kept.startsWith(QLatin1Char('*')))
            continue;
        content.sentences.append(kept.toString());
    }
    return content;
}

SentenceFile::Content SentenceFile::Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Content failed;
        failed.complete = false;
        failed.errorText = file.errorString();
        return failed;
    }
    const QByteArray bytes = file.readAll();
    Content content = Parse(bytes);
    if (file.error() != QFileDevice::NoError) {
        content.complete = false;
        content.errorLine = 0;
        content.errorText = file.errorString();
    }
    return content;
}

QByteArray SentenceFile::Format(const QStringList &sentences)
{
    QByteArray bytes;
    for (const QString &sentence : sentences) {
        bytes += ToGbk(sentence);
        bytes += "\r\n";
    }
    return bytes;
}

bool SentenceFile::Write(const QString &path, const QStringList &sentences, QString *error)
{
    return WriteFileSafely(path, Format(sentences), error);
}

QString SentenceFile::ReplaceApostrophes(const QString &sentence)
{
    return ReplaceAlternating(sentence, QStringLiteral("'"), QStringLiteral("“"),
                              QStringLiteral("”"));
}

} // namespace tav
