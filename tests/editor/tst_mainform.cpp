// The main window driven through its controls, found by their object names.
#include "appdir.h"
#include "application.h"
#include "changepasswordform.h"
#include "clock.h"
#include "commentpane.h"
#include "contextfixture.h"
#include "controls.h"
#include "dberror.h"
#include "dialogservice.h"
#include "helpwindow.h"
#include "logonform.h"
#include "mainform.h"
#include "messagetexts.h"
#include "mytheme.h"
#include "opener.h"
#include "richtexthelpers.h"
#include "scriptedmessagebox.h"
#include "settings.h"
#include "testdirs.h"
#include "themestyles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::TestHome;

namespace {

// Builds the one student the tests share. Several expectations come from these fields: the id 7
// shows in the status tip as "张三〖7〗", term 1 and year 2024 go into the caption, and the teacher is
// the name that F8 puts into the comment.
TStudentInfo student(const QString &name = QStringLiteral("张三"),
                     const QString &teacher = QStringLiteral("王老师"))
{
    TStudentInfo info;
    info.StudentId = 7;
    info.StudentName = name;
    info.ClassId = 2;
    info.ClassName = QStringLiteral("三(2)班");
    info.ClassYear = 2024;
    info.Term = 1;
    info.Teacher = teacher;
    return info;
}

// A widget whose key handler fails, as a broken command would.
class FailingWidget : public QWidget
{
protected:
    // Throws from inside Qt's event dispatch. The test expects the Application object to catch it,
    // show the exception's text in an error box, and keep handling later key presses.
    void keyPressEvent(QKeyEvent *) override { throw std::runtime_error("磁盘已满"); }
};

// One whose handler meets an engine error.
class FailingStoreWidget : public QWidget
{
protected:
    // Throws the program's DbError, so the test can check that a database failure gets its own
    // wording and caption rather than the plain exception text.
    void keyPressEvent(QKeyEvent *) override
    {
        throw DbError(QStringLiteral("database is locked"));
    }
};

} // namespace

// A Qt Test class. Each private slot is one test, and init and cleanup run around every test and
// every data row. A slot ending in _data supplies the rows for the slot of the same name.
class TestMainform : public QObject
{
    Q_OBJECT

private:
    // Gives the tests a directory for the program's files. Tests read and write config.dat through
    // it, and help/index.html is placed under its path.
    std::unique_ptr<TestHome> home;
    // Records every message box the code under test shows (count, text, caption, buttons, default
    // button, icon) and returns the answer queued with answer(). A fresh one per test makes
    // count() start at zero.
    std::unique_ptr<ScriptedMessageBox> boxes;
    // Passed to every Tmainform. Options set here before make() are what the window reads while it
    // is built. Closing the window writes options back here, for example RTFPYwidth.
    AppContext context;
    // Owned by the test. Resetting it destroys one window before a second make() builds another
    // from changed options.
    std::unique_ptr<Tmainform> window;

    // Builds a window from the current context and by default shows it. The window starts
    // maximised (see startsMaximised), so it is set back to normal and resized to 1366×768. That
    // keeps widths and shares the same whatever screen the tests run on.
    Tmainform *make(bool show = true)
    {
        window = std::make_unique<Tmainform>(context);
        if (show) {
            // A known size, the smallest common laptop screen: maximised, the window would take
            // whatever the screen has.
            window->setWindowState(Qt::WindowNoState);
            window->resize(1366, 768);
            window->show();
            // The run stops here, because every later check of visibility, focus or geometry
            // depends on the window having been exposed.
            if (!QTest::qWaitForWindowExposed(window.get()))
                qFatal("window not exposed");
        }
        return window.get();
    }
    // Gives a window with student() chosen, so the phrase and format commands are live.
    // PureTextOnly is set before construction because the window reads it then. The modified flag
    // is cleared last, so each test starts from an unmodified comment whatever SetSelection or
    // setPlainText left.
    Tmainform *makeWithStudent(const QString &text = QString(), bool plain = true)
    {
        context.options.PureTextOnly = plain;
        Tmainform *w = make();
        w->SetSelection(student());
        if (!text.isEmpty())
            child<TRichEdit>(w, "RTFPY")->setPlainText(text);
        child<TRichEdit>(w, "RTFPY")->setModified(false);
        return w;
    }

private slots:
    // Rebuilds the context, home and message-box recorder, and clears the DialogService and Clock
    // hooks. A font handler, exec handler or fixed time set by one test therefore never reaches
    // the next.
    void init()
    {
        context = test::FreshContext();
        home = std::make_unique<TestHome>();
        boxes = std::make_unique<ScriptedMessageBox>();
        DialogService::reset();
        Clock::reset();
    }
    // Destroys the window first, while the recorder and home it was built alongside still exist.
    // The hooks are cleared again after that.
    void cleanup()
    {
        window.reset();
        boxes.reset();
        home.reset();
        DialogService::reset();
        Clock::reset();
    }

