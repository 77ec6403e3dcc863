// The class overview and the sentence use, through the main window as the teacher meets them.
#include "classoverviewdialog.h"
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "mainform.h"
#include "rtftext.h"
#include "rtfwriter.h"
#include "scriptedmessagebox.h"
#include "sentenceusedelegate.h"
#include "stringhelpers.h"
#include "windowstore.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;
using Result = MessageBox::Result;

namespace {

const QString kSentence = QStringLiteral("上课能认真听讲，积极举手发言。");
const QString kGeneral = QStringLiteral("你是一个活泼开朗、乐于助人的孩子。");
const QString kHomework = QStringLiteral("作业书写工整，很少出错。");
const QString kHope = QStringLiteral("希望你在新的学期里再接再厉，更上一层楼！");
// The two labels must equal top-level items of the class picker tree, because chooseClass matches
// them with MatchExactly and without MatchRecursive; both classes added in init are year 2024,
// term 1.
const QString kClassA = QStringLiteral("2024年度 上学期 三(2)班");
const QString kClassB = QStringLiteral("2024年度 上学期 四(1)班");

// Puts the four constant sentences into one library; the first two fields are 0 for each and the
// third runs 1 to 4, in the order kGeneral, kSentence, kHomework, kHope, so the sentence trees and
// the remarks use the same texts.
LibraryContent Library()
{
    LibraryContent lib;
    int id = 0;
    for (const QString &text : {kGeneral, kSentence, kHomework, kHope})
        lib.sentences.append({0, 0, ++id, text});
    return lib;
}

// Reads one column top to bottom as the view now shows it, so after a header sort the list follows
// the new order; every cell of the column must hold an item.
QStringList Column(QTableWidget *table, int column)
{
    QStringList values;
    for (int r = 0; r < table->rowCount(); ++r)
        values.append(table->item(r, column)->text());
    return values;
}

// Finds a student's row by the name column; because row order depends on sort mode and header
// clicks, tests look rows up instead of using fixed indexes, and qFatal ends the run if the name
// is absent.
int RowOf(QTableWidget *table, const QString &name)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, TClassOverviewDialog::ColName)->text() == name)
            return r;
    }
    qFatal("no row for %s", qPrintable(name));
    return -1;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor goes
// to position + 1 and the result tells whether the character at index position has a background
// brush; Marked(viewer, 0) thus tests the first character.
bool Marked(QTextEdit *viewer, int position)
{
    QTextCursor cursor(viewer->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().hasProperty(QTextFormat::BackgroundBrush);
}

} // namespace

// Each test builds a fresh store in init, opens the main window, picks a class through the
// scripted class picker and then, where needed, inspects the overview dialog inside a callback
// while it is shown.
class TestOverview : public QObject
{
    Q_OBJECT

private:
    // In-memory data whose shared handle becomes context.data; it must outlive the window, which
    // cleanup destroys first.
    std::unique_ptr<Store> store;
    // Message boxes answer from a queue filled with answer(); last() and count() show what was
    // asked.
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;
    // Callback for any dialog other than the class picker; while it is null such dialogs are shown
    // and rejected.
    std::function<int(QDialog *)> onOverview;

    // Builds a new main window over the current context, so options changed beforehand take effect
    // when it is built; StartupComplete is set only after show.
    void open()
    {
        window = std::make_unique<Tmainform>(context);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        window->show();
        context.general.StartupComplete = true;
    }

