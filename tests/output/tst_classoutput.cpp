// A whole class as one PDF and on paper through the print library, read back with pdftotext.
#include "classprintdialog.h"
#include "clock.h"
#include "controls.h"
#include "dialogservice.h"
#include "mainform.h"
#include "outputfolder.h"
#include "printerplatform.h"
#include "richedit.h"
#include "rtfwriter.h"
#include "safefile.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "stringhelpers.h"
#include "userstore.h"
#include "windowstore.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <cerrno>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

// Class name given to the store, to SelectStudent and to the expected file name; the heading
// pattern in Headings spells the same name out, so a change here must be made there too.
const QString kClass = QStringLiteral("三年二班");
// User-store key under which printedThroughTheLibraryOnePerPage writes PrintDirectly before the
// window opens.
const QString kPrinterKey = QStringLiteral("Software\\Tavorin\\Printer");

// A rich comment whose first and last words mark where the student's part begins and ends.
QByteArray RichComment(const QString &name, int sentences)
{
    // The comment is built as a QTextDocument and written out with WriteRtf, so the store holds
    // RTF like a comment saved from the rich editor.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    // The name plus the start marker opens the comment in bold, so PageOf can find the page on
    // which the student's part begins.
    cursor.insertText(name + QStringLiteral("开头"), strong);
    // Each pass adds one numbered clause and every sixth clause starts a new paragraph: 300
    // clauses give 50 paragraph breaks, and a short comment of 20 + 7 × 3 = 41 clauses gives 6.
    for (int i = 1; i <= sentences; ++i) {
        cursor.insertText(QStringLiteral("，第%1句评语写得认真仔细").arg(i), QTextCharFormat());
        if (i % 6 == 0)
            cursor.insertBlock();
    }
    // The closing marker follows the last clause, so PageOf on name plus the end marker gives the
    // page where the student's part ends.
    cursor.insertText(QStringLiteral("。") + name + QStringLiteral("结尾。"));
    return WriteRtf(&doc);
}

// One fixture student; init adds a remark row only when commented is true, and student 5 then gets
// an empty remark of its own.
struct Student
{
    int number;
    QString name;
    bool commented;
    // Chooses 300 clauses instead of 20 + 7 × number, which spans 27 to 76 for the other commented
    // students.
    bool long_; // longer than a page
};

// Names and numbers sort differently; two have no comment (no row, an empty one).
const QList<Student> kStudents = {
    {1, "王五", true, false},  {2, "张三", true, false},  {3, "李四", true, false},
    {4, "赵六", false, false}, {5, "钱八", false, false}, {6, "孙七", true, true},
    {7, "周九", true, false},  {8, "吴十", true, false},
};

// Expected order of names in the headings: kStudents is listed by number, so byNumber keeps that
// order, and withEmpty also lets in students 4 and 5, who have no comment.
QStringList Names(bool byNumber, bool withEmpty)
{
    // The store sorts names in pinyin order.
    const QStringList byName = {"李四", "钱八", "孙七", "王五", "吴十", "张三", "赵六", "周九"};
    QStringList names;
    for (const Student &s : kStudents) {
        if (s.commented || withEmpty)
            names << s.name;
    }
    if (!byNumber) {
        // Sorts by position in byName; a name missing from that list would get index -1 and sort
        // first.
        std::sort(names.begin(), names.end(), [&byName](const QString &a, const QString &b) {
            return byName.indexOf(a) < byName.indexOf(b);
        });
    }
    return names;
}

// The pages of the PDF as text, white space removed: the layout wraps lines inside words and
// pdftotext keeps no full-width spaces.
QStringList PdfPages(const QString &pdf)
{
    // Passing "-" as the output file makes pdftotext write the text to standard output.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Waits up to 30 seconds; on failure one marker page comes back, which fails the page-count
    // and heading checks instead of the test hanging.
    if (!tool.waitForFinished(30000))
        return {QStringLiteral("<pdftotext failed>")};
    // pdftotext separates pages with a form feed, so each list entry is one page.
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\f'));
    // A form feed after the last page leaves an empty last entry; dropping it keeps the list size
    // equal to the page count the footers state.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (QString &page : pages)
        page.remove(space);
    return pages;
}

