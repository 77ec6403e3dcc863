/*
 * Tests the sentence file reader and writer. Parse turns raw bytes into a SentenceFile::Content:
 * the sentences, a complete flag, the numbers of lines that failed to decode, and the line and
 * text where reading stopped. Format and Write produce GBK bytes with CR LF after each sentence,
 * and Read goes from a path through Parse. ReplaceApostrophes turns straight apostrophes into
 * alternating curly quotes. Each data-driven slot has a _data table whose rows the matching slot
 * fetches column by column and compares with one call's result.
 */
#include "sentencefile.h"
#include "stringhelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tav;

namespace {
// Converts a UTF-8 literal with ToGbk, so rows can hold GBK input written as readable source text.
QByteArray Gbk(const char *utf8)
{
    return ToGbk(QString::fromUtf8(utf8));
}
} // namespace

class TestSentenceFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<bool>("complete");

        // The comment is found after its indentation is removed; apostrophes stay as read.
        QTest::newRow("five lines") << Gbk("甲\r\n *说明\r\n\r\n\t乙\r\n'好'的")
                                    << QStringList{"甲", "乙", "'好'的"} << true;
        // A lone CR, a lone LF and CR LF each end a line, and the last line needs no terminator.
        QTest::newRow("three line ends, last unterminated")
            << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"} << true;
        // The CR ends "a" and the CR LF after it ends an empty line; empty lines give no sentence.
        QTest::newRow("CR then CR LF is an empty line between")
            << QByteArray("a\r\r\nb\n\n") << QStringList{"a", "b"} << true;
        // The explicit length 9 keeps the NUL and what follows it in the array. Parse ends the
        // text at the NUL, so "c" and "d" are never read and complete stays true.
        QTest::newRow("NUL ends the text")
            << QByteArray("a\r\nb\0c\r\nd", 9) << QStringList{"a", "b"} << true;
        // Only the step from one line to the next is checked, so the first line may sit at any
        // depth.
        QTest::newRow("first line three tabs deep")
            << QByteArray("\t\t\ta\r\nb\r\n") << QStringList{"a", "b"} << true;
        // b is two levels below a, so reading stops: only a is kept and complete is false.
        QTest::newRow("second line two levels deeper")
            << QByteArray("a\r\n\t\tb\r\nc\r\n") << QStringList{"a"} << false;
        // A blank followed by a tab is two levels, the same as two tabs.
        QTest::newRow("blank and tab count alike")
            << QByteArray("a\r\n \tb\r\n") << QStringList{"a"} << false;
        // Depth goes 0, 1, 2, and then " d" drops back to 1; dropping any number of levels is
        // allowed.
        QTest::newRow("one level at a time, and back")
            << QByteArray("a\n\tb\n\t\tc\n d\ne") << QStringList{"a", "b", "c", "d", "e"} << true;
        // Depth is checked before a line is taken as a comment, so a "*" line two levels deeper
        // stops reading too.
        QTest::newRow("a deep comment still stops")
            << QByteArray("a\n\t\t*x\nb") << QStringList{"a"} << false;
        // The line of three tabs is skipped and not checked against the depth of a, so it does not
        // stop reading.
        QTest::newRow("whitespace-only line has no depth")
            << QByteArray("a\r\n\t\t\t\r\nb") << QStringList{"a", "b"} << true;
        // Comment lines give no sentence; with nothing else the list is empty but complete.
        QTest::newRow("comments only") << QByteArray("*one\r\n *two\r\n") << QStringList{} << true;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << true;
        // Blanks and control characters are cut only at both ends; the tab between a and b stays.
        QTest::newRow("trimmed of blanks and controls, inner ones kept")
            << QByteArray("\x01 a\tb \x1f\r\n") << QStringList{"a\tb"} << true;
        // The UTF-8 mark is dropped and does not become part of the first sentence.
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF甲\n乙") << QStringList{"甲", "乙"} << true;
        // Without a mark, bytes that are valid UTF-8 are read as UTF-8, four-byte characters
        // included.
        QTest::newRow("UTF-8 without mark")
            << QByteArray("甲\r\n乙𠀀") << QStringList{"甲", "乙𠀀"} << true;
        // Bytes that do not form valid UTF-8 are read as GBK.
        QTest::newRow("GBK, not valid UTF-8")
            << Gbk("学习认真\r\n积极") << QStringList{"学习认真", "积极"} << true;
        // The GBK side of reading decodes four-byte sequences, so a character written by ToGbk
        // comes back whole.
        QTest::newRow("GB18030 four-byte character") << Gbk("𠀀好") << QStringList{"𠀀好"} << true;
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, sentences);
        QFETCH(bool, complete);
        // Parse works on bytes alone, so none of these rows needs a file on disk.
        const SentenceFile::Content content = SentenceFile::Parse(bytes);
        QCOMPARE(content.sentences, sentences);
        QCOMPARE(content.complete, complete);
    }

    // A UTF-8 file with a few broken lines stays UTF-8: the good lines are read as they are
    // and the broken ones named; a GBK file stays GBK even where a line happens to be valid
    // UTF-8.
    void mixedFilesKeepTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<QList<int>>("badLines");
        // Only the line holding the invalid byte is dropped. Its number, counted from 1, goes to
        // badLines, and the other lines still decode as UTF-8.
        QTest::newRow("one bad byte in UTF-8") << QByteArray("甲句\r\n乙\xFF句\r\n丙句\r\n")
                                               << QStringList{"甲句", "丙句"} << QList<int>{2};
        QTest::newRow("marked UTF-8, cut last line") << QByteArray("\xEF\xBB\xBF甲\n\t乙\n\xE4\xB8")
                                                     << QStringList{"甲", "乙"} << QList<int>{3};
        QTest::newRow("bad lines keep the depth of those after them")
            << QByteArray("甲\n\t\xC3(\n\t乙\n丙") << QStringList{"甲", "乙", "丙"}
            << QList<int>{2};
        // The middle line's bytes also pass as UTF-8, yet it comes back as 园, so the encoding is
        // chosen for the file as a whole.
        QTest::newRow("GBK with a line that is valid UTF-8")
            << Gbk("学习认真\r\n园\r\n积极") << QStringList{"学习认真", "园", "积极"}
            << QList<int>{};
    }
    void mixedFilesKeepTheirEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, sentences);
        QFETCH(QList<int>, badLines);
        const SentenceFile::Content content = SentenceFile::Parse(bytes);
        QCOMPARE(content.sentences, sentences);
        QCOMPARE(content.badLines, badLines);
        // A bad line never stops reading, so complete is true in every row.
        QVERIFY(content.complete);
    }

    // Where a reading stops is told by the line's number in the file (empty lines, comments
    // and every kind of line end counted) and its text.
    void stopNamesTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("second line") << QByteArray("a\r\n\t\tb c \r\nd") << 2 << "b c";
        QTest::newRow("after empty lines and a comment")
            << QByteArray("a\n\n*c\n\n\t\td\n") << 5 << "d";
        QTest::newRow("CR LF, lone CR and LF each one line")
            << QByteArray("a\r\n\rb\n\t\tc") << 4 << "c";
        QTest::newRow("complete") << QByteArray("a\n\tb\n") << 0 << "";
    }

    void stopNamesTheLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, text);
        const SentenceFile::Content content = SentenceFile::Parse(bytes);
        // complete must be false exactly when a stop line is expected.
        QCOMPARE(content.complete, line == 0);
        QCOMPARE(content.errorLine, line);
        QCOMPARE(content.errorText, text);
    }

    // Bytes that are valid in no encoding still give one sentence a line, never a stop.
    void invalidBytesAreRead()
    {
        const QByteArray bytes("\x81\x20"
                               "a\xFF\xFE\r\n\x80\r\nb");
        const SentenceFile::Content content = SentenceFile::Parse(bytes);
        QVERIFY(content.complete);
        // Three lines give three sentences; only the plain last line has a text that can be
        // predicted.
        QCOMPARE(content.sentences.size(), 3);
        QCOMPARE(content.sentences.last(), QStringLiteral("b"));
    }

    void largeFiles()
    {
        QByteArray many;
        // 100000 lines check that the number of lines does not limit Parse and that the last line
        // keeps its digits.
        for (int i = 0; i < 100000; ++i)
            many += Gbk("第") + QByteArray::number(i) + "\r\n";
        const SentenceFile::Content manyLines = SentenceFile::Parse(many);
        QCOMPARE(manyLines.sentences.size(), 100000);
        QCOMPARE(manyLines.sentences.last(), QStringLiteral("第99999"));

        // Two lines of 5000 copies of one character check that long lines are read whole.
        const QString wide(5000, QChar(0x597D));
        const SentenceFile::Content longLine =
            SentenceFile::Parse(ToGbk(wide) + "\r\n" + ToGbk(wide));
        QCOMPARE(longLine.sentences, (QStringList{wide, wide}));
    }

    void format()
    {
        // The curly quote in "It“s" and the four-byte character are encoded like the rest, with no
        // UTF-8 fallback.
        const QStringList three{QStringLiteral("甲乙"), QStringLiteral("It“s"),
                                QStringLiteral("𠀀")};
        QCOMPARE(SentenceFile::Format(three),
                 Gbk("甲乙") + "\r\n" + Gbk("It“s") + "\r\n" + Gbk("𠀀") + "\r\n");
        // Every sentence, the last included, is followed by CR LF.
        QCOMPARE(SentenceFile::Format(three).count("\r\n"), 3);
        // An empty list gives no bytes at all, not a lone line end.
        QCOMPARE(SentenceFile::Format({}), QByteArray());
        // Export stays GBK: no mark, and a GBK character keeps its two bytes.
        QCOMPARE(SentenceFile::Format({QStringLiteral("好")}), QByteArray("\xBA\xC3\r\n"));
    }

    void writeAndRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("句子.txt"));
        const QStringList sentences{QStringLiteral("学习认真"), QStringLiteral(" *不是注释")};
        // The first, longer content must be fully replaced, since the file is then compared byte
        // for byte with Format(sentences).
        QVERIFY(SentenceFile::Write(path, {QStringLiteral("旧的内容比新的长得多得多")}));
        QVERIFY(SentenceFile::Write(path, sentences));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), SentenceFile::Format(sentences));
        file.close();
        // A sentence read back is trimmed; one that starts with "*" after trimming is lost,
        // which is the format's own rule.
        const SentenceFile::Content back = SentenceFile::Read(path);
        QVERIFY(back.complete);
        QCOMPARE(back.sentences, QStringList{QStringLiteral("学习认真")});

        const QString empty = dir.filePath(QStringLiteral("empty.txt"));
        // Writing an empty list still creates the file, with size zero.
        QVERIFY(SentenceFile::Write(empty, {}));
        QVERIFY(QFile::exists(empty));
        QCOMPARE(QFileInfo(empty).size(), 0);

        QString error;
        // A path under a folder that does not exist fails and fills error.
        QVERIFY(!SentenceFile::Write(dir.filePath(QStringLiteral("no/such/dir.txt")), sentences,
                                     &error));
        QVERIFY(!error.isEmpty());
        const SentenceFile::Content missing =
            SentenceFile::Read(dir.filePath(QStringLiteral("missing.txt")));
        // A missing file gives complete false with errorLine 0, so errorLine 0 alone does not mean
        // success.
        QVERIFY(!missing.complete);
        QVERIFY(missing.sentences.isEmpty());
        QCOMPARE(missing.errorLine, 0);
        QVERIFY(!missing.errorText.isEmpty()); // the system's reason
    }

    void apostrophes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Apostrophes alternate between opening and closing curly quotes, starting with an opening
        // one.
        QTest::newRow("two") << "It's Tom's"
                             << "It“s Tom”s";
        QTest::newRow("three") << "a'b'c'd"
                               << "a“b”c“d";
        // Each call starts again with an opening quote, whatever earlier calls did.
        QTest::newRow("each sentence starts afresh") << "'x"
                                                     << "“x";
        QTest::newRow("none") << "好的"
                              << "好的";
    }

    void apostrophes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SentenceFile::ReplaceApostrophes(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestSentenceFile)
#include "tst_sentencefile.moc"
