#include "commentsimilarity.h"

#include <QTest>

using namespace tav;

using Passages = QList<QPair<int, int>>;

namespace {

// Four sentences of a library, as the trees insert them.
const QString kGeneral = QStringLiteral("你是一个活泼开朗、乐于助人的孩子。");
const QString kClass = QStringLiteral("上课能认真听讲，积极举手发言。");
const QString kHomework = QStringLiteral("作业书写工整，很少出错。");
const QString kHope = QStringLiteral("希望你在新的学期里再接再厉，更上一层楼！");

QString Built(const QString &name, const QString &address)
{
    QString text = name + QStringLiteral("同学：\r\n") + kGeneral + kClass + kHomework + kHope;
    return text.replace(QStringLiteral("你"), address);
}

} // namespace

class TestCommentSimilarity : public QObject
{
    Q_OBJECT

private slots:
    void sameSentencesForDifferentStudents();
    void leftOutTextIsNotShared();
    void sharedPassagesStandInTheText();
    void shareOfTinyPairs_data();
    void shareOfTinyPairs();
};

void TestCommentSimilarity::sameSentencesForDifferentStudents()
{
    // The same library sentences, one addressed with 你, one with 该生, and the second
    // written in another order with a line of the teacher's own; a third comment is unrelated.
    const QList<TCommentText> comments = {
        {QStringLiteral("张小明"), Built(QStringLiteral("张小明"), QStringLiteral("你"))},
        {QStringLiteral("欧阳思琪"),
         QStringLiteral("欧阳思琪：") + kHomework + kClass +
             QString(kGeneral).replace(QStringLiteral("你是"), QStringLiteral("该生是")) + kHope +
             QStringLiteral("\r\n爱好画画。")},
        {QStringLiteral("李华"), QStringLiteral("李华同学：本学期你担任劳动委员，每天检查教室卫生，"
                                                "从不叫苦叫累，同学们都很佩服。")},
    };
    const CommentSimilarity similarity(comments,
                                       CommentSimilarity::StockPhrases(QStringLiteral("王芳")));

    QVERIFY2(similarity.Share(0, 1) > CommentSimilarity::kDefaultThreshold,
             qPrintable(QString::number(similarity.Share(0, 1))));
    QCOMPARE(similarity.Share(0, 1), similarity.Share(1, 0));
    QVERIFY2(similarity.Share(0, 2) < 0.05, qPrintable(QString::number(similarity.Share(0, 2))));
    double share = 0;
    QCOMPARE(similarity.Closest(0, &share), 1);
    QCOMPARE(share, similarity.Share(0, 1));
    QCOMPARE(similarity.PairsAtLeast(CommentSimilarity::kDefaultThreshold),
             (QList<QPair<int, int>>{{0, 1}}));
    QCOMPARE(similarity.PairsAtLeast(share + 0.01), (QList<QPair<int, int>>{}));
}

void TestCommentSimilarity::leftOutTextIsNotShared()
{
    // Everything the two have in common is a name, the teacher, the date or a quick phrase;
    // without leaving those out they would share long runs.
    const QList<TCommentText> comments = {
        {QStringLiteral("司马光明"),
         QStringLiteral(
             "司马光明同学：\r\n司马光明，你是字迹工整的孩子。希望——李建国老师 2024年1月15日")},
        {QStringLiteral("司马光明"),
         QStringLiteral("司马光明：该生热爱劳动关心集体。你是……希望！李建国老师\r\n2024年1月15日")},
        {QStringLiteral("王同学"), QStringLiteral("王同学同学：你是")},
    };
    const CommentSimilarity similarity(comments,
                                       CommentSimilarity::StockPhrases(QStringLiteral("李建国")));
    QCOMPARE(similarity.Share(0, 1), 0.0);
    QVERIFY(similarity.SharedPassages(0, 1).isEmpty());
    // Nothing left at all: no share and no closest comment, rather than a division by zero.
    QCOMPARE(similarity.Share(2, 0), 0.0);
    QCOMPARE(similarity.Closest(2), -1);
    QVERIFY(similarity.PairsAtLeast(0.0).isEmpty());
}

void TestCommentSimilarity::sharedPassagesStandInTheText()
{
    const QString first = QStringLiteral("张三同学：你上课认真听讲。字迹工整。");
    const QString second = QStringLiteral("李四同学：该生字迹也好。上课认真听讲，热爱劳动。");
    const CommentSimilarity similarity(
        {{QStringLiteral("张三"), first}, {QStringLiteral("李四"), second}},
        CommentSimilarity::StockPhrases(QString()));
    const auto passages = similarity.SharedPassages(0, 1);
    QCOMPARE(passages.size(), 1);
    QCOMPARE(first.mid(passages.at(0).first, passages.at(0).second),
             QStringLiteral("上课认真听讲"));
    const auto back = similarity.SharedPassages(1, 0);
    QCOMPARE(back.size(), 1);
    QCOMPARE(second.mid(back.at(0).first, back.at(0).second), QStringLiteral("上课认真听讲"));
}

// Pairs small enough to count by hand, so that another run length or another formula gives
// another figure: the share is shared runs of four over all distinct runs of the two.
void TestCommentSimilarity::shareOfTinyPairs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("share");
    QTest::addColumn<Passages>("passages"); // in the first

    // Runs 甲乙丙丁, 乙丙丁戊 against 乙丙丁戊, 丙丁戊己, 丁戊己庚: one of four.
    QTest::newRow("one run of four in common")
        << QStringLiteral("甲乙丙丁戊") << QStringLiteral("乙丙丁戊己庚") << 0.25
        << Passages{{1, 4}};
    // Two runs of three in common, none of four: nothing shared, nothing marked.
    QTest::newRow("only runs of three in common")
        << QStringLiteral("甲乙丙子丁戊己丑") << QStringLiteral("甲乙丙寅丁戊己卯") << 0.0
        << Passages{};
    QTest::newRow("the same five characters")
        << QStringLiteral("甲乙丙丁戊") << QStringLiteral("甲乙丙丁戊") << 1.0 << Passages{{0, 5}};
}

void TestCommentSimilarity::shareOfTinyPairs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(double, share);
    QFETCH(Passages, passages);
    const CommentSimilarity similarity(
        {{QStringLiteral("张三"), first}, {QStringLiteral("李四"), second}},
        CommentSimilarity::StockPhrases(QString()));
    QCOMPARE(similarity.Share(0, 1), share);
    QCOMPARE(similarity.Share(1, 0), share);
    QCOMPARE(similarity.SharedPassages(0, 1), passages);
}

QTEST_GUILESS_MAIN(TestCommentSimilarity)
#include "tst_commentsimilarity.moc"
