/*
 * Tests CommentComposer, which fills a first draft of one student's comment from a library of
 * sentences filed by category and tone. Each test builds a small library, marks every category as
 * left out with Nothing, and sets a tone only where it wants a sentence. It then calls Compose
 * with a name, those choices and the class's sentence usage, and sometimes also text already typed
 * and counts of sentences already offered. The checks look at which sentences were picked, which
 * categories stayed unfilled, and the joined name line and paragraph. The seed given to the
 * constructor drives the random choices, so the same seed gives the same draft.
 */
#include "commentcomposer.h"

#include <QSet>
#include <QTest>

using namespace tav;

namespace {

// Compose turns this name into the name line "张三同学：".
const QString kName = QStringLiteral("张三");

// Compose skips every category set to kLeaveOut, so a test sets only the categories it needs; with
// all of them left out the draft is empty.
ToneChoices Nothing()
{
    ToneChoices tones;
    tones.fill(kLeaveOut);
    return tones;
}

// n sentences of one category and tone, without a subject, told apart by their number.
QList<TLibrarySentence> Numbered(int category, int tone, int n, const QString &stem)
{
    // With stem "上课" and i = 1 the text is "上课第1条。", so each sentence is unique and PlaceOf can
    // map it back.
    QList<TLibrarySentence> list;
    for (int i = 0; i < n; ++i)
        list.append({category, tone, QStringLiteral("%1第%2条。").arg(stem).arg(i)});
    return list;
}

// Where each sentence of the library stands.
QHash<QString, QPair<int, int>> PlaceOf(const QList<TLibrarySentence> &library)
{
    // If two sentences share a text, the later one overwrites the earlier; the tests that use this
    // map give every sentence its own text.
    QHash<QString, QPair<int, int>> place;
    for (const TLibrarySentence &s : library)
        place.insert(s.Text, {s.Category, s.Tone});
    return place;
}

// Usage built from no stored comments, so no library sentence counts as already used in the class.
const SentenceUsage kNoComments{QList<TCommentText>{}};

} // namespace

class TestCommentComposer : public QObject
{
    Q_OBJECT

private slots:
    void followsChosenTonesInCategoryOrder();
    void neverRepeatsASentenceOfTheComment();
    void keepsOneFormOfAddress_data();
    void keepsOneFormOfAddress();
    void prefersSentencesLeastUsedInTheClass();
    void asksAgainGiveAnotherDraft();
    void sameSeedSameDraft();
    void joinsSentencesIntoOneParagraph_data();
    void joinsSentencesIntoOneParagraph();
};