// The students named in the headings, in the order they stand, and the page of each.
QList<QPair<QString, int>> Headings(const QStringList &pages)
{
    // White space is already gone, so label and value stand side by side; the lazy group takes the
    // name up to the first student-number label after it.
    static const QRegularExpression heading(QStringLiteral("班级：三年二班姓名：(.+?)学号"));
    QList<QPair<QString, int>> found;
    for (int page = 0; page < pages.size(); ++page) {
        // globalMatch finds every heading on a page, so in the flowing layout several students on
        // one page are listed in the order they stand.
        for (auto it = heading.globalMatch(pages.at(page)); it.hasNext();) {
            // Each heading stands once: a heading that starts a page must not also be in the
            // page before, clipped away but still there for copy and search.
            found.append({it.next().captured(1), page});
        }
    }
    // Pairs are ordered by page, then by position on the page.
    return found;
}

// Returns the first page whose text contains the given text; because every marker includes the
// student's name, one match per student is expected.
int PageOf(const QStringList &pages, const QString &text)
{
    for (int page = 0; page < pages.size(); ++page) {
        if (pages.at(page).contains(text))
            return page;
    }
    // -1 means the text is on no page, which then fails the page comparisons.
    return -1;
}

} // namespace

// Each test starts from the class and students that init puts in the store, shows the main window,
// triggers a class output command, and checks the dialogs, message boxes and the PDF read back
// through pdftotext.
class TestClassOutput : public QObject
{
    Q_OBJECT

private:
    // Holds the store, context, window and scripted message boxes, and fx.opened, the list of
    // paths the application opened plus the proposed names the save handler logs.
    test::MainWindowFixture fx;
    // Path the save handler always returns, whatever name was proposed.
    QString pdfPath;
    // Number of times the exec handler ran, for any kind of dialog.
    int dialogs = 0;
    // Layout the exec handler sets in the print dialog before closing it.
    ClassPrintLayout choice;
    // State the print dialog showed before the handler changed it; only onePerPage, keepEmpty and
    // signature are read into it.
    ClassPrintLayout shownChoice;
    // Chooses whether the exec handler presses OK or Cancel.
    bool acceptDialog = true;
    QString school; // typed into the dialog when not empty