    // Installs a handler for every later dialog exec, then triggers class selection; onOverview is
    // cleared first so no check from an earlier overview runs on dialogs opened by the class
    // change.
    void chooseClass(const QString &label)
    {
        onOverview = nullptr;
        DialogService::setExecHandler([this, label](QDialog *d) {
            if (auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d)) {
                const auto nodes =
                    child<QTreeWidget>(picker, "tvClass")->findItems(label, Qt::MatchExactly);
                if (nodes.isEmpty())
                    qFatal("no class %s", qPrintable(label));
                child<QTreeWidget>(picker, "tvClass")->setCurrentItem(nodes.first());
                child<QPushButton>(picker, "btnOK")->click();
                return int(QDialog::Accepted);
            }
            // The dialog is shown and exposed before the check runs, so geometry such as
            // visualItemRect and header positions is valid for the simulated clicks; it is hidden
            // again when the handler returns its result.
            d->show();
            (void)QTest::qWaitForWindowExposed(d);
            const int result = onOverview ? onOverview(d) : int(QDialog::Rejected);
            d->hide();
            return result;
        });
        child<QAction>(window, "m_select_class")->trigger();
    }

    // Opens the overview of the current class and lets check look at it.
    void overview(std::function<void(TClassOverviewDialog *)> check)
    {
        onOverview = [check](QDialog *d) {
            auto *dialog = qobject_cast<TClassOverviewDialog *>(d);
            if (!dialog)
                qFatal("expected the overview");
            check(dialog);
            // Whatever result the check left on the dialog goes back to the caller of exec, e.g.
            // Accepted after Enter on a row.
            return dialog->result();
        };
        QVERIFY(child<QAction>(window, "m_select_overview")->isEnabled());
        // Triggering runs the dialog through the handler before returning, so the check has
        // finished when overview returns, which is why tests verify flags such as seen afterwards.
        child<QAction>(window, "ToolButton_overview")->trigger();
    }

    // Searches only top-level items of tvGeneral; callers dereference the result directly, so the
    // sentence must be such an item.
    QTreeWidgetItem *Node(const QString &text)
    {
        const auto found =
            child<QTreeWidget>(window, "tvGeneral")->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

private slots:
    // Every test starts from a fresh context and store; class 1 gets students numbered 1 to 3,
    // class 2 one student, with no remarks yet.
    void init()
    {
        context = test::FreshContext();
        store = std::make_unique<Store>(Library());
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        store->addClass(1, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王芳"));
        store->addClass(2, QStringLiteral("四(1)班"), 2024, 1, QStringLiteral("李建国"));
        // By number 张三, 李四, 王五; by name 李四, 王五, 张三.
        store->addStudent(1, 1, QStringLiteral("张三"));
        store->addStudent(1, 2, QStringLiteral("李四"));
        store->addStudent(1, 3, QStringLiteral("王五"));
        store->addStudent(2, 1, QStringLiteral("赵六"));
    }
    // The window goes first because it uses the store's data and the handler captures this;
    // DialogService is reset so the handler does not outlive the test.
    void cleanup()
    {
        window.reset();
        DialogService::reset();
        boxes.reset();
        store.reset();
    }

    void rowsInBothOrders_data();
    void rowsInBothOrders();
    void similarCommentsMarkedAndCompared();
    void goingToAStudentHonoursTheSavePrompt();
    void sentenceUseFollowsSavesAndClasses();
    void liveLengthAndTarget();
    void sharedPassagesAfterLineBreaks();
    void noClosestBelowAFewPercent();
    void commentsLikeAnEarlierTerm();
};

// Lengths ignore blanks and line breaks: 张三 is 5 + 7 = 12, 王五 is 5 + 5 = 10, and the blank-only
// remark of 李四 counts as unwritten with 0; the average 11 is (12 + 10) / 2, over written comments
// only.
void TestOverview::rowsInBothOrders_data()
{
    QTest::addColumn<int>("sortMode");
    QTest::addColumn<bool>("withComments");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("lengths");
    QTest::addColumn<QString>("summary");
    QTest::newRow("by name, comments")
        << 0 << true << QStringList{"李四", "王五", "张三"} << QStringList{"未写", "已写", "已写"}
        << QStringList{"0", "10", "12"} << QStringLiteral("已写 2/3 人，平均 11 字，0 对评语相似");
    QTest::newRow("by number, comments")
        << 1 << true << QStringList{"张三", "李四", "王五"} << QStringList{"已写", "未写", "已写"}
        << QStringList{"12", "0", "10"} << QStringLiteral("已写 2/3 人，平均 11 字，0 对评语相似");
    QTest::newRow("by name, none")
        << 0 << false << QStringList{"李四", "王五", "张三"} << QStringList{"未写", "未写", "未写"}
        << QStringList{"0", "0", "0"} << QStringLiteral("已写 0/3 人，平均 0 字，0 对评语相似");
}

void TestOverview::rowsInBothOrders()
{
    QFETCH(int, sortMode);
    QFETCH(bool, withComments);
    QFETCH(QStringList, names);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, lengths);
    QFETCH(QString, summary);

    if (withComments) {
        // RTF and plain text both count by their text; blanks and line breaks do not count.
        store->addRemark(1, 1, test::RtfOf(QStringLiteral("张三同学：\n 作业书写工整。")));
        store->addRemark(1, 3, ToGbk(QStringLiteral("热爱 劳动，\r\n关心集体。")));
        // Only blanks: nothing written.
        store->addRemark(1, 2, ToGbk(QStringLiteral(" \r\n ")));
    }
    // Mode 0 orders rows by name and mode 1 by number, as the rows of the data table show.
    context.options.DefaultStudentSortMode = quint8(sortMode);
    open();
    chooseClass(kClassA);
    bool seen = false;
    overview([&](TClassOverviewDialog *d) {
        seen = true;
        QCOMPARE(Column(d->lvOverview, TClassOverviewDialog::ColName), names);
        QCOMPARE(Column(d->lvOverview, TClassOverviewDialog::ColStatus), statuses);
        QCOMPARE(Column(d->lvOverview, TClassOverviewDialog::ColLength), lengths);
        QCOMPARE(d->lblSummary->text(), summary);
        // A click on the length header sorts by number of characters, not by text; a second
        // click turns the order round.
        QHeaderView *header = d->lvOverview->horizontalHeader();
        // Five pixels into the length section at half the header height, in viewport coordinates,
        // so the click lands on that header section.
        const QPoint length(header->sectionViewportPosition(TClassOverviewDialog::ColLength) + 5,
                            header->height() / 2);
        // The expected order is built by numeric value; for the first row 0, 10, 12 ascending, and
        // 12, 10, 0 after the second click.
        QStringList sorted = lengths;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        // Widths are taken before any click, so sorting and the threshold change can be checked
        // against them.
        QList<int> widths;
        for (int c = 0; c < TClassOverviewDialog::ColumnCount; ++c)
            widths.append(header->sectionSize(c));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, length);
        QCOMPARE(Column(d->lvOverview, TClassOverviewDialog::ColLength), sorted);
        std::reverse(sorted.begin(), sorted.end());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, length);
        QCOMPARE(Column(d->lvOverview, TClassOverviewDialog::ColLength), sorted);
        // Sorting, or a new threshold, leaves the columns as they are.
        d->seThreshold->setValue(d->seThreshold->value() + 1);
        for (int c = 0; c < TClassOverviewDialog::ColumnCount; ++c)
            QCOMPARE(header->sectionSize(c), widths.at(c));
    });
    QVERIFY(seen);
}

