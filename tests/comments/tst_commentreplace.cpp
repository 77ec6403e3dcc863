// Finding a text in the stored comments and replacing it, formatting and line breaks kept.
#include "commentreplace.h"
#include "connection.h"
#include "datamodule.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "storefixture.h"
#include "stringhelpers.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace tav;

namespace {

// Opens its store in the constructor, so each test starts with a store that is ready to fill.
struct Store : test::StoreFixture
{
    Store() { open(); }
};

// A formatted comment as the editor saves it: a centred bold name line, then a paragraph in
// which 该生 stands twice, once red at 14 points, once in italics.
QByteArray FormattedComment()
{
    // In the second block the red 该生 sits at 0–1, 学习认真， at 2–6, the italic 该生 at 7–8 and 很好。 at
    // 9–11. After both become 你, the second 你 sits at 6 and 很 at 7.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("张三同学："), bold);
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    red.setFontPointSize(14);
    cursor.insertText(QStringLiteral("该生"), red);
    cursor.insertText(QStringLiteral("学习认真，"), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("该生"), italic);
    cursor.insertText(QStringLiteral("很好。"), QTextCharFormat());
    return WriteRtf(&doc);
}

// charFormat gives the format of the character before the cursor, so position + 1 reads the
// character at position.
QTextCharFormat FormatAt(QTextDocument &doc, int position)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

class TestCommentReplace : public QObject
{
    Q_OBJECT

private slots:
    void findsWithOrWithoutWidths_data();
    void findsWithOrWithoutWidths();
    void replacesInsideAFormattedComment();
    void plainCommentStaysPlain();
    void aChangedCommentIsLeftAlone();
    void findsInTheStudentsOfAClass();
    void replaceAndUndoInOneTransaction();
    void undoLeavesLaterEditsAlone();
    void classesNewestFirstCurrentBeforeAll();
};

void TestCommentReplace::findsWithOrWithoutWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("widthSensitive");
    QTest::addColumn<QList<qsizetype>>("positions");
    // Without width sensitivity, "," matches the full-width comma at 1 and the half-width one at
    // 4.
    QTest::newRow("comma either width") << "好，很好,真好"
                                        << "," << false << QList<qsizetype>{1, 4};
    QTest::newRow("comma as typed") << "好，很好,真好"
                                    << "," << true << QList<qsizetype>{4};
    // In "时间：8:00" the full-width colon is at 2 and the half-width one at 4, and both match.
    QTest::newRow("colon, full-width asked") << "时间：8:00"
                                             << "：" << false << QList<qsizetype>{2, 4};
    // Full-width letters and the ideographic space match their half-width forms.
    QTest::newRow("letters and blanks") << "ＡＢ　C"
                                        << "AB C" << false << QList<qsizetype>{0};
    QTest::newRow("letters as typed") << "ＡＢ　C"
                                      << "AB C" << true << QList<qsizetype>{};
    // A search goes on after the end of a match, so "好好好" gives 0 and never 1.
    QTest::newRow("no overlaps") << "好好好"
                                 << "好好" << false << QList<qsizetype>{0};
    QTest::newRow("nothing to find") << "好"
                                     << "" << false << QList<qsizetype>{};
}

void TestCommentReplace::findsWithOrWithoutWidths()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(bool, widthSensitive);
    QFETCH(QList<qsizetype>, positions);
    // The first field of TFindOptions is width sensitivity.
    QCOMPARE(FindOccurrences(text, find, TFindOptions{widthSensitive}), positions);
}