    // The sort mode must be set before the window is shown; the data rows and Names use 0 for
    // order by name and 1 for order by number.
    void openWindow(int sortMode)
    {
        fx.context.options.DefaultStudentSortMode = quint8(sortMode);
        fx.window = test::ShowMainWindow(fx.context);
        // Selecting a student of the class enables the class commands, which
        // menuCommandsFollowTheClass checks.
        test::SelectStudent(*fx.window, 2, kClass, 2, QStringLiteral("张三"));
    }

private slots:
    // Runs before each test; choice goes back to ClassPrintLayout() and school is cleared so no
    // test sees another's dialog answers.
    void init()
    {
        fx.init();
        dialogs = 0;
        acceptDialog = true;
        school.clear();
        choice = ClassPrintLayout();
        pdfPath = fx.store->home.file(QStringLiteral("out/班级.pdf"));
        // The save handler returns a path without creating folders, so the out folder must already
        // exist.
        QDir().mkpath(fx.store->home.file(QStringLiteral("out")));
        // Replaces the modal exec; any dialog other than the class print dialog is rejected at
        // once, but it still counts in dialogs.
        DialogService::setExecHandler([this](QDialog *d) {
            ++dialogs;
            auto *dialog = qobject_cast<TClassPrintDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // Read before anything is changed, so layoutIsRememberedAndCancelStops can see which
            // layout the dialog opened with.
            shownChoice = {child<QRadioButton>(dialog, "rbOnePerPage")->isChecked(),
                           child<QCheckBox>(dialog, "cbKeepEmpty")->isChecked(),
                           child<QCheckBox>(dialog, "cbSignature")->isChecked()};
            (choice.onePerPage ? child<QRadioButton>(dialog, "rbOnePerPage")
                               : child<QRadioButton>(dialog, "rbContinuous"))
                ->click();
            // Clicking the radio button, rather than setChecked, emits clicked as a user's click
            // would.
            child<QCheckBox>(dialog, "cbKeepEmpty")->setChecked(choice.keepEmpty);
            child<QCheckBox>(dialog, "cbSignature")->setChecked(choice.signature);
            child<QCheckBox>(dialog, "cbTitle")->setChecked(choice.title);
            if (!school.isEmpty())
                child<QLineEdit>(dialog, "edSchool")->setText(school);
            (acceptDialog ? child<QPushButton>(dialog, "btnOK")
                          : child<QPushButton>(dialog, "btnCancel"))
                ->click();
            // The button click has set the result, Accepted for OK and Rejected for Cancel.
            return dialog->result();
        });
        DialogService::setSaveFileHandler(
            [this](QWidget *, const QString &, const QString &proposed, const QString &) {
                // Logs the proposed name, prefixed, into the same list as the opened files, so one
                // comparison checks both the proposal and the file that was opened.
                fx.opened.append(QStringLiteral("proposed:") + proposed);
                return pdfPath;
            });
        // A fixed clock makes the date in the signature line predictable.
        Clock::setNow([] { return QDateTime(QDate(2025, 1, 9), QTime(10, 0)); });
        // Year and term 1 of this class feed the title line, which titleLineWithTheSchoolName
        // expects as the upper term.
        fx.store->addClass(2, kClass, 2024, 1, QStringLiteral("王老师"));
        for (const Student &s : kStudents) {
            // Every student is added; only commented ones get a remark here, and the long one gets
            // 300 clauses.
            fx.store->addStudent(2, s.number, s.name);
            if (s.commented)
                fx.store->addRemark(2, s.number,
                                    RichComment(s.name, s.long_ ? 300 : 20 + 7 * s.number));
        }
        // Student 5 gets an empty remark row, while student 4 has none, so both kinds of missing
        // comment are covered.
        fx.store->addRemark(2, 5, QByteArray());
        // One comment saved in plain-text mode: GBK lines.
        fx.store->exec(QStringLiteral("update remark set remark=? where id=3"),
                       {ToGbk(QStringLiteral("李四开头上课认真。\r\n第二行。李四结尾。\r\n"))});
    }
    void cleanup()
    {
        fx.cleanup();
        DialogService::reset();
        Clock::reset();
        SetPrinterPlatform(nullptr);
    }

    // Each of the two layouts is crossed with each of the two sort orders.
    void pdfInBothLayoutsAndOrders_data()
    {
        QTest::addColumn<bool>("onePerPage");
        QTest::addColumn<int>("sortMode");
        QTest::newRow("one per page, by name") << true << 0;
        QTest::newRow("one per page, by number") << true << 1;
        QTest::newRow("flowing, by name") << false << 0;
        QTest::newRow("flowing, by number") << false << 1;
    }
    void pdfInBothLayoutsAndOrders()
    {
        // The test needs pdftotext to read the PDF back and is skipped when it is not on the path.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        QFETCH(bool, onePerPage);
        QFETCH(int, sortMode);
        choice.onePerPage = onePerPage;
        openWindow(sortMode);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        // No message box at all: no error and no question came up during the export.
        QCOMPARE(fx.boxes->texts(), QStringList());
        // Proposed in the outputs' folder of the documents folder, never the data directory.
        QCOMPARE(
            fx.opened,
            QStringList({QStringLiteral("proposed:") + OutputFolder::DocumentsDir() +
                             QStringLiteral("/Tavorin/") + kClass + QStringLiteral(" 全班评语.pdf"),
                         pdfPath}));
        // The next save dialog opens where this one was saved.
        QCOMPARE(OutputFolder::LastDir(), QFileInfo(pdfPath).absolutePath());

        // Pages as text without white space, so the checks below do not depend on where the layout
        // wraps lines.
        const QStringList pages = PdfPages(pdfPath);
        // More than one page is required; a failed pdftotext run gives exactly one page and fails
        // here.
        QVERIFY(pages.size() > 1);
        // Every page carries its own footer, e.g. page 2 of 5 reads 第2页，共5页 once white space is
        // removed.
        for (int page = 0; page < pages.size(); ++page)
            QVERIFY2(pages.at(page).contains(
                         QStringLiteral("第%1页，共%2页").arg(page + 1).arg(pages.size())),
                     qPrintable(pages.at(page).right(40)));

        const auto headings = Headings(pages);
        QStringList names;
        for (const auto &h : headings)
            names << h.first;
        // The expected list leaves out students 4 and 5, so with the default keepEmpty no heading
        // is made for a missing or empty comment.
        QCOMPARE(names, Names(sortMode != 0, false));

        // Counts headings that start on the same page as the heading before them.
        int shared = 0;
        for (int i = 0; i < headings.size(); ++i) {
            const QString name = headings.at(i).first;
            const int first = headings.at(i).second;
            // The page of a heading also carries the class label.
            QVERIFY(pages.at(first).contains(QStringLiteral("班级：") + kClass));
            // The student's start marker stands on the heading's page, not on the page before it.
            QCOMPARE(PageOf(pages, name + QStringLiteral("开头")), first);
            const int last = PageOf(pages, name + QStringLiteral("结尾"));
            // Only the student with the long comment goes on to a later page; every other comment
            // ends on the page where it starts.
            if (name == QStringLiteral("孙七")) {
                QVERIFY(last > first); // longer than a page: it goes on
            } else {
                QCOMPARE(last, first); // never split otherwise
            }
            // One per page: the next student starts on the page right after the previous student's
            // last page, with no blank page between them.
            if (onePerPage && i + 1 < headings.size())
                QCOMPARE(headings.at(i + 1).second, last + 1);
            if (i > 0 && headings.at(i - 1).second == first)
                ++shared;
        }
        // Flowing, pages hold more than one student.
        QCOMPARE(shared > 0, !onePerPage);
    }