void TestOverview::similarCommentsMarkedAndCompared()
{
    // 张三 and 王五: the same four library sentences, one with 你, one with 该生; 李四 unrelated.
    store->addRemark(
        1, 1, ToGbk(QStringLiteral("张三同学：\r\n") + kGeneral + kSentence + kHomework + kHope));
    // Reordering keeps kSentence followed by kHomework intact in both texts, while replacing 你
    // changes kGeneral and kHope, which contain it; 王五 is stored as RTF and the others as plain
    // GBK text.
    QString third = QStringLiteral("王五：") + kSentence + kHomework + kGeneral + kHope;
    third.replace(QStringLiteral("你"), QStringLiteral("该生"));
    store->addRemark(1, 3, test::RtfOf(third));
    store->addRemark(
        1, 2,
        ToGbk(QStringLiteral("李四同学：本学期担任劳动委员，每天检查教室卫生，从不叫苦叫累。")));
    context.options.DefaultStudentSortMode = 1;
    open();
    chooseClass(kClassA);
    overview([&](TClassOverviewDialog *d) {
        QTableWidget *table = d->lvOverview;
        // right(7) takes exactly the seven characters of the pair count and its wording.
        QCOMPARE(d->lblSummary->text().right(7), QStringLiteral("1 对评语相似"));
        QCOMPARE(table->item(RowOf(table, "张三"), TClassOverviewDialog::ColClosest)->text(),
                 QStringLiteral("王五"));
        QCOMPARE(table->item(RowOf(table, "王五"), TClassOverviewDialog::ColClosest)->text(),
                 QStringLiteral("张三"));
        // A background brush on column 0 marks rows that belong to a similar pair.
        QVERIFY(table->item(RowOf(table, "张三"), 0)->background().style() != Qt::NoBrush);
        QCOMPARE(table->item(RowOf(table, "李四"), 0)->background().style(), Qt::NoBrush);

        // Side by side: the shared sentence is marked in both, the names are not.
        table->selectRow(RowOf(table, "张三"));
        QCOMPARE(d->lblCompareLeft->text(), QStringLiteral("张三"));
        // Only the start is compared; the label may hold more after the name.
        QVERIFY(d->lblCompareRight->text().startsWith(QStringLiteral("王五")));
        const QString left = d->RTFCompareLeft->toPlainText();
        const QString right = d->RTFCompareRight->toPlainText();
        // Two characters into the shared sentence must be marked in both viewers, while position
        // 0, where the name starts, must not.
        QVERIFY(Marked(d->RTFCompareLeft, int(left.indexOf(kSentence)) + 2));
        QVERIFY(Marked(d->RTFCompareRight, int(right.indexOf(kSentence)) + 2));
        QVERIFY(!Marked(d->RTFCompareLeft, 0));
        QVERIFY(!Marked(d->RTFCompareRight, 0));

        // A threshold above their share: no pair any more, and the setting is kept.
        d->seThreshold->setValue(100);
        QCOMPARE(d->lblSummary->text().right(7), QStringLiteral("0 对评语相似"));
        QCOMPARE(table->item(RowOf(table, "张三"), 0)->background().style(), Qt::NoBrush);
    });
    // Read back after the dialog has closed, so the threshold set in the dialog is stored in the
    // settings.
    QCOMPARE(TOverviewSettings::Load().SimilarityPercent, 100);
}

