#include "sentencefile.h"

#include "stringhelpers.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace tav {

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");

QString Decode(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Mark)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(QByteArrayView(bytes).sliced(Utf8Mark.size()));
    }
    const bool multiByte =
        std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) != 0; });
    if (multiByte) {
        // Linux editors write UTF-8; GBK text is almost never valid UTF-8 as a whole.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return FromGbk(bytes);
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
    const QString text = Decode(bytes);

    Content content;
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
    QSaveFile file(path);
    const QByteArray bytes = Format(sentences);
    const bool ok =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

QString SentenceFile::ReplaceApostrophes(const QString &sentence)
{
    return ReplaceAlternating(sentence, QStringLiteral("'"), QStringLiteral("“"),
                              QStringLiteral("”"));
}

} // namespace tav