    void emptyBoxesAndSignatures()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        // Flowing layout, keep students without a comment, signature line on.
        choice = {false, true, true};
        openWindow(1);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        const QStringList pages = PdfPages(pdfPath);
        QStringList names;
        for (const auto &h : Headings(pages))
            names << h.first;
        // All eight students in number order, students 4 and 5 included.
        QCOMPARE(names, Names(true, true));
        // Counted over the whole text, so each student block must bring exactly one signature line
        // and one date line.
        const QString all = pages.join(QString());
        QCOMPARE(all.count(QStringLiteral("班主任：王老师")), names.size());
        QCOMPARE(all.count(QStringLiteral("2025年1月9日")), names.size());
    }

    void titleLineWithTheSchoolName()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        // No school name is stored before the dialog has saved one.
        QCOMPARE(ClassCommentDocument::SchoolName(), QString()); // empty by default
        choice.title = true;
        // Typed with spaces around it; 311 expects the stored name trimmed.
        school = QStringLiteral(" 实验小学 ");
        openWindow(0);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        const QStringList pages = PdfPages(pdfPath);
        // The space TitleText puts before the last word (see 317) is removed along with the rest
        // of the white space.
        const QString title = QStringLiteral("实验小学2024学年上学期期末评语");
        const auto headings = Headings(pages);
        QCOMPARE(headings.size(), Names(false, false).size());
        // Each page that holds a heading shows the title exactly once.
        for (const auto &h : headings)
            QCOMPARE(pages.at(h.second).count(title), 1);
        QCOMPARE(ClassCommentDocument::SchoolName(), QStringLiteral("实验小学"));

        // Kept for the next time; without a school name the title stands alone.
        TClassPrintDialog dialog(QStringLiteral("x"));
        // A new dialog opens with the title box checked and the school filled in, so both were
        // saved by the earlier run.
        QVERIFY(child<QCheckBox>(&dialog, "cbTitle")->isChecked());
        QCOMPARE(child<QLineEdit>(&dialog, "edSchool")->text(), QStringLiteral("实验小学"));
        // With no school name the title starts with the year; term 2 gives the lower term.
        QCOMPARE(ClassCommentDocument::TitleText(QString(), 2025, 2),
                 QStringLiteral("2025学年下学期 期末评语"));
    }

    // A full disk: the earlier PDF stays whole, no success is claimed, and the teacher reads
    // the system's reason.
    void fullDiskKeepsTheEarlierPdf()
    {
        // The first export succeeds and gives the earlier PDF that the failing run must leave
        // alone.
        openWindow(0);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        QFile before(pdfPath);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray earlier = before.readAll();
        before.close();
        QVERIFY(earlier.startsWith("%PDF"));
        // Cleared so the counts below cover only the failing run.
        fx.opened.clear();
        fx.boxes->clear();

        // Changing a comment makes the second PDF differ from the first, so an unchanged file
        // shows nothing was written over it.
        fx.store->exec(QStringLiteral("update remark set remark=? where id=3"),
                       {ToGbk(QStringLiteral("换过的评语。"))});
        // SafeFile reports ENOSPC during the write; the fault is cleared right after the run so
        // the reads below are not affected.
        SafeFile::setFault(SafeFile::Fault{ENOSPC, 100});
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        SafeFile::setFault(std::nullopt);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The earlier PDF is byte for byte what it was.
        QCOMPARE(before.readAll(), earlier);
        QCOMPARE(fx.opened.size(), 1); // the proposed name only: nothing was opened
        QCOMPARE(fx.boxes->count(), 1);
        QCOMPARE(fx.boxes->last().icon, MessageBox::Icon::Error);
        QVERIFY(fx.boxes->last().text.startsWith(QStringLiteral("全班评语导出为PDF失败")));
        // The message carries the system's text for ENOSPC as qt_error_string gives it.
        QVERIFY(fx.boxes->last().text.contains(qt_error_string(ENOSPC)));
        // The out folder holds only the earlier PDF, so no other file is left behind by the failed
        // write.
        QCOMPARE(QDir(fx.store->home.file(QStringLiteral("out"))).entryList(QDir::Files),
                 QStringList(QStringLiteral("班级.pdf")));
    }

    // A name typed without ".pdf" gets it; when that names an existing file the teacher is
    // asked before it is replaced, and No goes back to the dialog.
    void anExistingPdfIsAskedAboutWhenTheExtensionIsAdded()
    {
        openWindow(0);
        // An existing file with known bytes stands at the path that typed plus ".pdf" gives.
        QFile earlier(pdfPath);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier PDF");
        earlier.close();
        const QString typed = fx.store->home.file(QStringLiteral("out/班级"));
        // The question names the file in native separators.
        const QString question =
            QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(pdfPath));
        int asked = 0;
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) {
                // The first call returns the name without its extension and the second returns an
                // empty string, i.e. the dialog is cancelled; asked reaching 2 shows that No
                // reopened the save dialog.
                return ++asked == 1 ? typed : QString();
            });
        fx.boxes->answer(MessageBox::Result::No);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(fx.boxes->texts(), QStringList{question});
        // No is the default button, so pressing Enter keeps the file.
        QCOMPARE(fx.boxes->last().defaultButton, MessageBox::Result::No);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier PDF"));
        earlier.close();

        // Reset so the handler again returns the typed name on its first call.
        asked = 0;
        fx.boxes->clear();
        fx.boxes->answer(MessageBox::Result::Yes);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        QCOMPARE(fx.boxes->texts(), QStringList{question});
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QVERIFY(earlier.readAll().startsWith("%PDF"));
        // This save handler logs no proposals, so the one entry is the finished PDF being opened.
        QCOMPARE(fx.opened, QStringList{pdfPath});
    }

    void layoutIsRememberedAndCancelStops()
    {
        // Flowing layout, keep students without a comment, no signature.
        choice = {false, true, false};
        openWindow(0);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        QVERIFY(QFile::exists(pdfPath));
        // Removed so the check after the cancelled run sees only what that run did.
        QFile::remove(pdfPath);

        choice = ClassPrintLayout();
        acceptDialog = false;
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        // The second dialog opened with the first run's layout, not with the default set into
        // choice.
        QCOMPARE(shownChoice, ClassPrintLayout({false, true, false}));
        QVERIFY(!QFile::exists(pdfPath));
        // Cancel stops before the save dialog, so only the first run's two entries are there.
        QCOMPARE(fx.opened.size(), 2); // proposed name and the file, from the first run only
        // The dialog was shown in both runs.
        QCOMPARE(dialogs, 2);
    }

    void classWithoutCommentsGetsTheMessage_data()
    {
        // The same check runs for the PDF command and for the print command.
        QTest::addColumn<bool>("print");
        QTest::newRow("pdf") << false;
        QTest::newRow("print") << true;
    }
    void classWithoutCommentsGetsTheMessage()
    {
        QFETCH(bool, print);
        // Every remark is emptied, so the class has no comment to put out.
        fx.store->exec(QStringLiteral("update remark set remark=?"), {QByteArray()});
        openWindow(0);
        (print ? child<QAction>(fx.window, "m_file_printclass")
               : child<QAction>(fx.window, "m_file_pdfclass"))
            ->trigger();
        QCOMPARE(fx.boxes->texts(), QStringList{QStringLiteral("该班没有学生评语，无法导出！")});
        QCOMPARE(fx.boxes->last().caption, QStringLiteral("提示"));
        // The message comes before the print dialog, which is never shown.
        QCOMPARE(dialogs, 0);
        QVERIFY(!QFile::exists(pdfPath));
    }

    void unsavedCommentIsSettledFirst()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        openWindow(1);
        // The editor holds the current student's comment; marking it modified makes it an unsaved
        // change.
        child<TRichEdit>(fx.window, "RTFPY")
            ->setPlainText(QStringLiteral("张三开头刚刚改过。张三结尾。"));
        child<TRichEdit>(fx.window, "RTFPY")->document()->setModified(true);
        // Yes answers the save question that the export asks first.
        fx.boxes->answer(MessageBox::Result::Yes);
        child<QAction>(fx.window, "m_file_pdfclass")->trigger();
        QCOMPARE(fx.boxes->texts(),
                 QStringList({QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"),
                              QStringLiteral("保存成功！")}));
        const QString all = PdfPages(pdfPath).join(QString());
        // The edited text is in the PDF, so the comment was saved before the class document was
        // built.
        QVERIFY(all.contains(QStringLiteral("刚刚改过")));
    }

    void printedThroughTheLibraryOnePerPage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        {
            // PrintDirectly is written as 1 under the printer key; the block ends the key's scope
            // before the window opens.
            UserStoreKey key(kPrinterKey);
            key.writeInteger("PrintDirectly", 1);
        }
        const QString printed = fx.store->home.file(QStringLiteral("printed.pdf"));
        // The print handler sends the printer's output to a PDF file and reports the print dialog
        // as accepted.
        DialogService::setPrintHandler([&printed](QPrinter *printer, QWidget *) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        });
        openWindow(0);
        // No machine printer: the print dialog's PDF output stands for the paper.
        SetPrinterPlatform(nullptr);
        child<QAction>(fx.window, "m_file_printclass")->trigger();
        QCOMPARE(fx.boxes->texts(), QStringList());
        const QStringList pages = PdfPages(printed);
        const auto headings = Headings(pages);
        QStringList names;
        for (const auto &h : headings)
            names << h.first;
        // In name order and without students 4 and 5.
        QCOMPARE(names, Names(false, false));
        // Strictly rising pages: every printed student starts on a page of their own.
        for (int i = 1; i < headings.size(); ++i)
            QVERIFY(headings.at(i).second > headings.at(i - 1).second);
    }

    void menuCommandsFollowTheClass()
    {
        fx.window = test::ShowMainWindow(fx.context);
        // Both class commands are off before any class is selected.
        QVERIFY(!child<QAction>(fx.window, "m_file_pdfclass")->isEnabled());
        QVERIFY(!child<QAction>(fx.window, "m_file_printclass")->isEnabled());
        test::SelectStudent(*fx.window, 2, kClass, 2, QStringLiteral("张三"));
        QVERIFY(child<QAction>(fx.window, "m_file_pdfclass")->isEnabled());
        QVERIFY(child<QAction>(fx.window, "m_file_printclass")->isEnabled());

        // Each item of the file menu has its own letter.
        QStringList letters;
        // Collects the letter after the first ampersand of each item, in upper case; items without
        // one are skipped.
        for (QAction *a : child<QMenu>(fx.window, "m_file")->actions()) {
            const int amp = a->text().indexOf(QLatin1Char('&'));
            if (amp >= 0)
                letters << a->text().mid(amp + 1, 1).toUpper();
        }
        QStringList unique = letters;
        unique.removeDuplicates();
        // The list is unchanged by removing duplicates, so no two items share a letter.
        QCOMPARE(letters, unique);
        QVERIFY(letters.contains(QStringLiteral("B")) && letters.contains(QStringLiteral("D")));
    }
};

QTEST_MAIN(TestClassOutput)
#include "tst_classoutput.moc"