void TestOverview::goingToAStudentHonoursTheSavePrompt()
{
    store->addRemark(1, 3, ToGbk(QStringLiteral("王五的评语。")));
    context.options.DefaultStudentSortMode = 1;
    open();
    chooseClass(kClassA);
    // With number order the first student, 张三, is current after the class is chosen; typing then
    // marks the editor as modified.
    QCOMPARE(context.selection->current().StudentId, 1);
    child<TRichEdit>(window, "RTFPY")->setFocus();
    QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), "abc");
    QVERIFY(child<TRichEdit>(window, "RTFPY")->modified());

    overview([&](TClassOverviewDialog *d) {
        QTableWidget *table = d->lvOverview;
        const QRect row = table->visualItemRect(table->item(RowOf(table, "王五"), 1));
        // Cancel in the save prompt: the overview stays, the student too.
        boxes->answer(Result::Cancel);
        // A double-click as the window system sends it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, row.center());
        // Cancel keeps the dialog open with its result unchanged and leaves 张三 selected.
        QCOMPARE(boxes->last().text,
                 QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"));
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(d->isVisible());
        QCOMPARE(context.selection->current().StudentId, 1);
        // Not saved this time, and Enter on the row goes.
        boxes->answer(Result::No);
        table->setCurrentCell(RowOf(table, "王五"), 1);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(d->result(), int(QDialog::Accepted));
    });
    QCOMPARE(boxes->count(), 2);
    QCOMPARE(context.selection->current().StudentId, 3);
    QCOMPARE(context.selection->current().StudentName, QStringLiteral("王五"));
    QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), QStringLiteral("王五的评语。"));
    QVERIFY(!child<TRichEdit>(window, "RTFPY")->modified());
    QVERIFY(child<QLabel>(window, "panel_tip")->text().startsWith(QStringLiteral("王五")));
    // 张三's edits were not saved.
    QVERIFY(store->remark(1, 1).isEmpty());
}

void TestOverview::sentenceUseFollowsSavesAndClasses()
{
    store->addRemark(1, 2, test::RtfOf(QStringLiteral("李四同学：\n") + kSentence + kHomework));
    context.options.DefaultStudentSortMode = 1;
    open();
    // Reads the use count from the sentence node's item data.
    auto count = [&](const QString &text) {
        return Node(text)->data(0, SentenceUseDelegate::kUseCountRole).toInt();
    };
    QCOMPARE(count(kSentence), 0); // no class yet
    chooseClass(kClassA);
    QCOMPARE(count(kSentence), 1);
    QCOMPARE(count(kHomework), 1);
    QCOMPARE(count(kHope), 0);
    // The tooltip names every student whose saved comment contains the sentence.
    QCOMPARE(Node(kSentence)->toolTip(0), QStringLiteral("已用于 1 份评语：李四"));

    // 张三 is current with an empty comment: a click puts in the sentence and nothing else.
    child<QTabWidget>(window, "pcWord")->setCurrentWidget(child<QTreeWidget>(window, "tvGeneral"));
    QTreeWidgetItem *node = Node(kSentence);
    const QPoint at = child<QTreeWidget>(window, "tvGeneral")->visualItemRect(node).center();
    QTest::mouseClick(child<QTreeWidget>(window, "tvGeneral")->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(), kSentence);
    QCOMPARE(count(kSentence), 1); // not saved yet
    child<QAction>(window, "BitBtn_save")->trigger();
    // Saving adds 张三 to the count and to the tooltip names; kHomework stays at 1 since only
    // kSentence was inserted.
    QCOMPARE(count(kSentence), 2);
    QCOMPARE(Node(kSentence)->toolTip(0), QStringLiteral("已用于 2 份评语：张三、李四"));
    QCOMPARE(count(kHomework), 1);

    // Another class, without comments: no counts, no names.
    chooseClass(kClassB);
    QCOMPARE(count(kSentence), 0);
    QVERIFY(Node(kSentence)->toolTip(0).isEmpty());
}