// Tones are set out of category order (8, 7, 3, 0, 5), yet the draft must list its sentences by
// ascending category.
void TestCommentComposer::followsChosenTonesInCategoryOrder()
{
    QList<TLibrarySentence> library;
    for (int category = 0; category < kComposerCategories; ++category) {
        for (int tone = 0; tone < kToneCount; ++tone)
            library +=
                Numbered(category, tone, 3, QStringLiteral("类%1调%2").arg(category).arg(tone));
    }
    const auto place = PlaceOf(library);
    CommentComposer composer(library, 7);

    // Three sentences per category and tone, so every chosen tone can be filled.
    ToneChoices tones = Nothing();
    tones[8] = 0; // the wish
    tones[7] = 2;
    tones[3] = 1;
    tones[0] = 0;
    tones[5] = 2;
    const TFirstDraft draft = composer.Compose(kName, tones, kNoComments);

    const QList<QPair<int, int>> expected = {{0, 0}, {3, 1}, {5, 2}, {7, 2}, {8, 0}};
    QCOMPARE(draft.Sentences.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(place.value(draft.Sentences.at(i)), expected.at(i));
    QVERIFY(draft.Unfilled.isEmpty());
    QCOMPARE(draft.NameLine, QStringLiteral("张三同学："));
    QCOMPARE(draft.Text(), draft.NameLine + QLatin1Char('\n') + draft.Sentences.join(QString()));

    // A tone the library has no sentence for is reported, the rest is still written.
    CommentComposer sparse(Numbered(1, 0, 2, QStringLiteral("上课")), 7);
    // The library holds only category 1, so category 2 with tone 1 has nothing to draw from and
    // must come back in Unfilled.
    ToneChoices some = Nothing();
    some[1] = 0;
    some[2] = 1;
    const TFirstDraft partial = sparse.Compose(kName, some, kNoComments);
    QCOMPARE(partial.Sentences.size(), 1);
    QCOMPARE(partial.Unfilled, QList<int>{2});
    QVERIFY(sparse.Compose(kName, Nothing(), kNoComments).isEmpty());
}

// Twenty seeds, so the result cannot depend on a lucky random pick.
void TestCommentComposer::neverRepeatsASentenceOfTheComment()
{
    // The same sentence filed in two categories, and one the comment already holds.
    const QString shared = QStringLiteral("做事认真踏实。");
    const QString typed = QStringLiteral("热爱劳动，讲究卫生。");
    const QList<TLibrarySentence> library = {
        {0, 0, shared},
        {1, 0, shared},
        {1, 0, QStringLiteral("上课专心听讲。")},
        {2, 0, typed},
        {2, 0, QStringLiteral("作业书写工整。")},
    };
    // Category 0 has only the shared sentence, so category 1 must take the other one. The typed
    // sentence must be treated as present, so category 2 must take 作业书写工整.
    ToneChoices tones = Nothing();
    tones[0] = tones[1] = tones[2] = 0;
    for (quint32 seed = 0; seed < 20; ++seed) {
        CommentComposer composer(library, seed);
        // The teacher broke the typed sentence over two lines: it still counts as there.
        const TFirstDraft draft =
            composer.Compose(kName, tones, kNoComments, QStringLiteral("热爱劳动，\n讲究卫生。"));
        QCOMPARE(draft.Sentences, (QStringList{shared, QStringLiteral("上课专心听讲。"),
                                               QStringLiteral("作业书写工整。")}));
    }

    // Nothing fitting left: the category stays unfilled rather than repeating.
    CommentComposer composer({{0, 0, shared}, {1, 0, shared}}, 1);
    // Category 0 takes the shared sentence, category 1 has only that same sentence left, and
    // category 2 has none at all, so both end up in Unfilled.
    const TFirstDraft draft = composer.Compose(kName, tones, kNoComments);
    QCOMPARE(draft.Sentences, QStringList{shared});
    QCOMPARE(draft.Unfilled, (QList<int>{1, 2}));
}

void TestCommentComposer::keepsOneFormOfAddress_data()
{
    QTest::addColumn<QList<TLibrarySentence>>("library");
    // Stored as int so that -1 can mean that either form may lead.
    QTest::addColumn<int>("form"); // the form the first sentence sets, as Address

    // Every sentence here uses tone 0, which keepsOneFormOfAddress chooses for each category.
    const auto s = [](int category, const char *text) {
        return TLibrarySentence{category, 0, QString::fromUtf8(text)};
    };
    const QList<TLibrarySentence> mixedEverywhere = {
        s(0, "你是一个懂事的孩子。"), s(0, "该生尊敬师长。"),     s(1, "你上课专心。"),
        s(1, "该生上课积极发言。"),   s(1, "上课坐得端正。"),     s(3, "你学习刻苦。"),
        s(3, "该生成绩稳定。"),       s(8, "希望你更上一层楼。"), s(8, "希望该生戒骄戒躁。"),
    };
    // Every category offers both forms, so over the seeds both 你 and 该生 should be seen leading.
    QTest::newRow("mixed in every category") << mixedEverywhere << -1;
    // The first chosen category has no subject: the first sentence with one decides.
    QTest::newRow("first without a subject")
        << QList<TLibrarySentence>{s(0, "懂事有礼貌。"),       s(1, "该生上课积极发言。"),
                                   s(3, "你学习刻苦。"),       s(3, "该生成绩稳定。"),
                                   s(8, "希望你更上一层楼。"), s(8, "希望该生戒骄戒躁。")}
        << int(Address::Reported);
    // Once 你 is set, category 3 must take 你学习刻苦 and category 8 must take 希望今后多读书, which has no
    // subject, instead of the 该生 wish.
    QTest::newRow("first speaks to the student")
        << QList<TLibrarySentence>{s(0, "你是一个懂事的孩子。"), s(1, "上课坐得端正。"),
                                   s(3, "你学习刻苦。"),         s(3, "该生成绩稳定。"),
                                   s(8, "希望该生戒骄戒躁。"),   s(8, "希望今后多读书。")}
        << int(Address::Direct);
}

// For every seed, the sentences that carry a form must share one form. An empty Unfilled shows
// that a sentence fitting that form was always found.
void TestCommentComposer::keepsOneFormOfAddress()
{
    QFETCH(QList<TLibrarySentence>, library);
    QFETCH(int, form);
    ToneChoices tones = Nothing();
    tones[0] = tones[1] = tones[3] = tones[8] = 0;
    QSet<int> formsSeen;
    for (quint32 seed = 0; seed < 40; ++seed) {
        CommentComposer composer(library, seed);
        const TFirstDraft draft = composer.Compose(kName, tones, kNoComments);
        QSet<Address> forms;
        for (const QString &sentence : draft.Sentences) {
            if (AddressOf(sentence) != Address::None)
                forms.insert(AddressOf(sentence));
        }
        QVERIFY2(forms.size() <= 1, qPrintable(draft.Paragraph));
        QVERIFY(draft.Unfilled.isEmpty());
        if (!forms.isEmpty())
            formsSeen.insert(int(*forms.begin()));
    }
    if (form == -1)
        QCOMPARE(formsSeen.size(), 2); // either form can lead, at random
    else
        QCOMPARE(formsSeen, QSet<int>{form});
}

// Category 0 has 12 sentences, category 3 has 4 and category 8 has 10, all drawn for ten students.
void TestCommentComposer::prefersSentencesLeastUsedInTheClass()
{
    // Enough sentences in one category for ten students, too few in another.
    QList<TLibrarySentence> library = Numbered(0, 0, 12, QStringLiteral("懂事有礼貌"));
    library += Numbered(3, 1, 4, QStringLiteral("学习还算用心"));
    library += Numbered(8, 0, 10, QStringLiteral("愿今后更上一层楼"));
    ToneChoices tones = Nothing();
    tones[0] = 0;
    tones[3] = 1;
    tones[8] = 0;
    CommentComposer composer(library, 3);

    QList<TCommentText> comments;
    // One sentence is already in a stored comment of the class: it comes last.
    const QString alreadyUsed = QStringLiteral("懂事有礼貌第0条。");
    // The stored comment holds the sentence after 该生, so the usage count must find it inside a
    // longer comment.
    comments.append({QStringLiteral("旧生"), QStringLiteral("该生") + alreadyUsed});
    QHash<QString, int> uses;
    for (int student = 0; student < 10; ++student) {
        const TFirstDraft draft =
            composer.Compose(QStringLiteral("学生%1").arg(student), tones, SentenceUsage(comments));
        QCOMPARE(draft.Sentences.size(), 3);
        for (const QString &sentence : draft.Sentences)
            ++uses[sentence];
        // Each draft joins the class comments, so the next Compose sees its sentences as used.
        comments.append({QStringLiteral("学生%1").arg(student), draft.Text()});
    }
    QCOMPARE(uses.value(alreadyUsed), 0);
    for (const TLibrarySentence &s : std::as_const(library)) {
        const int used = uses.value(s.Text);
        if (s.Category == 3)
            QVERIFY2(used == 2 || used == 3, qPrintable(s.Text)); // 10 drafts over 4 sentences
        else if (s.Category == 8)
            QCOMPARE(used, 1);
        else
            QVERIFY2(used <= 1, qPrintable(s.Text));
    }
}

// The fifth argument counts sentences shown in earlier drafts for the same student; the empty
// fourth argument means nothing is typed yet.
void TestCommentComposer::asksAgainGiveAnotherDraft()
{
    QList<TLibrarySentence> library = Numbered(0, 0, 3, QStringLiteral("懂事"));
    library += Numbered(8, 0, 3, QStringLiteral("希望"));
    ToneChoices tones = Nothing();
    tones[0] = tones[8] = 0;
    CommentComposer composer(library, 11);
    QHash<QString, int> offered;
    QSet<QString> seen;
    // Three sentences per category: three presses give three drafts without a shared sentence.
    for (int press = 0; press < 3; ++press) {
        const TFirstDraft draft = composer.Compose(kName, tones, kNoComments, {}, offered);
        for (const QString &sentence : draft.Sentences) {
            QVERIFY2(!seen.contains(sentence), qPrintable(sentence));
            seen.insert(sentence);
            ++offered[sentence];
        }
    }
    // 6 = 3 sentences × 2 categories, so every sentence was offered exactly once.
    QCOMPARE(seen.size(), 6);
}

// Two composers with equal seed and equal input must write the same paragraph; fifty sentences of
// one tone leave room for different picks.
void TestCommentComposer::sameSeedSameDraft()
{
    const QList<TLibrarySentence> library = Numbered(0, 0, 50, QStringLiteral("懂事"));
    ToneChoices tones = Nothing();
    tones[0] = 0;
    QSet<QString> drafts;
    for (quint32 seed = 0; seed < 5; ++seed) {
        CommentComposer first(library, seed);
        CommentComposer second(library, seed);
        const QString text = first.Compose(kName, tones, kNoComments).Paragraph;
        QCOMPARE(second.Compose(kName, tones, kNoComments).Paragraph, text);
        drafts.insert(text);
    }
    // Ties are broken at random: students with the same choices do not all get one draft.
    QVERIFY(drafts.size() > 1);
}

// A missing closing mark becomes 。, and a trailing comma with blanks is replaced by 。. A closing
// quote after 。 is kept as it is.
void TestCommentComposer::joinsSentencesIntoOneParagraph_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("paragraph");

    QTest::newRow("closed sentences") << QStringLiteral("做事认真。") << QStringLiteral("加油！")
                                      << QStringLiteral("做事认真。加油！");
    QTest::newRow("no closing mark") << QStringLiteral("做事认真") << QStringLiteral("要多读书")
                                     << QStringLiteral("做事认真。要多读书。");
    QTest::newRow("trailing comma and blanks")
        << QStringLiteral(" 做事认真， ") << QStringLiteral("你说：“加油。”")
        << QStringLiteral("做事认真。你说：“加油。”");
}

void TestCommentComposer::joinsSentencesIntoOneParagraph()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, paragraph);
    // The first sentence is in category 0 and the second in category 8, so they are joined in that
    // order.
    CommentComposer composer({{0, 0, first}, {8, 0, second}}, 1);
    ToneChoices tones = Nothing();
    tones[0] = tones[8] = 0;
    const TFirstDraft draft = composer.Compose(kName, tones, kNoComments);
    QCOMPARE(draft.Paragraph, paragraph);
    // The name line is joined with \n only.
    QVERIFY(!draft.Text().contains(QLatin1Char('\r')));
}

QTEST_GUILESS_MAIN(TestCommentComposer)
#include "tst_commentcomposer.moc"
