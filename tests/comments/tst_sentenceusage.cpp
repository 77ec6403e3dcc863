/*
 * Tests SentenceUsage, built once from a list of named comments. UsageOf tells, for a library
 * sentence, how many comments contain it and which students wrote them, in the comments' order.
 * The list form of UsageOf returns one Use for each sentence, in the order asked. The rows show
 * that line breaks and blanks do not prevent a match, that a comment holding the sentence twice
 * counts once, and that the sentence must appear whole in a single comment.
 */
#include "sentenceusage.h"

#include <QTest>

using namespace tav;

// Registers the list type so it can be a QTest column.
Q_DECLARE_METATYPE(QList<TCommentText>)

class TestSentenceUsage : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void manyCommentsBeyondOneWord();
};

void TestSentenceUsage::counts_data()
{
    QTest::addColumn<QList<TCommentText>>("comments");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("students");

    const QString s = QStringLiteral("上课认真听讲，积极举手发言。");
    // 张三's comment holds the sentence after a name line and 你; 李四's does not hold it; 王五's holds
    // it twice.
    const QList<TCommentText> three = {
        {QStringLiteral("张三"),
         QStringLiteral("张三同学：\r\n你") + s + QStringLiteral("希望你继续努力。")},
        {QStringLiteral("李四"), QStringLiteral("该生作业工整。")},
        {QStringLiteral("王五"), s + s},
    };
    // Count is the number of comments, not of occurrences, so 王五's double use counts once.
    QTest::newRow("in two of three, twice in one")
        << three << s << 2 << QStringList{QStringLiteral("张三"), QStringLiteral("王五")};
    QTest::newRow("in none") << three << QStringLiteral("热爱劳动，关心集体。") << 0
                             << QStringList{};
    // Every pair of the sentence occurs somewhere, but never together in one comment.
    QTest::newRow("pairs spread over comments")
        << QList<TCommentText>{{QStringLiteral("甲"), QStringLiteral("上课")},
                               {QStringLiteral("乙"), QStringLiteral("课认")}}
        << QStringLiteral("上课认") << 0 << QStringList{};
    // A line break inside the comment's copy of the sentence does not hide it.
    QTest::newRow("broken over a line in the comment")
        << QList<TCommentText>{{QStringLiteral("甲"),
                                QStringLiteral("上课认真\r\n听讲，积极举手发言。")}}
        << s << 1 << QStringList{QStringLiteral("甲")};
    // The library's own sentence broken by a blank and over a line still finds the comment
    // that holds it unbroken.
    QTest::newRow("blanks inside the library sentence")
        << QList<TCommentText>{{QStringLiteral("甲"), QStringLiteral("上课认真，积极发言。")},
                               {QStringLiteral("乙"), QStringLiteral("上课认真。")}}
        << QStringLiteral("上课认真， 积极\r\n发言。") << 1 << QStringList{QStringLiteral("甲")};
    // A single character is matched too; only 张三's comment holds 你.
    QTest::newRow("one character")
        << three << QStringLiteral("你") << 1 << QStringList{QStringLiteral("张三")};
    // A sentence of blanks only matches nothing, rather than every comment.
    QTest::newRow("blank sentence") << three << QStringLiteral("  ") << 0 << QStringList{};
    QTest::newRow("no comments") << QList<TCommentText>{} << s << 0 << QStringList{};
    QTest::newRow("empty comment")
        << QList<TCommentText>{{QStringLiteral("甲"), QString()}} << s << 0 << QStringList{};
    // A comment shorter than the sentence cannot hold it.
    QTest::newRow("longer than every comment")
        << QList<TCommentText>{{QStringLiteral("甲"), QStringLiteral("上课认真")}} << s << 0
        << QStringList{};
}

void TestSentenceUsage::counts()
{
    QFETCH(QList<TCommentText>, comments);
    QFETCH(QString, sentence);
    QFETCH(int, count);
    QFETCH(QStringList, students);

    const SentenceUsage usage(comments);
    const SentenceUsage::Use use = usage.UsageOf(sentence);
    QCOMPARE(use.Count, count);
    QCOMPARE(use.Students, students);
    // The list form gives the same answers, in the order asked.
    const QList<SentenceUsage::Use> both =
        usage.UsageOf(QStringList{QStringLiteral("无此句"), sentence});
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0).Count, 0);
    QCOMPARE(both.at(1).Students, students);
}

void TestSentenceUsage::manyCommentsBeyondOneWord()
{
    // More comments than one 64-bit word of candidates holds: the last ones must count too.
    QList<TCommentText> comments;
    // Odd indexes get one text and even ones the other, so each text is in 65 of the 130 comments,
    // and the last of each lies past index 127.
    for (int i = 0; i < 130; ++i) {
        const QString text =
            (i % 2) ? QStringLiteral("热爱劳动，关心集体。") : QStringLiteral("字迹工整。");
        comments.append({QStringLiteral("学生%1").arg(i), text});
    }
    const SentenceUsage usage(comments);
    const SentenceUsage::Use use = usage.UsageOf(QStringLiteral("关心集体"));
    // The odd indexes 1 to 129 make 65 comments.
    QCOMPARE(use.Count, 65);
    // Students keep comment order, so the last one is the comment at index 129.
    QCOMPARE(use.Students.constLast(), QStringLiteral("学生129"));
    QCOMPARE(usage.UsageOf(QStringLiteral("字迹工整")).Students.constLast(),
             QStringLiteral("学生128"));
}

QTEST_GUILESS_MAIN(TestSentenceUsage)
#include "tst_sentenceusage.moc"