void TestOverview::liveLengthAndTarget()
{
    // The target is saved before the window opens.
    TOverviewSettings target;
    target.LengthMin = 5;
    target.Save();
    open();
    QVERIFY(child<QLabel>(window, "PanelLength")->text().isEmpty()); // no student
    chooseClass(kClassA);
    child<TRichEdit>(window, "RTFPY")->setFocus();
    // The blank is not counted: 3 characters against a minimum of 5, so the label shows the target
    // and outsideTarget is set.
    QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), "ab c");
    QCOMPARE(child<QLabel>(window, "PanelLength")->text(), QStringLiteral("字数：3（目标至少 5）"));
    QVERIFY(child<QLabel>(window, "PanelLength")->property("outsideTarget").toBool());
    // The line break is not counted either, so "ab c" plus "de" makes 5, which meets the minimum,
    // and the target text disappears.
    QTest::keyClick(child<TRichEdit>(window, "RTFPY"), Qt::Key_Return);
    QTest::keyClicks(child<TRichEdit>(window, "RTFPY"), "de");
    QCOMPARE(child<QLabel>(window, "PanelLength")->text(), QStringLiteral("字数：5"));
    QVERIFY(!child<QLabel>(window, "PanelLength")->property("outsideTarget").toBool());
}

// Stored comments carry CR LF; the marks fall on the shared sentence itself, not one
// character further per line break.
void TestOverview::sharedPassagesAfterLineBreaks()
{
    // 张三 has four CR LF pairs before the sentence and 李四 two, so a shift per line break would move
    // the marks by different amounts in the two viewers.
    store->addRemark(
        1, 1,
        ToGbk(QStringLiteral("张三同学：\r\n一、\r\n二、\r\n三、\r\n") + kSentence + kHomework));
    store->addRemark(1, 2, ToGbk(QStringLiteral("李四同学：\r\n\r\n") + kSentence + kHomework));
    context.options.DefaultStudentSortMode = 1;
    open();
    chooseClass(kClassA);
    overview([&](TClassOverviewDialog *d) {
        d->lvOverview->selectRow(RowOf(d->lvOverview, QStringLiteral("张三")));
        for (QTextEdit *viewer : {d->RTFCompareLeft, d->RTFCompareRight}) {
            const QString shown = viewer->toPlainText();
            const int start = int(shown.indexOf(kSentence));
            QVERIFY(start > 0);
            // Two characters before the shared sentence lies outside it and must stay unmarked.
            QVERIFY(!Marked(viewer, start - 2));
            QVERIFY(Marked(viewer, start));
            // The last character before the full stop of the second sentence, and not past it.
            const int end = int(shown.indexOf(kHomework)) + int(kHomework.size()) - 2;
            QVERIFY(Marked(viewer, end));
            QVERIFY(!Marked(viewer, end + 1));
        }
    });
}