    // Four rows. With edits, the save question (YesNoCancel, default Yes) is the only one asked:
    // No closes and Cancel stays. Without edits, the exit confirmation (OkCancel) is asked: Ok
    // closes and Cancel stays.
    void closeAsksOnlyOneQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closes");
        // Unsaved edits get the save prompt of every command that leaves the student.
        const QString unsaved = QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？");
        const QString exit = QStringLiteral("您真的要退出系统吗？");
        QTest::newRow("unsaved, no") << true << int(MessageBox::Result::No) << unsaved << true;
        QTest::newRow("unsaved, cancel")
            << true << int(MessageBox::Result::Cancel) << unsaved << false;
        QTest::newRow("saved, ok") << false << int(MessageBox::Result::Ok) << exit << true;
        QTest::newRow("saved, cancel") << false << int(MessageBox::Result::Cancel) << exit << false;
    }
    // Checks that leaving with unsaved edits asks the save question in place of the exit question,
    // never both, so exactly one box is recorded in every row.
    void closeAsksOnlyOneQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, closes);
        Tmainform *w = makeWithStudent(QStringLiteral("已有评语"));
        // Inserting a phrase is the user-level way to make the comment modified; the next check
        // confirms it did.
        if (modified)
            child<QAction>(w, "pmInsert1")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->modified(), modified);
        // The answer is queued before the exit command, because the box is shown from inside
        // trigger().
        boxes->answer(MessageBox::Result(answer));
        child<QAction>(w, "m_file_exit")->trigger();
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().text, question);
        if (modified) {
            QCOMPARE(boxes->last().caption, QStringLiteral("保存"));
            QCOMPARE(boxes->last().buttons, MessageBox::Buttons::YesNoCancel);
            QCOMPARE(boxes->last().defaultButton, MessageBox::Result::Yes);
        } else {
            QCOMPARE(boxes->last().caption, QStringLiteral("确认"));
            QCOMPARE(boxes->last().buttons, MessageBox::Buttons::OkCancel);
        }
        QCOMPARE(w->isVisible(), !closes);
        // Staying leaves the comment as it was.
        if (!closes)
            QCOMPARE(child<TRichEdit>(w, "RTFPY")->modified(), modified);
    }

    // The stored width sets the comment panel at start-up. After the splitter is moved, closing
    // writes the new width both to the options and to config.dat.
    void closeStoresThePanelWidth()
    {
        context.options.RTFPYwidth = 333;
        Tmainform *w = make();
        QCOMPARE(child<QWidget>(w, "Panel_py")->width(), 333);
        auto *splitter = child<QSplitter>(w, "Splitter1");
        // Gives the second splitter pane 400 pixels and the first pane the rest. The width saved
        // afterwards is 400, so Panel_py's width is read from that second pane.
        splitter->setSizes({splitter->width() - 400, 400});
        // The comment is unmodified, so the one question is the exit confirmation, and Ok lets the
        // close go ahead.
        boxes->answer(MessageBox::Result::Ok);
        w->close();
        QCOMPARE(context.options.RTFPYwidth, 400);
        // Stored in the settings file in the program directory.
        QVERIFY(home->read(QStringLiteral("config.dat")).contains("400"));
    }

    // 350 is used as stored. 11 is accepted but raised to the panel's 120-pixel minimum. 10, 0 and
    // -5 fall back to 281, so the cut-off between a stored value and the default lies between 10
    // and 11.
    void panelWidthFromSettings_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("width");
        QTest::newRow("stored") << 350 << 350;
        QTest::newRow("eleven") << 11 << 120; // the panel's own minimum wins
        QTest::newRow("ten") << 10 << 281;
        QTest::newRow("zero") << 0 << 281;
        QTest::newRow("negative") << -5 << 281;
    }
    void panelWidthFromSettings()
    {
        QFETCH(int, setting);
        QFETCH(int, width);
        context.options.RTFPYwidth = setting;
        Tmainform *w = make();
        QCOMPARE(child<QWidget>(w, "Panel_py")->width(), width);
    }

    // On a first start, a usual 1366-pixel screen gives the comment about two fifths.
    void factorySettingsGiveTheCommentRoom()
    {
        // Starts from the settings file shipped in DATA_SOURCE_DIR. It is copied into home as
        // config.dat and loaded before the window is built, so the window sees exactly the factory
        // values.
        QFile factory(QStringLiteral(DATA_SOURCE_DIR "/config.dat.txt"));
        QVERIFY(factory.open(QIODevice::ReadOnly));
        home->write(QStringLiteral("config.dat"), factory.readAll());
        LoadSettings(context.options, context.theme);
        window = std::make_unique<Tmainform>(context);
        window->setWindowState(Qt::WindowNoState);
        // 740 rather than make()'s 768. Only the width matters for the share.
        window->resize(1366, 740);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // On a 1366-pixel window the accepted range of 0.35 to 0.45 is about 478 to 615 pixels.
        // QVERIFY2 prints the actual share when it falls outside.
        const double share = double(child<QWidget>(window, "Panel_py")->width()) / window->width();
        QVERIFY2(share > 0.35 && share < 0.45, qPrintable(QString::number(share)));
    }

    void modeSwitchTogglesTheTabs()
    {
        // Example mode set to 1 starts with the example tabs and the add-selected-text bar showing
        // and the word tabs hidden.
        context.options.examplemode = 1;
        Tmainform *w = make();
        auto *pcWord = child<QTabWidget>(w, "pcWord");
        auto *pcExample = child<QTabWidget>(w, "pcExample");
        auto *addBar = child<QWidget>(w, "PanelAddSelText");
        QVERIFY(!pcWord->isVisible());
        QVERIFY(pcExample->isVisible());
        QVERIFY(addBar->isVisible());
        // Page 2 is chosen so the test can later see that two switches bring back the same page.
        pcExample->setCurrentIndex(2);
        // BtnSwitch and m_select_mode each flip between the two modes. Two triggers therefore
        // return to the start.
        child<QAction>(w, "BtnSwitch")->trigger();
        QVERIFY(pcWord->isVisible());
        QVERIFY(!pcExample->isVisible());
        QVERIFY(!addBar->isVisible());
        child<QAction>(w, "m_select_mode")->trigger();
        QVERIFY(!pcWord->isVisible());
        QVERIFY(pcExample->isVisible());
        QVERIFY(addBar->isVisible());
        QCOMPARE(pcExample->currentIndex(), 2);   // the pages stay as they were
        QCOMPARE(context.options.examplemode, 1); // the setting is not changed

        // The mode is read when the window is built, so a second start mode needs a new window.
        window.reset();
        context.options.examplemode = 0;
        w = make();
        QVERIFY(child<QTabWidget>(w, "pcWord")->isVisible());
        QVERIFY(!child<QWidget>(w, "PanelAddSelText")->isVisible());
        // In mode 0 the word tabs start visible. Their count and the two tab titles are checked
        // against the design.
        QCOMPARE(child<QTabWidget>(w, "pcWord")->count(), 9);
        QCOMPARE(child<QTabWidget>(w, "pcWord")->tabText(7), QStringLiteral("存在问题"));
        QCOMPARE(child<QTabWidget>(w, "pcExample")->tabText(1), QStringLiteral("“优生”评语"));
    }

    // The captions setting gives Toolbar1 and Toolbar2 text beside icons when 1 and icons only
    // when 0. Toolbar0's style is captured in the first window and must be the same in the second,
    // so Toolbar0 ignores the setting.
    void toolbarCaptionsOnlyForToolbar1And2()
    {
        context.options.displaytoolbarcaptions = 1;
        Tmainform *w = make();
        const auto withCaptions = child<QToolBar>(w, "Toolbar0")->toolButtonStyle();
        QCOMPARE(child<QToolBar>(w, "Toolbar1")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(child<QToolBar>(w, "Toolbar2")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        window.reset();
        context.options.displaytoolbarcaptions = 0;
        w = make();
        QCOMPARE(child<QToolBar>(w, "Toolbar1")->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(child<QToolBar>(w, "Toolbar2")->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(child<QToolBar>(w, "Toolbar0")->toolButtonStyle(), withCaptions);
    }

    // Checks the state before any class is chosen: the title, three shortcuts, the student
    // commands disabled while class selection stays enabled, the file menu layout, the first
    // status tip, and a read-only editor.
    void commandTablesAsDesigned()
    {
        Tmainform *w = make();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavorin 7.0"));
        QCOMPARE(child<QAction>(w, "m_file_search")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(child<QAction>(w, "m_help_help")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QCOMPARE(child<QAction>(w, "pmInsertCurrentDate")->shortcut(), QKeySequence(Qt::Key_F9));
        for (const char *name :
             {"m_select_student", "m_select_prior", "m_select_next", "m_select_first",
              "m_select_last", "m_bjgl_addstudent", "m_bjgl_deletestudent"})
            QVERIFY2(!child<QAction>(w, name)->isEnabled(), name);
        QVERIFY(child<QAction>(w, "m_select_class")->isEnabled());
        // Separators after search, the whole-class outputs and page setup.
        QStringList shape;
        // Separators are recorded as "-", so one list comparison checks both the order of the
        // actions and where the separators sit.
        for (QAction *a : child<QMenu>(w, "m_file")->actions())
            shape << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(shape, QStringList({"m_file_changepassword", "m_file_search", "-",
                                     "m_File_ExportCurrentStudent", "m_file_exportcurrentclass",
                                     "m_file_pdfclass", "m_file_exporttable", "m_file_printclass",
                                     "m_file_slips", "-", "m_file_printersetup", "m_file_pagesetup",
                                     "-", "m_file_exit"}));
        QCOMPARE(child<QToolButton>(w, "btnUndo")->toolTip(), QStringLiteral("撤消上一次操作"));
        QVERIFY(!child<QAction>(w, "BtnSubScript")->isVisible());
        QCOMPARE(child<QWidget>(w, "panel_tip")->property("text").toString(),
                 QStringLiteral("请选择一个班级"));
        QVERIFY(child<TRichEdit>(w, "RTFPY")->isReadOnly());
        // Every toolbar button has its picture; the quick phrases show captions instead.
        for (const char *bar : {"Toolbar1", "Toolbar0", "Toolbar2", "tbRTF1", "tbRTF2", "tbPY"})
            for (QAction *a : child<QToolBar>(w, bar)->actions())
                if (!a->isSeparator())
                    QVERIFY2(!a->icon().pixmap(16, 16).isNull(), qPrintable(a->objectName()));
        // TreeImage covers indexes 0 to 3, and each must give a non-null 16-pixel picture.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!Tmainform::TreeImage(i).pixmap(16, 16).isNull());
    }

    // Term 1 and term 2 pick the two term suffixes after the class and year. Term 0 leaves the
    // bare title, and the tip goes back to the choose-a-class prompt. The last row puts %1 and %2
    // into the class name.
    void selectionCaption_data()
    {
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("className");
        QTest::newRow("first term")
            << 1 << QStringLiteral("Tavorin 7.0 【三(2)班   2024年度 上学期】")
            << QStringLiteral("张三〖7〗") << QString();
        QTest::newRow("second term")
            << 2 << QStringLiteral("Tavorin 7.0 【三(2)班   2024年度 下学期】")
            << QStringLiteral("张三〖7〗") << QString();
        QTest::newRow("no term") << 0 << QStringLiteral("Tavorin 7.0")
                                 << QStringLiteral("请选择一个班级") << QString();
        // A name holding placeholders shows exactly: the year does not go into it.
        QTest::newRow("placeholders in the name")
            << 1 << QStringLiteral("Tavorin 7.0 【高一%1班%2   2024年度 上学期】")
            << QStringLiteral("张三〖7〗") << QStringLiteral("高一%1班%2");
    }
    // Calls ShowSelectionCaption directly, without SetSelection. The term is narrowed to quint8 to
    // fit TStudentInfo::Term.
    void selectionCaption()
    {
        QFETCH(int, term);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(QString, className);
        Tmainform *w = make();
        TStudentInfo info = student();
        info.Term = quint8(term);
        if (!className.isEmpty())
            info.ClassName = className;
        w->ShowSelectionCaption(info);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(child<QLabel>(w, "panel_tip")->text(), tip);
    }

    // Caret positions in "学习认真。\n作业工整。": 0 is the very start, 4 is before the first full stop, and
    // 9 lies inside the second line.
    void studentNameGoesAboveWhereverTheCaretIs_data()
    {
        QTest::addColumn<int>("caret");
        QTest::newRow("start") << 0;
        QTest::newRow("middle") << 4;
        QTest::newRow("end") << 9;
    }
    // F1 puts the name line above the first line wherever the caret is. The caret then moves on by
    // the length of that line, 6 characters, so position 4 becomes 10.
    void studentNameGoesAboveWhereverTheCaretIs()
    {
        QFETCH(int, caret);
        Tmainform *w = makeWithStudent(QStringLiteral("学习认真。\n作业工整。"));
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.setPosition(caret);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        // Function-key shortcuts only fire in the active window with the focus in the editor, so
        // the test activates the window, waits for it, and sets the focus before pressing F1.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        child<TRichEdit>(w, "RTFPY")->setFocus();
        QTest::keyClick(child<TRichEdit>(w, "RTFPY"), Qt::Key_F1);
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(),
                 QStringLiteral("张三同学：\n学习认真。\n作业工整。"));
        QVERIFY(child<TRichEdit>(w, "RTFPY")->modified());
        // The caret stays in the teacher's text, one line lower.
        const int nameLine = QStringLiteral("张三同学：\n").size();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->textCursor().position(), caret + nameLine);
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->textCursor().hasSelection());

        // A selection moves down with its text too.
        cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        // Selects the two characters "认真" after the name line. After F2 writes its form of the
        // name as the first line, the same two characters must still be selected, even though the
        // line above them changed length.
        cursor.setPosition(nameLine + 2);
        cursor.setPosition(nameLine + 4, QTextCursor::KeepAnchor);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        child<QAction>(w, "FastText2")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->document()->firstBlock().text(),
                 QStringLiteral("张三："));
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->textCursor().selectedText(), QStringLiteral("认真"));
    }

    // A phrase replaces the selection and leaves the caret after it. "他" (0 to 1) becomes "该生", so
    // the caret is at 2. pmInsert4 then inserts at that caret without any selection.
    void phraseAtCaretReplacesTheSelection()
    {
        Tmainform *w = makeWithStudent(QStringLiteral("他很努力"));
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        child<QAction>(w, "FastText3")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("该生很努力"));
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->textCursor().position(), 2); // caret after the text
        child<QAction>(w, "pmInsert4")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("该生老师很努力"));
    }

    // The clock is fixed to 5 March 2024, 09:07. The expected "3月5日" shows that month and day are
    // written without padding, not as 03 and 05.
    void dateHasNoLeadingZeros()
    {
        Clock::setNow([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7)); });
        Tmainform *w = makeWithStudent();
        child<QAction>(w, "FastText14")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("2024年3月5日"));
    }

    // Each button sits on its row and puts in what its function key puts in.
    void phraseButtonMatchesItsKey_data()
    {
        // Each row starts from "评语" with the caret at the end. F1 and F2 put their name form on a
        // line above. F3 to F9 append at the caret: F6 to F9 are FastText11 to FastText14 on
        // ToolBar4, and the others are on ToolBar7.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("F1") << "FastText1"
                            << "ToolBar7" << int(Qt::Key_F1) << "张三同学：\n评语";
        QTest::newRow("F2") << "FastText2"
                            << "ToolBar7" << int(Qt::Key_F2) << "张三：\n评语";
        QTest::newRow("F3") << "FastText3"
                            << "ToolBar7" << int(Qt::Key_F3) << "评语该生";
        QTest::newRow("F4") << "FastText4"
                            << "ToolBar7" << int(Qt::Key_F4) << "评语你";
        QTest::newRow("F5") << "FastText5"
                            << "ToolBar7" << int(Qt::Key_F5) << "评语你是";
        QTest::newRow("F6") << "FastText11"
                            << "ToolBar4" << int(Qt::Key_F6) << "评语老师";
        QTest::newRow("F7") << "FastText12"
                            << "ToolBar4" << int(Qt::Key_F7) << "评语希望";
        QTest::newRow("F8") << "FastText13"
                            << "ToolBar4" << int(Qt::Key_F8) << "评语王老师";
        QTest::newRow("F9") << "FastText14"
                            << "ToolBar4" << int(Qt::Key_F9) << "评语2024年3月5日";
    }
    // Runs the button and the key on the same starting text, resetting the text in between. The
    // date is fixed so the F9 row can name its exact output.
    void phraseButtonMatchesItsKey()
    {
        QFETCH(QString, button);
        QFETCH(QString, bar);
        QFETCH(int, key);
        QFETCH(QString, inserted);
        Clock::setNow([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7)); });
        Tmainform *w = makeWithStudent(QStringLiteral("评语"));
        auto *editor = child<TRichEdit>(w, "RTFPY");
        auto *action = child<QAction>(w, button);
        // Checks that the action is on the named toolbar, not merely somewhere in the window.
        QVERIFY(child<QToolBar>(w, bar)->actions().contains(action));
        editor->moveCursor(QTextCursor::End);
        action->trigger();
        QCOMPARE(editor->toPlainText(), inserted);

        editor->setPlainText(QStringLiteral("评语"));
        editor->moveCursor(QTextCursor::End);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key(key));
        QCOMPARE(editor->toPlainText(), inserted);
    }

    // An empty teacher inserts nothing. A name with a quote, an HTML tag, %1 and a backslash must
    // arrive as typed: not read as HTML, not substituted, not escaped.
    void teacherNameInsertedExactly_data()
    {
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty teacher") << QString() << QStringLiteral("评语");
        QTest::newRow("odd characters")
            << QStringLiteral("O'Neil <b>%1 \\") << QStringLiteral("O'Neil <b>%1 \\评语");
    }
    void teacherNameInsertedExactly()
    {
        QFETCH(QString, teacher);
        QFETCH(QString, result);
        Tmainform *w = makeWithStudent(QStringLiteral("评语"));
        w->SetSelection(student(QStringLiteral("张三"), teacher));
        child<TRichEdit>(w, "RTFPY")->moveCursor(QTextCursor::Start);
        child<TRichEdit>(w, "RTFPY")->setModified(false);
        child<QAction>(w, "pmInsertTeacherName")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), result);
        // The modified flag follows whether anything went in, so the empty-teacher row stays
        // unmodified.
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->modified(), !teacher.isEmpty());
    }

    // Without a student, phrase commands leave the text alone and the popup disables font and
    // phrase items. Once a student is chosen, the keys insert again.
    void noStudentNoPhrases()
    {
        Tmainform *w = make();
        // A read-only QTextEdit still takes text set from code. Only user edits are blocked.
        child<TRichEdit>(w, "RTFPY")->setPlainText(QStringLiteral("旧评语"));
        for (const char *name : {"pmInsertStudentName", "pmInsert1", "pmInsertCurrentDate"})
            child<QAction>(w, name)->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("旧评语"));
        // Emitting aboutToShow runs the popup's enabling logic without opening the menu.
        Q_EMIT child<QMenu>(w, "PMRicheditPY")->aboutToShow();
        QVERIFY(!child<QAction>(w, "pmFont")->isEnabled());
        QVERIFY(!child<QAction>(w, "pmInsert1")->isEnabled());
        QVERIFY(!child<QAction>(w, "Btnfontbold")->isEnabled());
        // Once the popup closed and a student is chosen, the keys work again.
        child<QMenu>(w, "PMRicheditPY")->hide();
        // The menu was never really opened, so hiding it emits no aboutToHide of its own. The
        // signal is sent by hand to run the popup's closing logic.
        Q_EMIT child<QMenu>(w, "PMRicheditPY")->aboutToHide();
        w->SetSelection(student());
        child<TRichEdit>(w, "RTFPY")->moveCursor(QTextCursor::End);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        child<TRichEdit>(w, "RTFPY")->setFocus();
        // F3 appends "该生" at the caret, which was put at the end above.
        QTest::keyClick(child<TRichEdit>(w, "RTFPY"), Qt::Key_F3);
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("旧评语该生"));
    }

    // With no selection and no edits, cut and undo start disabled, while paste special and the
    // phrases are enabled for a chosen student. After a phrase replaces the whole text, undo
    // becomes available, and selecting again enables cut and copy.
    void popupEnablesByTheSelection()
    {
        Tmainform *w = makeWithStudent(QStringLiteral("一段文字"));
        Q_EMIT child<QMenu>(w, "PMRicheditPY")->aboutToShow();
        QVERIFY(!child<QAction>(w, "pmCut")->isEnabled());
        QVERIFY(!child<QAction>(w, "pmUndo")->isEnabled());
        QVERIFY(child<QAction>(w, "pmPasteSpecial")->isEnabled());
        QVERIFY(child<QAction>(w, "pmInsert5")->isEnabled());
        child<TRichEdit>(w, "RTFPY")->selectAll();
        child<QAction>(w, "pmInsert5")->trigger();
        child<TRichEdit>(w, "RTFPY")->selectAll();
        Q_EMIT child<QMenu>(w, "PMRicheditPY")->aboutToShow();
        QVERIFY(child<QAction>(w, "pmCut")->isEnabled());
        QVERIFY(child<QAction>(w, "pmCopy")->isEnabled());
        QVERIFY(child<QAction>(w, "pmUndo")->isEnabled());
    }

    // Single spacing counts as 1 line and double as 2. Increase adds a line, decrease removes one
    // but not below 1, which is why double decreased gives 1.
    void lineSpacingArithmetic_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("lines");
        QTest::newRow("single, increase") << "btnLineSpacing"
                                          << "btnIncLineSpacing" << 2.0;
        QTest::newRow("double, increase") << "btnDoubleLineSpacing"
                                          << "btnIncLineSpacing" << 3.0;
        QTest::newRow("single, decrease") << "btnLineSpacing"
                                          << "btnDecLineSpacing" << 1.0;
        QTest::newRow("double, decrease") << "btnDoubleLineSpacing"
                                          << "btnDecLineSpacing" << 1.0;
    }
    // Rich mode is used, and the whole text is selected, so both blocks get the spacing. Each
    // block must carry the Multiple rule with that value, and GetLineSpacingInLines must agree.
    void lineSpacingArithmetic()
    {
        QFETCH(QString, start);
        QFETCH(QString, command);
        QFETCH(double, lines);
        Tmainform *w = makeWithStudent(QStringLiteral("一行\n两行"), false);
        child<TRichEdit>(w, "RTFPY")->selectAll();
        w->findChild<QAction *>(start)->trigger();
        w->findChild<QAction *>(command)->trigger();
        for (QTextBlock b = child<TRichEdit>(w, "RTFPY")->document()->begin(); b.isValid();
             b = b.next()) {
            QCOMPARE(SpacingRuleOf(b.blockFormat()), LineSpacingRule::Multiple);
            QCOMPARE(SpacingValueOf(b.blockFormat()), lines);
        }
        QCOMPARE(GetLineSpacingInLines(child<TRichEdit>(w, "RTFPY")), lines);
        // Repeated increases have no upper limit; decreases stop at one line.
        for (int i = 0; i < 5; ++i)
            w->findChild<QAction *>(command)->trigger();
        // Five more presses: an increase from double goes 3 to 8, while a decrease stays at 1.
        const double expected = command == QLatin1String("btnIncLineSpacing") ? lines + 5 : 1.0;
        QCOMPARE(GetLineSpacingInLines(child<TRichEdit>(w, "RTFPY")), expected);
    }

    // In "普通<b>加粗</b>普通" the bold run covers positions 2 to 4. A cursor reads the format of the
    // character before it, so position 3 shows bold and position 6 (after the last plain
    // character) does not.
    void caretIntoBoldTextChecksBoldButNotModified()
    {
        Tmainform *w = makeWithStudent(QString(), false);
        child<TRichEdit>(w, "RTFPY")->setHtml(QStringLiteral("普通<b>加粗</b>普通"));
        child<TRichEdit>(w, "RTFPY")->setModified(false);
        auto *bold = child<QAction>(w, "Btnfontbold");
        child<TRichEdit>(w, "RTFPY")->moveCursor(QTextCursor::Start);
        QVERIFY(!bold->isChecked());
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.setPosition(3);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        QVERIFY(bold->isChecked());
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->modified());
        // After the caret move has updated the buttons, the pane must not be left in its Updating
        // state.
        QVERIFY(!child<CommentPane>(w, "Panel_py")->Updating());
        cursor.setPosition(6);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        QVERIFY(!bold->isChecked());
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->modified());
        // The HTML export writes font-weight:700 for bold text. One match shows the caret moves
        // added no new bold run.
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toHtml().count(QStringLiteral("font-weight:700")),
                 1);
    }

    // Bolds only the middle character of "甲乙丙". A probe at 2 reads that character and must be
    // bold, and a probe at 3 reads "丙" and must not.
    void boldButtonFormatsTheSelection()
    {
        Tmainform *w = makeWithStudent(QStringLiteral("甲乙丙"), false);
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        child<QAction>(w, "Btnfontbold")->trigger();
        QTextCursor probe(child<TRichEdit>(w, "RTFPY")->document());
        probe.setPosition(2);
        QVERIFY(probe.charFormat().font().bold());
        probe.setPosition(3);
        QVERIFY(!probe.charFormat().font().bold());
        child<QAction>(w, "BtnCenterAlign")->trigger();
        // After centring, the left-align button must show unchecked.
        QVERIFY(child<TRichEdit>(w, "RTFPY")->alignment() & Qt::AlignHCenter);
        QVERIFY(!child<QAction>(w, "BtnLeftAlign")->isChecked());
    }

    // Formatting moves no caret, yet it can be undone: the buttons say so at once.
    void undoButtonsFollowFormatting()
    {
        // setPlainText leaves no undo history, so undo starts disabled. Bold is one step. Undoing
        // the later centring still leaves the bold step, so both buttons stay enabled.
        Tmainform *w = makeWithStudent(QStringLiteral("甲乙丙"), false);
        auto *undo = child<QAction>(w, "btnUndo");
        auto *redo = child<QAction>(w, "BtnRedo");
        child<TRichEdit>(w, "RTFPY")->selectAll();
        QVERIFY(!undo->isEnabled());
        child<QAction>(w, "Btnfontbold")->trigger();
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        undo->trigger();
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->textCursor().charFormat().font().bold());
        redo->trigger();
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        child<QAction>(w, "BtnCenterAlign")->trigger();
        undo->trigger();
        QVERIFY(undo->isEnabled()); // the bold step is still there
        QVERIFY(redo->isEnabled());
    }

    // A long family name fits the font box's text field, and the box leaves room.
    void fontBoxShowsALongNameWhole()
    {
        // Asks the style for the combo box's text field with a style option built from the box
        // itself. A long family name must fit that field at the box's own font.
        Tmainform *w = make();
        auto *box = child<QComboBox>(w, "FontComboBox");
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.subControls = QStyle::SC_All;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        // Checks the fit against the width of the long family name, and prints the field width
        // when it fails.
        QVERIFY2(field.width() >=
                     box->fontMetrics().horizontalAdvance(QStringLiteral("WenQuanYi Micro Hei")),
                 qPrintable(QString::number(field.width())));
        // The size and colour boxes still fit beside it in the designed panel width.
        QVERIFY(child<QWidget>(w, "Panel_py")->width() <= 281);
        QVERIFY(child<QComboBox>(w, "FontSizeComboBox")->isVisible());
        QVERIFY(child<QToolButton>(w, "ColorComboBox")->isVisible());
    }

    void fontDialogKeepsTheModifiedFlag_data()
    {
        QTest::addColumn<bool>("modifiedBefore");
        QTest::newRow("unmodified") << false;
        QTest::newRow("modified") << true;
    }
    // A font handler stands in for the dialog. It returns true with 20 point italic, and the
    // selection must get both. Applying the chosen font leaves the modified flag as it was in both
    // rows.
    void fontDialogKeepsTheModifiedFlag()
    {
        QFETCH(bool, modifiedBefore);
        Tmainform *w = makeWithStudent(QStringLiteral("字体测试"), false);
        child<TRichEdit>(w, "RTFPY")->setModified(modifiedBefore);
        child<TRichEdit>(w, "RTFPY")->selectAll();
        DialogService::setFontHandler([](QFont *font, QWidget *) {
            font->setPointSize(20);
            font->setItalic(true);
            return true;
        });
        // The popup's enabling logic runs on aboutToShow, and that is what enables pmFont here.
        Q_EMIT child<QMenu>(w, "PMRicheditPY")->aboutToShow();
        child<QAction>(w, "pmFont")->trigger();
        QTextCursor probe(child<TRichEdit>(w, "RTFPY")->document());
        probe.setPosition(2);
        QCOMPARE(probe.charFormat().font().pointSize(), 20);
        QVERIFY(probe.charFormat().font().italic());
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->modified(), modifiedBefore);
    }

    // In plain mode a size applies to the whole comment: the document's default font and every
    // block, not just a selection. It is stored in the options at once and does not mark the
    // comment modified.
    void plainTextFontSizeChangesTheWholeComment()
    {
        context.options.pyfont.size = 10;
        Tmainform *w = makeWithStudent(QStringLiteral("第一行\n第二行"), true);
        auto *size = child<QComboBox>(w, "FontSizeComboBox");
        // Setting the edit text alone applies the size, with no Enter needed.
        size->setEditText(QStringLiteral("14"));
        QCOMPARE(context.options.pyfont.size, 14);
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->document()->defaultFont().pointSize(), 14);
        for (QTextBlock b = child<TRichEdit>(w, "RTFPY")->document()->begin(); b.isValid();
             b = b.next())
            QCOMPARE(QFontInfo(b.charFormat().font()).pointSize(), 14);
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->modified());
        // The size reaches the settings file at exit.
        boxes->answer(MessageBox::Result::Ok);
        w->close();
        // Reading the settings file back after the close shows the new size was written.
        LoadSettings(context.options, context.theme);
        QCOMPARE(context.options.pyfont.size, 14);
    }

    // Each row must be refused: empty, zero, a value above the accepted range, and a number too
    // large for an int.
    void badFontSizesAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("too big") << QStringLiteral("1639");
        QTest::newRow("huge") << QStringLiteral("99999999999");
    }
    // A refused size leaves both the option and the document at 12. Enter on it shows exactly one
    // error box with the typed text filled into MessageTexts::InvalidFontSize, and a second Enter
    // shows a second box.
    void badFontSizesAreRefused()
    {
        QFETCH(QString, typed);
        context.options.pyfont.size = 12;
        Tmainform *w = makeWithStudent(QStringLiteral("内容不变"), true);
        auto *size = child<QComboBox>(w, "FontSizeComboBox");
        size->setEditText(typed);
        QCOMPARE(context.options.pyfont.size, 12);
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->document()->defaultFont().pointSize(), 12);
        // Enter on a bad size is reported by the box's own key handler, and nothing is
        // thrown through the event dispatch.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        size->lineEdit()->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        bool thrown = false;
        try {
            // sendEvent delivers the key directly, so an exception from the handler would reach
            // this catch block rather than the Application's reporting.
            QCoreApplication::sendEvent(size->lineEdit(), &enter);
        } catch (...) {
            thrown = true;
        }
        QVERIFY(!thrown);
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().text, MessageTexts::InvalidFontSize.arg(typed));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        QCOMPARE(boxes->count(), 2);
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("内容不变"));
        QCOMPARE(context.options.pyfont.size, 12);
        // Letters never get into the box.
        size->setEditText(QString());
        // Typed keys are filtered one at a time: the 'a' is dropped and "16" is applied at once.
        QTest::keyClicks(size->lineEdit(), QStringLiteral("1a6"));
        QCOMPARE(size->currentText(), QStringLiteral("16"));
        QCOMPARE(context.options.pyfont.size, 16);
    }

    // Chinese sizes: listed before the points, chosen or typed (a name through the input
    // method), and shown by name whenever the text's size has one.
    void chineseFontSizes()
    {
        // sizeAt reads the size of the character before a position, and caretTo moves the caret so
        // the box shows the size there.
        Tmainform *w = makeWithStudent(QStringLiteral("五号字的评语"), false);
        auto *size = child<QComboBox>(w, "FontSizeComboBox");
        const auto sizeAt = [w](int position) {
            QTextCursor probe(child<TRichEdit>(w, "RTFPY")->document());
            probe.setPosition(position);
            return probe.charFormat().fontPointSize();
        };
        const auto caretTo = [w](int position) {
            QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
            cursor.setPosition(position);
            child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        };
        // F4 opens the popup, and the list is filled on opening, so it is opened before the items
        // are read.
        QTest::keyClick(size, Qt::Key_F4);
        QTRY_VERIFY(size->view()->isVisible());
        size->hidePopup();
        // The 16 named sizes come first, at indexes 0 to 15, and point sizes start at 16.
        QCOMPARE(size->itemText(0), QStringLiteral("初号"));
        QCOMPARE(size->itemText(9), QStringLiteral("小四"));
        QCOMPARE(size->itemText(15), QStringLiteral("八号"));
        QCOMPARE(size->itemText(16), QStringLiteral("8"));

        child<TRichEdit>(w, "RTFPY")->selectAll();
        size->setCurrentIndex(size->findText(QStringLiteral("五号")));
        // "五号" maps to 10.5 points, and the box shows it by name when the caret is inside the
        // text.
        QCOMPARE(sizeAt(2), 10.5);
        caretTo(3);
        QCOMPARE(size->currentText(), QStringLiteral("五号"));

        // A name committed by the input method, a size in points with a half.
        child<TRichEdit>(w, "RTFPY")->selectAll();
        // The edit is cleared, and the name arrives as an input-method commit rather than key
        // presses, so it is not stopped by the digit filter.
        size->lineEdit()->clear();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("小二"));
        QCoreApplication::sendEvent(size->lineEdit(), &commit);
        QCOMPARE(sizeAt(2), 18.0);
        child<TRichEdit>(w, "RTFPY")->selectAll();
        // A size with a half is kept as typed and shown back the same way.
        size->setEditText(QStringLiteral("13.5"));
        QCOMPARE(sizeAt(2), 13.5);
        caretTo(1);
        QCOMPARE(size->currentText(), QStringLiteral("13.5"));
        // Points that match a name show the name.
        child<TRichEdit>(w, "RTFPY")->selectAll();
        size->setEditText(QStringLiteral("12"));
        caretTo(2);
        // 12 points matches "小四", so the box shows the name even though digits were typed.
        QCOMPARE(size->currentText(), QStringLiteral("小四"));
    }

    // Only digits get into the size box, pasted ones included; its list is filled for the
    // chosen font however it opens.
    void fontSizeBoxDigitsAndList()
    {
        // Unlike typed keys, an inserted or pasted string with any non-digit is refused whole:
        // "a3" and "x4" both leave "12", not "123" or "124". Typed '+', '-' and 'x' are refused
        // too.
        Tmainform *w = makeWithStudent(QStringLiteral("字号"), false);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *size = child<QComboBox>(w, "FontSizeComboBox");
        QLineEdit *edit = size->lineEdit();
        edit->setFocus();
        edit->setText(QStringLiteral("12"));
        edit->end(false);
        edit->insert(QStringLiteral("a3"));
        QCOMPARE(size->currentText(), QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x4"));
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(size->currentText(), QStringLiteral("12"));
        QTest::keyClicks(edit, QStringLiteral("+-x"));
        QCOMPARE(size->currentText(), QStringLiteral("12"));

        // Both F4 and Alt+Down must open the popup. Clearing first proves the list is rebuilt on
        // opening, and it must then include 12.
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } openers[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
        for (const auto &opener : openers) {
            size->clear();
            QCOMPARE(size->count(), 0);
            QTest::keyClick(size, opener.key, opener.modifiers);
            QTRY_VERIFY(size->view()->isVisible());
            QVERIFY(size->count() > 0);
            QVERIFY(size->findText(QStringLiteral("12")) >= 0);
            size->hidePopup();
        }
    }

    // Alternates bold and a phrase at the end of the text, more times than undo keeps. Undoing
    // until no step is left must take exactly TRichEdit::UndoLimit presses, and the oldest inserts
    // stay in the text.
    void undoKeepsThreeHundredSteps()
    {
        Tmainform *w = makeWithStudent(QString(), false);
        for (int i = 0; i < 310; ++i) {
            // Each step its own edit, as separate commands would be.
            child<TRichEdit>(w, "RTFPY")->moveCursor(QTextCursor::End);
            // The button toggles before its command runs.
            child<QAction>(w, "Btnfontbold")->setChecked(i % 2 != 0);
            child<QAction>(w, "Btnfontbold")->trigger();
            child<QAction>(w, "pmInsert2")->trigger();
        }
        int undone = 0;
        // The 1000 cap ends the loop if canUndoStep never turns false, and the comparison then
        // fails.
        while (child<TRichEdit>(w, "RTFPY")->canUndoStep() && undone < 1000) {
            child<QAction>(w, "btnUndo")->trigger();
            ++undone;
        }
        QCOMPARE(undone, TRichEdit::UndoLimit);
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->toPlainText().isEmpty());
        // Redo after undoing everything puts back one step, so undo is possible again.
        child<QAction>(w, "BtnRedo")->trigger();
        QVERIFY(child<TRichEdit>(w, "RTFPY")->canUndoStep());
    }

    // Pastes 40,000 lines between "前" and "后" in plain mode. The length and both ends show nothing
    // was cut or lost.
    void hugePasteKeepsEveryCharacter()
    {
        Tmainform *w = makeWithStudent(QStringLiteral("前后"), true);
        QString big;
        for (int i = 0; i < 40000; ++i)
            big += QStringLiteral("这是第%1行评语，用来检验很长的粘贴。\n").arg(i);
        QGuiApplication::clipboard()->setText(big);
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.setPosition(1);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        child<QAction>(w, "BtnPaste")->trigger();
        const QString text = child<TRichEdit>(w, "RTFPY")->toPlainText();
        QCOMPARE(text.size(), big.size() + 2);
        QVERIFY(text.startsWith(QStringLiteral("前这是第0行")));
        QVERIFY(text.endsWith(QStringLiteral("粘贴。\n后")));
    }

    // RTF from another program pastes: with its formatting in a rich comment, as its text
    // in a plain one.
    void rtfOnTheClipboardPastes_data()
    {
        // Three RTF formats times rich and plain gives six rows. addRow names each row from its
        // format.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("plain");
        for (const char *format : {"text/rtf", "application/rtf", "text/richtext"}) {
            QTest::addRow("%s, rich", format) << QString::fromLatin1(format) << false;
            QTest::addRow("%s, plain", format) << QString::fromLatin1(format) << true;
        }
    }
    void rtfOnTheClipboardPastes()
    {
        QFETCH(QString, format);
        QFETCH(bool, plain);
        // The clipboard takes ownership of the QMimeData, so it is not deleted here. It is set
        // before the window exists.
        auto *mime = new QMimeData;
        // A bold run of two characters followed by plain "ok". The expected text and the bold
        // check at position 2 read back the result.
        mime->setData(format, "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 Arial;}}\\f0 "
                              "\\b \\u20248?\\u31168?\\b0 ok}");
        QGuiApplication::clipboard()->setMimeData(mime);
        Tmainform *w = makeWithStudent(QStringLiteral("前后"), plain);
        QTextCursor cursor = child<TRichEdit>(w, "RTFPY")->textCursor();
        cursor.setPosition(1);
        child<TRichEdit>(w, "RTFPY")->setTextCursor(cursor);
        // Paste must be enabled for each of these formats before it is used.
        QVERIFY(child<QAction>(w, "BtnPaste")->isEnabled());
        child<QAction>(w, "BtnPaste")->trigger();
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("前优秀ok后"));
        cursor.setPosition(2);
        // Position 2 reads the first pasted character: bold in a rich comment, plain in a plain
        // one.
        QCOMPARE(cursor.charFormat().fontWeight() == QFont::Bold, !plain);
        // Caret 1 plus four pasted characters gives 5.
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->textCursor().position(),
                 5); // caret after the pasted text
    }

    // The lock panes start from the keyboard LEDs and show each change visibly.
    void lockPanesShowTheirState()
    {
        // Builds a fake LED directory with numlock on ("1") and capslock off ("0"), and points the
        // context at it before the window is built. The panes' enabled state follows those files.
        QTemporaryDir leds;
        QDir(leds.path()).mkpath(QStringLiteral("input3::numlock"));
        QDir(leds.path()).mkpath(QStringLiteral("input3::capslock"));
        QFile on(leds.filePath(QStringLiteral("input3::numlock/brightness")));
        QVERIFY(on.open(QIODevice::WriteOnly));
        on.write("1\n");
        on.close();
        QFile off(leds.filePath(QStringLiteral("input3::capslock/brightness")));
        QVERIFY(off.open(QIODevice::WriteOnly));
        off.write("0\n");
        off.close();
        context.keyboardLeds = leds.path();
        Tmainform *w = make();
        auto *num = child<QLabel>(w, "KeyStatusNum");
        auto *caps = child<QLabel>(w, "KeyStatusCapsLock");
        QVERIFY(num->isEnabled());
        QVERIFY(!caps->isEnabled());
        // A picture of the pane while off. After two presses the pane must look exactly like it
        // again.
        const QImage capsOff = caps->grab().toImage();
        // As the window system delivers it: to the window, which hands it to the focus.
        child<TRichEdit>(w, "RTFPY")->setFocus();
        QTest::keyClick(w->windowHandle(), Qt::Key_CapsLock);
        QVERIFY(caps->isEnabled());
        QVERIFY(caps->grab().toImage() != capsOff);
        QTest::keyClick(w->windowHandle(), Qt::Key_CapsLock);
        QVERIFY(!caps->isEnabled());
        QCOMPARE(caps->grab().toImage(), capsOff);
    }

    // The info pane starts at "就绪". A status-tip event or the mouse moving over a control puts
    // that control's hint there. QTRY_COMPARE waits because hover updates arrive through later
    // events.
    void hintsFollowTheMouseIntoTheStatusBar()
    {
        Tmainform *w = make();
        auto *info = child<QWidget>(w, "PanelInfo");
        QCOMPARE(info->property("text").toString(), QStringLiteral("就绪"));
        auto *button = child<QToolButton>(w, "ToolButton_find");
        QStatusTipEvent tip(button->statusTip());
        QCoreApplication::sendEvent(button, &tip);
        QCOMPARE(info->property("text").toString(), QStringLiteral("查找文本"));
        QTest::mouseMove(child<QToolButton>(w, "Btndelete"));
        QTRY_COMPARE(info->property("text").toString(), QStringLiteral("删除当前学生"));
        // A control with a tooltip and no status tip shows its hint there too.
        auto *size = child<QComboBox>(w, "FontSizeComboBox");
        // The size box has no status tip, so its hint can only come from its tooltip.
        QVERIFY(size->statusTip().isEmpty());
        QTest::mouseMove(size);
        QTRY_COMPARE(info->property("text").toString(), QStringLiteral("字号"));
        QTest::mouseMove(child<QComboBox>(w, "FontComboBox"));
        QTRY_COMPARE(info->property("text").toString(), QStringLiteral("字体"));
    }

    void hintSettingsSwitchTooltips_data()
    {
        // Showbuttonhint 1 shows button tooltips and 0 hides them. showpyhint 1 shows the tree's
        // hint, while 2 in this data hides it.
        QTest::addColumn<int>("buttonHints");
        QTest::addColumn<int>("paneHints");
        QTest::newRow("both on") << 1 << 1;
        QTest::newRow("buttons off") << 0 << 1;
        QTest::newRow("panes off") << 1 << 2;
    }
    void hintSettingsSwitchTooltips()
    {
        QFETCH(int, buttonHints);
        QFETCH(int, paneHints);
        context.options.Showbuttonhint = buttonHints;
        context.options.showpyhint = paneHints;
        // The mode is fixed, so the result does not depend on what the fresh context holds.
        context.options.examplemode = 0;
        Tmainform *w = make();
        // Hides any tooltip and waits until it is gone. If it never goes, it returns a marker
        // string, so the comparison fails with that text. It then sends a tooltip request at (2,2)
        // and returns the shown text, or empty if none appeared.
        auto tipOf = [](QWidget *target) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("tooltip stuck");
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(target, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipOf(child<QToolButton>(w, "ToolButton_find")),
                 buttonHints == 1 ? QStringLiteral("查找文本") : QString());
        QCOMPARE(tipOf(child<QTreeWidget>(w, "tvGeneral")->viewport()),
                 paneHints == 1 ? QStringLiteral("单击(双击)项目即可添加到该学生评语中")
                                : QString());
        // No tooltip is left showing when the next test starts.
        QToolTip::hideText();
    }

    // The help is installed with the program; the data directory has none.
    void helpOpensTheHelpWindow()
    {
        // Uses a temporary directory as the resource directory and puts it back through the scope
        // guard even when a check fails.
        QTemporaryDir exeDir;
        const QString oldResourceDir = ResourceDir();
        SetResourceDir(exeDir.path());
        const auto restore = qScopeGuard([&] { SetResourceDir(oldResourceDir); });
        const QByteArray page =
            QStringLiteral(
                "<html><head><title>帮助主题</title></head><body>按F1插入姓名</body></html>")
                .toUtf8();
        // The help page is first written only under home. Triggering help then gives one box
        // naming the resource path, and no help window.
        QDir(home->path()).mkpath(QStringLiteral("help"));
        home->write(QStringLiteral("help/index.html"), page);

        Tmainform *w = make();
        child<QAction>(w, "m_help_help")->trigger();
        QCOMPARE(boxes->count(), 1); // none beside the executable yet
        QVERIFY(boxes->last().text.contains(exeDir.path()));
        QVERIFY(!w->findChild<THelpWindow *>());

        QDir(exeDir.path()).mkpath(QStringLiteral("help"));
        QFile file(exeDir.filePath(QStringLiteral("help/index.html")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
        file.close();
        // With the page beside the resource directory, help opens a visible THelpWindow showing
        // the page, and no new box is added.
        child<QAction>(w, "m_help_help")->trigger();
        QCOMPARE(boxes->count(), 1);
        auto *help = w->findChild<THelpWindow *>();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("按F1插入姓名")));
    }

    // The help menu's web items open pages of their own.
    void helpMenuWebPages()
    {
        QStringList opened;
        // Records each target instead of opening it. Returning true counts as success, so no error
        // box is expected.
        Opener::setBackend([&opened](Opener::Kind, const QString &target) {
            opened << target;
            return true;
        });
        auto restore = qScopeGuard([] { Opener::resetBackend(); });
        Tmainform *w = make();
        child<QAction>(w, "m_help_homepage")->trigger();
        child<QAction>(w, "mHelpSupport")->trigger();
        // The homepage item comes first, then support, and the two addresses differ.
        QCOMPARE(opened, QStringList({ProductHomePage, ProductSupportPage}));
        QVERIFY(ProductSupportPage != ProductHomePage);
        QCOMPARE(boxes->count(), 0);
    }

    // Built without make(), so nothing resizes it: the constructor itself asks for the maximised
    // state and a normal size equal to the screen's available area.
    void startsMaximised()
    {
        Tmainform w(context);
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        // Without a window manager to maximise it, the window still fills the screen.
        QCOMPARE(w.normalGeometry().size(),
                 QApplication::primaryScreen()->availableGeometry().size());
    }

    // The password dialog opened from the window masks every character with "*".
    void passwordDialogMasksWithStars()
    {
        Tmainform *w = make();
        QStringList shown;
        // Stands in for exec(). It shows the dialog, types three characters into each password
        // field, records what each field displays, and returns Rejected as if cancelled.
        DialogService::setExecHandler([&shown](QDialog *d) {
            d->show();
            for (const char *name :
                 {"Edit_oldpassword", "Edit_newpassword", "Edit_newpassword_again"}) {
                auto *edit = d->findChild<QLineEdit *>(QString::fromLatin1(name));
                edit->setText(QStringLiteral("ab3"));
                shown.append(edit->displayText());
            }
            d->hide();
            return int(QDialog::Rejected);
        });
        child<QAction>(w, "m_file_changepassword")->trigger();
        // Each of the three fields must display three stars.
        QCOMPARE(shown, QStringList(3, QStringLiteral("***")));
    }

    // No main window is needed. The Application object from main reports the exceptions. A second
    // key press producing a second box shows handling goes on after the first failure.
    void escapedExceptionIsReportedAndTheProgramGoesOn()
    {
        FailingWidget widget;
        widget.show();
        QTest::keyClick(&widget, Qt::Key_A);
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().text, QStringLiteral("磁盘已满"));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
        QTest::keyClick(&widget, Qt::Key_B);
        QCOMPARE(boxes->count(), 2);

        // An engine error says in Chinese what failed before the engine's own words.
        FailingStoreWidget store;
        store.show();
        QTest::keyClick(&store, Qt::Key_A);
        QCOMPARE(boxes->count(), 3);
        // A fixed Chinese line, \r\n, then a prefix before the database's own message, under the
        // 错误 caption.
        QCOMPARE(boxes->last().text,
                 QStringLiteral("读写评语库时出错！\r\n系统错误提示：database is locked"));
        QCOMPARE(boxes->last().caption, QStringLiteral("错误"));
    }

    // Theme lookup ignores case and returns the canonical name. An unknown name falls back to the
    // default theme, whose name is returned.
    void themesByName()
    {
        Tmainform *w = make();
        QCOMPARE(SetThemeOrDefault(w, QStringLiteral("stripes style c")),
                 QStringLiteral("Stripes Style C"));
        QCOMPARE(ActiveThemeName(w), QStringLiteral("Stripes Style C"));
        QCOMPARE(SetThemeOrDefault(w, QStringLiteral("Aqua")), QStringLiteral("OfficeXP Style A"));
        // Every theme gives its own sheet, and the interface colour reaches it.
        QSet<QString> sheets;
        // Each theme's sheet must differ from every other, so the set is as large as the name
        // list.
        for (const QString &name : ThemeNames())
            sheets.insert(ThemeStyleSheet(name, QColor(0x12, 0x34, 0x56)));
        QCOMPARE(sheets.size(), ThemeNames().size());
        // QSet order is unspecified, so this checks whichever sheet comes first. Any one of them
        // must carry the colour as "#123456".
        QVERIFY(sheets.values().first().contains(QStringLiteral("#123456")));
    }

    void richTextHelpers()
    {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("第一行\n第二行长一些\n短"));
        int line = 2, column = 3;
        SetCaretLineColumn(&edit, line, column);
        QCOMPARE(edit.textCursor().position(), 4 + 2);
        QCOMPARE(line, 1);
        QCOMPARE(column, 2);
        // The third line "短" has one character, so a column of 50 is clamped to its end and
        // written back as 1.
        line = 3, column = 50; // past the end of the line: its end
        SetCaretLineColumn(&edit, line, column);
        QCOMPARE(column, 1);
        line = 0, column = 0;
        SetCaretLineColumn(&edit, line, column);
        QCOMPARE(edit.textCursor().position(), 0);

        // After "长一些" is selected, a search with true misses "第一", which lies before it, and keeps
        // the old selection. With false it is found. The match ignores case.
        QVERIFY(FindTextInEditor(&edit, QStringLiteral("长一些"), true));
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("长一些"));
        QVERIFY(!FindTextInEditor(&edit, QStringLiteral("第一"), true));
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("长一些"));
        QVERIFY(FindTextInEditor(&edit, QStringLiteral("第一"), false));
        edit.setPlainText(QStringLiteral("Abc"));
        QVERIFY(FindTextInEditor(&edit, QStringLiteral("aBC"), true));

        // Lines of spaces, a tab, the ideographic space, or nothing count as blank. Five are
        // removed here, and the count is returned.
        edit.setPlainText(QStringLiteral("甲\n  \n\t\n　\n乙\n 　 \n\n丙"));
        QCOMPARE(RemoveBlankLines(&edit), 5);
        QCOMPARE(edit.toPlainText(), QStringLiteral("甲\n乙\n丙"));
        // All three lines are blank, so all three go and the text is empty.
        edit.setPlainText(QStringLiteral(" \n\n"));
        QCOMPARE(RemoveBlankLines(&edit), 3);
        QCOMPARE(edit.toPlainText(), QString());

        // Starts as a plain-text editor. After the call that passes a font and true, it accepts
        // rich text, and the last paragraph carries the 15-point font.
        QTextEdit temp;
        temp.setAcceptRichText(false);
        AddTwoParagraphs(&temp, QStringLiteral("张三"), QStringLiteral("评语"));
        AddTwoParagraphs(&temp, QStringLiteral("李四"), QStringLiteral("评语二"),
                         QFont(QStringLiteral("Serif"), 15), true);
        QCOMPARE(temp.toPlainText(), QStringLiteral("张三\n评语\n李四\n评语二"));
        QVERIFY(temp.acceptRichText());
        QCOMPARE(temp.document()->lastBlock().charFormat().font().pointSize(), 15);
    }
};

// Uses the program's own Application rather than a bare QApplication, so escaped exceptions are
// reported as the program reports them. qExec then runs every private slot of the test class.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestMainform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform.moc"