// The arguments after the replacement are the find options, the indices of the occurrences to
// replace, and how many occurrences the comment is expected to hold.
void TestCommentReplace::replacesInsideAFormattedComment()
{
    const QByteArray stored = FormattedComment();
    const std::optional<QByteArray> all =
        ReplaceInComment(stored, QStringLiteral("该生"), QStringLiteral("你"), {}, {0, 1}, 2);
    QVERIFY(all);
    QVERIFY(all->startsWith("{\\rtf"));
    QTextDocument doc;
    QVERIFY(ReadRtf(*all, &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("张三同学：\n你学习认真，你很好。"));
    // Each replacement took the format of what it replaced; the rest is as it was.
    QVERIFY(FormatAt(doc, 0).font().bold());
    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const int second = doc.begin().next().position();
    QCOMPARE(FormatAt(doc, second).foreground().color(), QColor(Qt::red));
    QCOMPARE(FormatAt(doc, second).fontPointSize(), 14.0);
    // second + 1 is 学, which keeps the plain format; second + 6 is the second 你, which took the
    // italic format; second + 7 is 很, whose colour matches 学.
    QVERIFY(!FormatAt(doc, second + 1).font().italic());
    QVERIFY(FormatAt(doc, second + 6).font().italic());
    QCOMPARE(FormatAt(doc, second + 7).foreground().color(),
             FormatAt(doc, second + 1).foreground().color());

    // Only the checked occurrence changes.
    const std::optional<QByteArray> second2 =
        ReplaceInComment(stored, QStringLiteral("该生"), QStringLiteral("你"), {}, {1}, 2);
    QVERIFY(second2);
    QVERIFY(ReadRtf(*second2, &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("张三同学：\n该生学习认真，你很好。"));
}

// Stored as GBK with CRLF; the output must stay GBK and keep each \r\n.
void TestCommentReplace::plainCommentStaysPlain()
{
    const QByteArray stored =
        ToGbk(QStringLiteral("张三同学：\r\n该生，学习认真。\r\n该生，很好。\r\n"));
    const std::optional<QByteArray> replaced =
        ReplaceInComment(stored, QStringLiteral("该生,"), QStringLiteral("你"), {}, {0, 1}, 2);
    QVERIFY(replaced);
    QCOMPARE(FromGbk(*replaced), QStringLiteral("张三同学：\r\n你学习认真。\r\n你很好。\r\n"));
    // With widths counting, the half-width comma is not in the comment.
    QVERIFY(!ReplaceInComment(stored, QStringLiteral("该生,"), QStringLiteral("你"),
                              TFindOptions{true}, {0}, 1));
}

void TestCommentReplace::aChangedCommentIsLeftAlone()
{
    // Found twice, but the comment holds it once now: nothing is replaced at a guess.
    const QByteArray plain = ToGbk(QStringLiteral("该生很好。"));
    // Only one occurrence is present but two are expected, so nothing comes back; the formatted
    // comment holds two but three are asked for.
    QVERIFY(!ReplaceInComment(plain, QStringLiteral("该生"), QStringLiteral("你"), {}, {1}, 2));
    QVERIFY(!ReplaceInComment(FormattedComment(), QStringLiteral("该生"), QStringLiteral("你"), {},
                              {0}, 3));
}

// Hits come one per occurrence: 李四 has one, 王五 has two and 张三 has none, so there are three.
void TestCommentReplace::findsInTheStudentsOfAClass()
{
    Store store;
    store.addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
    store.addStudent(1, 1, QStringLiteral("王五"));
    store.addStudent(1, 2, QStringLiteral("李四"));
    store.addStudent(1, 3, QStringLiteral("张三"));
    store.addRemark(1, 1, FormattedComment());
    store.addRemark(1, 2,
                    ToGbk(QStringLiteral("李四同学：\r\n这学期你进步很大，上课专心听讲，作业认真，"
                                         "该生们都夸你。")));
    // 张三 has no comment row at all.
    Query query(&store.data().Conn);
    const QList<TCommentHit> hits =
        FindInClass(query, {1, QStringLiteral("三(2)班")}, 0, QStringLiteral("该生"), {});
    QCOMPARE(hits.size(), 3);
    // Students in pinyin order: 李四 before 王五.
    QCOMPARE(hits.at(0).StudentName, QStringLiteral("李四"));
    QCOMPARE(hits.at(1).StudentName, QStringLiteral("王五"));
    // Ordinal counts from 0 within a comment, and Occurrences is the total in that comment.
    QCOMPARE(hits.at(2).Ordinal, 1);
    QCOMPARE(hits.at(2).Occurrences, 2);
    // The text around a hit on its own line, cut with an ellipsis where the line goes on.
    const TCommentHit &first = hits.at(0);
    QVERIFY(first.Context.startsWith(QStringLiteral("…")));
    QVERIFY(first.Context.endsWith(QStringLiteral("都夸你。")));
    // ContextStart and ContextLength place the match within Context.
    QCOMPARE(first.Context.mid(first.ContextStart, first.ContextLength), QStringLiteral("该生"));
    // The context is the line of the hit only, so the name line is left out.
    QCOMPARE(hits.at(1).Context, QStringLiteral("该生学习认真，该生很好。"));
    QCOMPARE(hits.at(1).ContextStart, 0);
    // The second 该生 starts at 7 in "该生学习认真，该生很好。".
    QCOMPARE(hits.at(2).ContextStart, 7);
}

void TestCommentReplace::replaceAndUndoInOneTransaction()
{
    // Students 1 and 3 have the formatted comment with two hits each, and student 2 has the plain
    // one with one hit, which gives 5.
    Store store;
    store.addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
    const QByteArray plain = ToGbk(QStringLiteral("该生认真。\r\n"));
    for (int id = 1; id <= 3; ++id) {
        store.addStudent(1, id, QStringLiteral("学生%1").arg(id));
        store.addRemark(1, id, id == 2 ? plain : FormattedComment());
    }
    Connection &conn = store.data().Conn;
    Query query(&conn);
    const QList<TCommentHit> hits = FindInClass(query, {1, {}}, 1, QStringLiteral("该生"), {});
    QCOMPARE(hits.size(), 5);

    // A refused write part way through: not one comment changes.
    conn.executeScript(QStringLiteral("create trigger refuse_third before update on remark "
                                      "when old.id=3 begin select raise(abort, 'refused'); end;"));
    // The trigger makes the update of the row with id 3 fail. The whole replace must roll back,
    // leave no transaction open and keep comments 1 and 2 as they were.
    QVERIFY_THROWS_EXCEPTION(
        DbError, ReplaceHits(conn, hits, QStringLiteral("该生"), QStringLiteral("你"), {}));
    QVERIFY(!conn.inTransaction());
    QCOMPARE(store.remark(1, 1), FormattedComment());
    QCOMPARE(store.remark(1, 2), plain);
    conn.executeScript(QStringLiteral("drop trigger refuse_third;"));

    // Every hit but the second of student 3.
    const TReplaceOutcome outcome =
        ReplaceHits(conn, hits.mid(0, 4), QStringLiteral("该生"), QStringLiteral("你"), {});
    QCOMPARE(outcome.Changed.size(), 3);
    QCOMPARE(outcome.Replaced, 4);
    QCOMPARE(outcome.Skipped, 0);
    QCOMPARE(FromGbk(store.remark(1, 2)), QStringLiteral("你认真。\r\n"));
    QTextDocument doc;
    QVERIFY(ReadRtf(store.remark(1, 3), &doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("张三同学：\n你学习认真，该生很好。"));

    // Returns 0 here and 1 in undoLeavesLaterEditsAlone, where one comment was rewritten after the
    // replace.
    QCOMPARE(RestoreComments(conn, outcome.Changed), 0);
    QCOMPARE(store.remark(1, 2), plain);
    QCOMPARE(store.remark(1, 3), FormattedComment());
}

void TestCommentReplace::undoLeavesLaterEditsAlone()
{
    Store store;
    store.addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
    for (int id = 1; id <= 2; ++id) {
        store.addStudent(1, id, QStringLiteral("学生%1").arg(id));
        store.addRemark(1, id, ToGbk(QStringLiteral("该生认真。")));
    }
    Connection &conn = store.data().Conn;
    Query query(&conn);
    const TReplaceOutcome outcome =
        ReplaceHits(conn, FindInClass(query, {1, {}}, 1, QStringLiteral("该生"), {}),
                    QStringLiteral("该生"), QStringLiteral("你"), {});
    QCOMPARE(outcome.Changed.size(), 2);
    // The teacher rewrote student 2's comment after the replace.
    const QByteArray rewritten = ToGbk(QStringLiteral("你认真，也很勤奋。"));
    store.exec(QStringLiteral("update remark set remark=? where id=2"), {rewritten});
    // Comment 1 goes back to its old text, while comment 2 keeps the rewrite and is counted once.
    QCOMPARE(RestoreComments(conn, outcome.Changed), 1);
    QCOMPARE(FromGbk(store.remark(1, 1)), QStringLiteral("该生认真。"));
    QCOMPARE(store.remark(1, 2), rewritten);
}

void TestCommentReplace::classesNewestFirstCurrentBeforeAll()
{
    Store store;
    store.addClass(1, QStringLiteral("一班"), 2023, 2, QStringLiteral("王老师"));
    store.addClass(2, QStringLiteral("二班"), 2024, 1, QStringLiteral("王老师"));
    store.addClass(3, QStringLiteral("三班"), 2024, 2, QStringLiteral("王老师"));
    store.addClass(4, QStringLiteral("四班"), 2022, 1, QStringLiteral("王老师"));
    Query query(&store.data().Conn);
    // Class 1 comes first even though its year is 2023, because it is passed as the second
    // argument. The rest follow newest year and term first: 3 (2024, term 2), 2 (2024, term 1), 4
    // (2022).
    QList<qint32> order;
    for (const TSearchClass &c : SearchClasses(query, 1))
        order.append(c.ClassId);
    QCOMPARE(order, (QList<qint32>{1, 3, 2, 4}));
    // Year 2024 and term 2 give the label "2024年度 下学期".
    QCOMPARE(SearchClasses(query, 1).at(1).Label, QStringLiteral("2024年度 下学期 三班"));
}

QTEST_MAIN(TestCommentReplace)
#include "tst_commentreplace.moc"
