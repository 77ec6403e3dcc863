/*
 * Parses the plain-text library sources of one level folder into sentence and example records.
 * sourceLines drops a leading byte-order mark and splits on CR LF, CR or LF, and both parsers work
 * from its output. ParseCategorySource carries a current tone index from line to line, and
 * ParseExampleSource collects blocks that blank lines separate. ReadLibrarySource reads nine
 * category files and three example files in order, and it chains example ids so they stay
 * consecutive across the files.
 */
#include "librarysource.h"

#include "stringhelpers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tav {

namespace {
QStringList sourceLines(const QString &text)
{
    QString t = text;
    // The byte-order mark is dropped so that a first line such as "* 表扬" still passes the
    // startsWith('*') tests.
    if (t.startsWith(QChar(0xFEFF))) {
        t.remove(0, 1);
    }
    // "\r\n" comes first in the alternation so a CR LF counts as one break and not two, because an
    // extra empty line would split an example.
    return t.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString readUtf8(const QString &path, bool *found)
{
    QFile f(path);
    *found = f.open(QIODevice::ReadOnly);
    return *found ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

QVector<LibrarySentence> ParseCategorySource(const QString &text, int fl)
{
    static const QString tones[3] = {QStringLiteral("表扬"), QStringLiteral("一般"),
                                     QStringLiteral("批评")};
    QVector<LibrarySentence> sentences;
    // Sentences take tone 0 (表扬) until a tone marker appears.
    int lx = 0;
    for (const QString &raw : sourceLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        if (line.startsWith(QLatin1Char('*'))) {
            const QString word = line.mid(1).trimmed();
            // A "*" line that matches no tone, such as the caption, leaves lx unchanged.
            for (int i = 0; i < 3; ++i) {
                if (word == tones[i]) {
                    lx = i;
                }
            }
            continue;
        }
        LibrarySentence s;
        s.fl = fl;
        s.lx = lx;
        // Ids are 1-based and restart in each file, so the third sentence of every category gets
        // pyid 3.
        s.pyid = static_cast<int>(sentences.size()) + 1;
        s.remark =
            ReplaceAlternating(line, QStringLiteral("'"), QStringLiteral("“"), QStringLiteral("”"));
        sentences.append(s);
    }
    return sentences;
}

QVector<LibraryExample> ParseExampleSource(const QString &text, int lx, int firstId,
                                           const QDateTime &rq)
{
    QVector<LibraryExample> examples;
    QStringList current;
    // An example is added only when one is pending, so runs of blank lines and a trailing blank
    // line add no empty example.
    auto finish = [&]() {
        if (!current.isEmpty()) {
            // The id counts on from firstId: with firstId 5, the third example gets id 7.
            examples.append({firstId + static_cast<int>(examples.size()), lx,
                             current.join(QStringLiteral("\r\n")), rq});
            current.clear();
        }
    };
    bool header = true;
    for (const QString &raw : sourceLines(text)) {
        QString line = raw;
        // Only trailing blanks are chopped, so indentation inside an example is kept.
        while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t'))) {
            line.chop(1);
        }
        if (header && line.startsWith(QLatin1Char('*'))) {
            continue;
        }
        // Any line that is not a "*" line ends the header, a blank one included, and later "*"
        // lines count as example text.
        header = false;
        if (line.trimmed().isEmpty()) {
            finish();
        } else {
            current.append(line);
        }
    }
    finish();
    return examples;
}

LibraryContent ReadLibrarySource(const QString &folder, const QDateTime &rq)
{
    LibraryContent content;
    const QDir dir(folder);
    bool found = false;
    for (int fl = 0; fl < 9; ++fl) {
        const QString text =
            readUtf8(dir.filePath(QStringLiteral("category-%1.txt").arg(fl)), &found);
        content.sentences += ParseCategorySource(text, fl);
    }
    for (int lx = 0; lx < 3; ++lx) {
        const QString text =
            readUtf8(dir.filePath(QStringLiteral("examples-%1.txt").arg(lx)), &found);
        content.examples +=
            ParseExampleSource(text, lx, static_cast<int>(content.examples.size()) + 1, rq);
    }
    return content;
}

} // namespace tav