// Two comments that share one run of four characters in a hundred have nothing in common a
// reader would see: no closest comment, no share.
void TestOverview::noClosestBelowAFewPercent()
{
    QString a;
    QString b;
    // The two 60-character runs come from separate code point ranges, so they share no character;
    // each remark then ends with the first four characters of kHomework, a shared run of 4 in 64.
    for (int i = 0; i < 60; ++i) {
        a.append(QChar(0x5000 + i));
        b.append(QChar(0x5200 + i));
    }
    store->addRemark(1, 1, ToGbk(a + kHomework.left(4)));
    store->addRemark(1, 2, ToGbk(b + kHomework.left(4)));
    store->addRemark(1, 3, ToGbk(kSentence + kHomework));
    context.options.DefaultStudentSortMode = 1;
    open();
    chooseClass(kClassA);
    overview([&](TClassOverviewDialog *d) {
        QTableWidget *table = d->lvOverview;
        const int zhang = RowOf(table, QStringLiteral("张三"));
        QCOMPARE(table->item(zhang, TClassOverviewDialog::ColClosest)->text(), QString());
        QCOMPARE(table->item(zhang, TClassOverviewDialog::ColShare)->text(), QString());
        table->selectRow(zhang);
        QCOMPARE(d->lblCompareRight->text(), QStringLiteral("没有相似的评语"));
        // The measure did find the one run in common.
        QVERIFY(d->Overview().Rows().at(0).Share > 0);
        QCOMPARE(d->Overview().Rows().at(0).Closest, -1);
    });
}

// A comment carried over from the student's own earlier term (an upgrade's copy) is marked,
// word for word or above the threshold, and counted; later terms and other students' earlier
// comments are not. The student is found as the earlier-comments pane finds them.
void TestOverview::commentsLikeAnEarlierTerm()
{
    // The earlier term stores the comment as GBK with CR LF and the current one as RTF with LF, so
    // the identical-text status must hold across both formats and line endings.
    const QString carried = QStringLiteral("张三同学：\r\n") + kGeneral + kSentence + kHomework;
    // Class 3 is 2023, term 2, earlier than class 1; class 4 is 2024, term 2, later than class 1.
    store->addClass(3, QStringLiteral("三(1)班"), 2023, 2, QStringLiteral("王芳"));
    store->addClass(4, QStringLiteral("三(3)班"), 2024, 2, QStringLiteral("王芳"));
    store->addStudent(3, 1, QStringLiteral("张三"));
    store->addStudent(3, 2, QStringLiteral("李四"));
    // 王五 has number 9 in the earlier class and 3 in class 1.
    store->addStudent(3, 9, QStringLiteral("王五"));
    store->addStudent(4, 2, QStringLiteral("李四"));
    store->addRemark(3, 1, ToGbk(carried));
    store->addRemark(
        1, 1, test::RtfOf(QString(carried).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    // 李四: the same comment only in a later term.
    const QString later = kHope + kHomework + kSentence;
    // 李四's current text matches only class 4, the later term, and the earlier remark is unrelated,
    // so the status stays 已写.
    store->addRemark(4, 2, ToGbk(later));
    store->addRemark(1, 2, ToGbk(later));
    store->addRemark(3, 2, ToGbk(QStringLiteral("李四同学：本学期担任劳动委员，从不叫苦叫累。")));
    // 王五: last term's comment with a line added, under another number.
    const QString before = kGeneral + kSentence + kHomework + kHope;
    store->addRemark(3, 9, ToGbk(before));
    store->addRemark(1, 3, ToGbk(before + QStringLiteral("王五爱画画。")));
    context.options.DefaultStudentSortMode = 1;

    // Opens the overview, returns its status column and checks the summary ending; QVERIFY2 prints
    // the whole summary if the ending differs.
    auto statuses = [&](const QString &summaryEnd) {
        QStringList shown;
        overview([&](TClassOverviewDialog *d) {
            shown = Column(d->lvOverview, TClassOverviewDialog::ColStatus);
            QVERIFY2(d->lblSummary->text().endsWith(summaryEnd), qPrintable(d->lblSummary->text()));
        });
        return shown;
    };
    open();
    chooseClass(kClassA);
    // With the default way of identifying students only 张三 is matched, and the summary counts that
    // one comment.
    QCOMPARE(statuses(QStringLiteral("相似，1 份与以前的评语相似")),
             QStringList({"与以前的评语相同", "已写", "已写"}));
    // The window is rebuilt after the option changes; with thewaytoidentifystudent set to 1, 王五 is
    // also matched despite his other number, so the count is 2, the identical comment of 张三
    // included.
    window.reset();
    context.options.thewaytoidentifystudent = 1;
    open();
    chooseClass(kClassA);
    QCOMPARE(statuses(QStringLiteral("相似，2 份与以前的评语相似")),
             QStringList({"与以前的评语相同", "已写", "与以前的评语相似"}));
}

// Creates the application and runs every private slot, with init before and cleanup after each
// test.
QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
