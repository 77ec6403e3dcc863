#include "filenames.h"

#include <QFile>
#include <QTextBoundaryFinder>

namespace tav {

namespace {

bool RefusedInFileName(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\\"*?:<>|").contains(c);
}

qsizetype Bytes(const QString &text)
{
    return QFile::encodeName(text).size();
}

// The text without its last character (a whole grapheme: a base with its marks, an emoji
// with its modifiers, never half a surrogate pair).
QString DropLastCharacter(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return text.left(previous < 0 ? 0 : previous);
}

} // namespace

QString FileNameSafe(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (RefusedInFileName(c))
            c = QLatin1Char('_');
    }
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size())
        safe.fill(QLatin1Char('_'));
    return safe;
}

QString FitFileName(QStringList parts, const QString &separator, const QString &suffix)
{
    auto joined = [&] { return parts.join(separator) + suffix; };
    while (Bytes(joined()) > MaxFileNameBytes) {
        qsizetype longest = -1;
        qsizetype longestBytes = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const qsizetype bytes = Bytes(parts[i]);
            if (bytes > longestBytes) {
                longest = i;
                longestBytes = bytes;
            }
        }
        if (longest < 0)
            break; // only the separators and the suffix are left
        parts[longest] = DropLastCharacter(parts[longest]);
    }
    return joined();
}

} // namespace tav
