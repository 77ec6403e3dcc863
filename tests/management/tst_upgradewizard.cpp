// The class upgrade wizard, driven by its controls on stores made here.
#include "autobackup.h"
#include "classtree.h"
#include "clock.h"
#include "controls.h"
#include "dialogstore.h"
#include "scriptedmessagebox.h"
#include "upgradewizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;
using test::ScriptedMessageBox;
using Store = test::DialogStore;
using Icon = MessageBox::Icon;
using Result = MessageBox::Result;

namespace {

// Shown in place of the settings summary when the target is refused; summary expects the upgrade
// button to be disabled exactly when the label holds this text.
const QString kRefusal = QStringLiteral("班级升级信息配置不正确，无法升级，请返回重新配置！");
// The first message of every run started with the upgrade button, whether it then proceeds or is
// cancelled; upgrade() scripts the answer to it.
const QString kConfirm = QStringLiteral("确信要升级吗？");
// The last message of a successful run, checked either through box->last() or as the second entry
// of the full message sequence.
const QString kDone = QStringLiteral("班级升级成功！");

// Every row of the three tables, so "as before" compares everything.
QString dump(Tdm &data)
{
    QStringList rows;
    Query q(&data.Conn);
    // Each query orders by its key columns, so two dumps of unchanged tables give the same string,
    // and one string comparison catches any added, removed or altered row.
    for (const char *sql : {"select classid,classname,classyear,term,teacher from class order by 1",
                            "select classid,id,name from student order by 1,2",
                            "select classid,id,hex(remark) from remark order by 1,2"}) {
        q.setSql(QString::fromLatin1(sql));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList fields;
            // Fields are joined with '|' in the order the query names them; hex(remark) turns each
            // byte into two digits, so bytes after the zero byte written by comment() are compared
            // too.
            for (const QString &name : q.fieldNames()) {
                fields << q.fieldByName(name).asString();
            }
            rows << fields.join(QLatin1Char('|'));
        }
    }
    return rows.join(QLatin1Char('\n'));
}

// The students and comments of a class as rows without the class id.
QStringList classRows(Tdm &data, int classId)
{
    QStringList rows;
    Query q(&data.Conn);
    // The left join keeps students without a comment and gives them an empty third field;
    // upgradeCopiesTheClass expects that "id|name|" form for a class copied without comments.
    q.setSql(QStringLiteral("select s.id,s.name,hex(r.remark) from student s left join remark r "
                            "on r.classid=s.classid and r.id=s.id where s.classid=? order by 1"));
    // The class id is bound as a parameter and left out of the rows, so the rows of the source
    // class and of the new class can compare equal.
    q.bind(classId);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        rows << q.fieldByName(QStringLiteral("id")).asString() + QLatin1Char('|') +
                    q.fieldByName(QStringLiteral("name")).asString() + QLatin1Char('|') +
                    q.fieldByName(QStringLiteral("hex(r.remark)")).asString();
    }
    return rows;
}

// About a page of comment, different for each student, with bytes RTF writers produce.
QByteArray comment(int id)
{
    // Each of the 40 lines carries id*100+i, so student 3 gets 300 to 339 and student 60 gets 6000
    // to 6039, and no two students share a comment.
    QByteArray text = "{\\rtf1\\ansi\\ansicpg936 ";
    for (int i = 0; i < 40; ++i) {
        text += "\\'b8\\'c3\\'c9\\'fa" + QByteArray::number(id * 100 + i) + " \\par ";
    }
    // The zero byte sits before the closing brace, so a copy that stopped at the first zero would
    // lose the brace and fail the row comparison.
    text.append('\0');
    text += "}";
    return text;
}

} // namespace

// init gives each test slot a fresh store, message box and progress list, and cleanup drops them;
// each slot creates its own wizard through open().
class TestUpgradeWizard : public QObject
{
    Q_OBJECT

private:
    // Holds the database the wizard is built on; it is created in init and reset last in cleanup.
    std::unique_ptr<Store> store;
    // Records every message shown and answers each one with the result last set through answer().
    std::unique_ptr<ScriptedMessageBox> box;
    std::unique_ptr<TPagesDlg> wizard;
    // Every value the progress bar takes during a run, in order, so it can be compared with the
    // expected steps.
    QList<int> progress;

    TPagesDlg *open()
    {
        // The wizard is given store->data() here, which is why cleanup resets the wizard before
        // the store.
        wizard = std::make_unique<TPagesDlg>(store->data(), TMyTheme());
        // The connection is made before show, so every value the bar takes from then on is
        // recorded.
        connect(child<QProgressBar>(wizard.get(), "Gauge1"), &QProgressBar::valueChanged, this,
                [this](int value) { progress << value; });
        wizard->show();
        return wizard.get();
    }

    void chooseClass(int classId)
    {
        // Only top-level items are searched, and each item is matched through GetNodeClassId
        // rather than through its text.
        for (int i = 0; i < child<QTreeWidget>(wizard.get(), "tvClass")->topLevelItemCount(); ++i) {
            if (GetNodeClassId(child<QTreeWidget>(wizard.get(), "tvClass")->topLevelItem(i)) ==
                classId) {
                child<QTreeWidget>(wizard.get(), "tvClass")
                    ->setCurrentItem(child<QTreeWidget>(wizard.get(), "tvClass")->topLevelItem(i));
                return;
            }
        }
        // qFatal ends the whole test program, not just the current slot, when the class is missing
        // from the tree.
        qFatal("no class %d", classId);
    }

    // Year and term of the target, then on to the last page.
    void target(int year, int termIndex)
    {
        // Starts from the first page: the first Next reaches the target fields, and the second
        // reaches the summary page with the upgrade button.
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        child<QSpinBox>(wizard.get(), "edit_year_new")->setValue(year);
        child<QComboBox>(wizard.get(), "ComboBox_term_new")->setCurrentIndex(termIndex);
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
    }

    void upgrade(Result answer = Result::Ok)
    {
        // The answer has to be set before the click, because the confirmation is asked during the
        // click.
        box->answer(answer);
        child<QPushButton>(wizard.get(), "BitBtn_upgrade")->click();
    }

    QList<bool> visibleTabs() const
    {
        QList<bool> tabs;
        // Uses isTabVisible, so the checks catch a page that is shown when it should be hidden,
        // not just which page is current.
        for (int i = 0; i < child<QTabWidget>(wizard.get(), "PageControl1")->count(); ++i) {
            tabs << child<QTabWidget>(wizard.get(), "PageControl1")->isTabVisible(i);
        }
        return tabs;
    }

private slots:
    void init()
    {
        // A fixed clock; incompleteTargetIsRefusedAfterTheConfirmation expects the year field to
        // return to this clock's year.
        Clock::setNow([] { return QDateTime(QDate(2016, 9, 1), QTime(8, 0)); });
        store = std::make_unique<Store>();
        box = std::make_unique<ScriptedMessageBox>();
        progress.clear();
        // Class 1 (year 2005, term 2) is newer than class 4 (year 2004, term 1), so it is listed
        // first. New classes made by the tests get ids 5 and 6.
        store->addClass(1, QStringLiteral("三(2)班"), 2005, 2, QStringLiteral("王老师"));
        store->addClass(4, QStringLiteral("空班"), 2004, 1, QStringLiteral("李老师"));
        // One commit for the class: a commit waits for the disk, sixty students take a hundred
        // and twenty of them one by one.
        store->data().Conn.beginTrans();
        // Sixty students, each with a different comment, so every copied row can be told apart.
        for (int id = 1; id <= 60; ++id) {
            store->addStudent(1, id, QStringLiteral("学生%1").arg(id));
            store->addRemark(1, id, comment(id));
        }
        store->data().Conn.commitTrans();
    }

    void cleanup()
    {
        // The wizard is reset first because it works on the store's data.
        wizard.reset();
        box.reset();
        store.reset();
        // Restores the real clock so that later slots do not see the fixed time.
        Clock::reset();
    }

    void pagesAreWalkedWithBackAndNext()
    {
        open();
        QCOMPARE(child<QTabWidget>(wizard.get(), "PageControl1")->currentIndex(), 0);
        // Only the first page is visible at the start. Back is disabled there, and Next is
        // disabled on the last page.
        QCOMPARE(visibleTabs(), (QList<bool>{true, false, false}));
        QVERIFY(!child<QPushButton>(wizard.get(), "BitBtn_back")->isEnabled());
        QVERIFY(child<QPushButton>(wizard.get(), "BitBtn_next")->isEnabled());
        // The newest class comes first and fills both pages.
        QCOMPARE(child<QLineEdit>(wizard.get(), "edit_classname")->text(),
                 QStringLiteral("2005年度 下学期 三(2)班"));
        QCOMPARE(child<QLineEdit>(wizard.get(), "Edit_classname_new")->text(),
                 QStringLiteral("三(2)班"));
        // The old year comes from class 1, and its stored term 2 shows as combo index 1;
        // upgradeCopiesTheClass shows that index 0 is stored as term 1.
        QCOMPARE(child<QSpinBox>(wizard.get(), "edit_year_old")->value(), 2005);
        QCOMPARE(child<QComboBox>(wizard.get(), "ComboBox_term_new")->currentIndex(), 1);
        // Both current-teacher fields are read-only; only the target teacher can be edited.
        QVERIFY(!child<QLineEdit>(wizard.get(), "edit_teacher")->isEnabled());
        QVERIFY(!child<QLineEdit>(wizard.get(), "Edit_teacher_old")->isEnabled());
        QVERIFY(child<QLineEdit>(wizard.get(), "Edit_teacher_new")->isEnabled());
        // The gauge stays hidden until a run starts.
        QVERIFY(child<QProgressBar>(wizard.get(), "Gauge1")->isHidden());

        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        QCOMPARE(visibleTabs(), (QList<bool>{false, true, false}));
        QVERIFY(child<QPushButton>(wizard.get(), "BitBtn_back")->isEnabled());
        child<QLineEdit>(wizard.get(), "Edit_teacher_new")->setText(QStringLiteral("赵老师"));
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        QCOMPARE(visibleTabs(), (QList<bool>{false, false, true}));
        QVERIFY(!child<QPushButton>(wizard.get(), "BitBtn_next")->isEnabled());
        // Two Backs go from the summary page to the first page, where Back is disabled again.
        child<QPushButton>(wizard.get(), "BitBtn_back")->click();
        child<QPushButton>(wizard.get(), "BitBtn_back")->click();
        QCOMPARE(child<QTabWidget>(wizard.get(), "PageControl1")->currentIndex(), 0);
        QVERIFY(!child<QPushButton>(wizard.get(), "BitBtn_back")->isEnabled());

        // Another class puts its own values back into the target fields.
        chooseClass(4);
        // Choosing class 4 replaces the teacher typed for class 1 with class 4's own teacher and
        // year, and no step shows a message.
        QCOMPARE(child<QLineEdit>(wizard.get(), "Edit_teacher_new")->text(),
                 QStringLiteral("李老师"));
        QCOMPARE(child<QSpinBox>(wizard.get(), "edit_year_new")->value(), 2004);
        QCOMPARE(box->count(), 0);
    }

    void summary_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("termIndex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("teacherLine");

        // The name has a trailing space, yet no name change is reported, so the name is compared
        // without its outer spaces. When the term stays, the settings line ends with two spaces.
        QTest::newRow("year only")
            << 2006 << 1 << QStringLiteral("三(2)班 ") << QStringLiteral("王老师")
            << QStringLiteral("年    度：2005 —> 2006  ") << QStringLiteral("班级名称：三(2)班")
            << QStringLiteral("班主任：王老师");
        QTest::newRow("term only")
            << 2005 << 0 << QStringLiteral("四(2)班") << QStringLiteral("王老师")
            << QStringLiteral("学期：下学期 —> 上学期")
            << QStringLiteral("班级名称：三(2)班 —> 四(2)班") << QStringLiteral("班主任：王老师");
        QTest::newRow("both") << 2006 << 0 << QStringLiteral("三(2)班") << QStringLiteral("赵老师")
                              << QStringLiteral("年    度：2005 —> 2006  学期：下学期 —> 上学期")
                              << QStringLiteral("班级名称：三(2)班")
                              << QStringLiteral("班主任：王老师 —> 赵老师");
        // Name and teacher change while year and term stay, and this target is refused: the year
        // or the term has to differ.
        QTest::newRow("name and teacher alone")
            << 2005 << 1 << QStringLiteral("四(2)班") << QStringLiteral("赵老师") << kRefusal
            << QStringLiteral("班级名称：三(2)班 —> 四(2)班")
            << QStringLiteral("班主任：王老师 —> 赵老师");
    }

    void summary()
    {
        QFETCH(int, year);
        QFETCH(int, termIndex);
        QFETCH(QString, name);
        QFETCH(QString, teacher);
        QFETCH(QString, settings);
        QFETCH(QString, nameLine);
        QFETCH(QString, teacherLine);
        open();
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        child<QLineEdit>(wizard.get(), "Edit_classname_new")->setText(name);
        child<QLineEdit>(wizard.get(), "Edit_teacher_new")->setText(teacher);
        child<QSpinBox>(wizard.get(), "edit_year_new")->setValue(year);
        child<QComboBox>(wizard.get(), "ComboBox_term_new")->setCurrentIndex(termIndex);
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        QCOMPARE(child<QLabel>(wizard.get(), "Label_upgradesettings")->text(), settings);
        // The upgrade button follows the summary: it is disabled exactly when the refusal text is
        // shown.
        QCOMPARE(child<QPushButton>(wizard.get(), "BitBtn_upgrade")->isEnabled(),
                 settings != kRefusal);
        QCOMPARE(child<QLabel>(wizard.get(), "Label_classname_upgrade")->text(), nameLine);
        QCOMPARE(child<QLabel>(wizard.get(), "Label_teacher_upgrade")->text(), teacherLine);
    }

    void upgradeCopiesTheClass_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QList<int>>("steps");
        // Both sequences start with 1, 10, 15, 19. With comments the bar then rises in steps of 14
        // up to 89, and without them in steps of 27 up to 73, and both end at 100.
        QTest::newRow("with comments")
            << true << QList<int>{1, 10, 15, 19, 33, 47, 61, 75, 89, 100};
        QTest::newRow("without comments") << false << QList<int>{1, 10, 15, 19, 46, 73, 100};
    }

    void upgradeCopiesTheClass()
    {
        QFETCH(bool, copy);
        QFETCH(QList<int>, steps);
        const QStringList source = classRows(store->data(), 1);
        open();
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        // The outer spaces and apostrophes check that the stored name is trimmed and that quotes
        // reach the database unchanged.
        child<QLineEdit>(wizard.get(), "Edit_classname_new")
            ->setText(QStringLiteral(" O'Neil's 四(2)班 "));
        child<QLineEdit>(wizard.get(), "Edit_teacher_new")->setText(QStringLiteral("D'Arcy"));
        child<QSpinBox>(wizard.get(), "edit_year_new")->setValue(2006);
        child<QComboBox>(wizard.get(), "ComboBox_term_new")->setCurrentIndex(0);
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        child<QCheckBox>(wizard.get(), "CheckBox_copypy")->setChecked(copy);
        upgrade();

        QCOMPARE(box->texts(), (QStringList{kConfirm, kDone}));
        // The confirmation offers OK and Cancel; the success message comes with its own caption.
        QCOMPARE(box->shown().first().caption, QStringLiteral("确认"));
        QCOMPARE(box->shown().first().buttons, MessageBox::Buttons::OkCancel);
        QCOMPARE(box->last().caption, QStringLiteral("恭喜"));
        QCOMPARE(progress, steps);
        // After a successful run the dialog is accepted and hidden, and no transaction is left
        // open.
        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        QVERIFY(!wizard->isVisible());
        QVERIFY(!store->data().Conn.inTransaction());

        // Id 5 is the next one after the existing ids 1 and 4.
        QCOMPARE(wizard->NewClassId(), 5);
        // Term index 0 is stored as 1, and the name is stored trimmed with its apostrophes kept.
        QCOMPARE(store
                     ->value(QStringLiteral("select classname||'/'||classyear||'/'||term||'/'||"
                                            "teacher from class where classid=5"))
                     .toString(),
                 QStringLiteral("O'Neil's 四(2)班/2006/1/D'Arcy"));
        // The source class has to be left exactly as it was.
        QCOMPARE(classRows(store->data(), 1), source);
        if (copy) {
            QCOMPARE(classRows(store->data(), 5), source);
        } else {
            QStringList bare;
            for (const QString &row : source) {
                // Without comments each expected row keeps only id and name, so "7|学生7|<hex>"
                // becomes "7|学生7|".
                bare << row.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|');
            }
            QCOMPARE(classRows(store->data(), 5), bare);
        }
        QCOMPARE(store->count(QStringLiteral("select * from remark where classid=5")),
                 copy ? 60 : 0);
        // No copy of the names and comments stays behind in the file.
        QCOMPARE(store->count(QStringLiteral("select * from sqlite_master where name in "
                                             "('temp_student','temp_remark')")),
                 0);
    }

    void twiceToTheSameTermMakesTwoClasses()
    {
        // Each run opens a new wizard on the same store, so the second run sees the class made by
        // the first; the ids expected are 5 and then 6.
        for (int run = 0; run < 2; ++run) {
            open();
            // The class made by the first run is now the newest and comes first.
            chooseClass(1);
            target(2006, 0);
            upgrade();
            QCOMPARE(wizard->NewClassId(), 5 + run);
        }
        QCOMPARE(store->count(QStringLiteral("select * from class where classyear=2006")), 2);
        // The second copy matches the first one row for row, comments included.
        QCOMPARE(classRows(store->data(), 6), classRows(store->data(), 5));
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=6")), 60);
    }

    void anEmptyClassIsUpgraded()
    {
        open();
        chooseClass(4);
        target(2005, 0);
        upgrade();
        QCOMPARE(box->last().text, kDone);
        QCOMPARE(store->count(QStringLiteral("select * from class where classid=5 and "
                                             "classname='空班' and classyear=2005")),
                 1);
        QCOMPARE(store->count(QStringLiteral("select * from student where classid=5")), 0);
        // The store as it was before the upgrade is kept.
        const QVector<BackupEntry> backups = AutoBackup::list();
        // Exactly one automatic backup exists after the run.
        QCOMPARE(backups.size(), 1);
        // value_or gives empty counts when the backup cannot be read, so the comparison fails
        // instead of crashing. Two classes means the backup was taken before class 5 was added.
        QCOMPARE(
            ReadStoreCounts(backups.first().path, Store::key()).value_or(StoreCounts()).classes, 2);
    }

    void incompleteTargetIsRefusedAfterTheConfirmation()
    {
        const QString before = dump(store->data());
        open();
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        child<QLineEdit>(wizard.get(), "Edit_classname_new")->setText(QStringLiteral(" 四(2)班 "));
        // A teacher made only of blanks counts as empty and is cleared from the field.
        child<QLineEdit>(wizard.get(), "Edit_teacher_new")->setText(QStringLiteral(" \t "));
        // The year 2030 is set here, and after the refusal the field is expected back at the fixed
        // clock's year.
        child<QSpinBox>(wizard.get(), "edit_year_new")->setValue(2030);
        child<QPushButton>(wizard.get(), "BitBtn_next")->click();
        upgrade();

        // Incompleteness is reported only after the confirmation. The gauge already stands at 10,
        // yet the dump below is unchanged.
        QCOMPARE(box->texts(),
                 (QStringList{kConfirm, QStringLiteral("班级信息输入不完整，请补充！")}));
        QCOMPARE(box->last().icon, Icon::Information);
        QCOMPARE(child<QSpinBox>(wizard.get(), "edit_year_new")->value(), 2016);
        QCOMPARE(child<QLineEdit>(wizard.get(), "Edit_classname_new")->text(),
                 QStringLiteral("四(2)班"));
        QCOMPARE(child<QLineEdit>(wizard.get(), "Edit_teacher_new")->text(), QString());
        QCOMPARE(child<QProgressBar>(wizard.get(), "Gauge1")->value(), 10);
        QVERIFY(wizard->isVisible());
        // The wizard stays open with upgrade and cancel enabled, so the target can be corrected
        // and the run started again.
        QVERIFY(child<QPushButton>(wizard.get(), "BitBtn_upgrade")->isEnabled());
        QVERIFY(child<QPushButton>(wizard.get(), "btnCancel")->isEnabled());
        QCOMPARE(dump(store->data()), before);
    }

    void cancelledConfirmationWritesNothing()
    {
        const QString before = dump(store->data());
        open();
        target(2006, 0);
        upgrade(Result::Cancel);
        // Cancelling at the confirmation never shows the gauge and takes no backup.
        QVERIFY(child<QProgressBar>(wizard.get(), "Gauge1")->isHidden());
        QVERIFY(wizard->isVisible());
        QCOMPARE(dump(store->data()), before);
        QVERIFY(AutoBackup::list().isEmpty());
    }

    void aLeftoverScratchTableIsNoObstacle()
    {
        // A scratch table with an extra column and a row for class 99; the upgrade must succeed
        // anyway and must not carry that row into remark.
        store->exec(QStringLiteral("create table temp_remark(id integer, classid integer, "
                                   "remark blob, extra text)"));
        store->exec(QStringLiteral("insert into temp_remark values(1, 99, x'00', 'x')"));
        const QStringList source = classRows(store->data(), 1);
        open();
        target(2006, 0);
        upgrade();
        QCOMPARE(box->last().text, kDone);
        QCOMPARE(classRows(store->data(), 5), source);
        QCOMPARE(store->count(QStringLiteral("select * from remark where classid=99")), 0);
    }

    void aFailureInsideLeavesEverythingAsBefore()
    {
        // The store refuses inserts into remark, and its message "refused by test" is appended to
        // the failure text.
        store->refuse(QStringLiteral("insert"), QStringLiteral("remark"));
        const QString before = dump(store->data());
        open();
        target(2006, 0);
        upgrade();

        QCOMPARE(box->last().text, QStringLiteral("班级升级失败！refused by test"));
        QCOMPARE(box->last().caption, QStringLiteral("系统异常"));
        QCOMPARE(box->last().icon, Icon::Error);
        // No checkbox is set here, and 89 is the last step before 100 in the with-comments
        // sequence, so the run stops at the remark insert.
        QCOMPARE(child<QProgressBar>(wizard.get(), "Gauge1")->value(), 89);
        QVERIFY(wizard->isVisible());
        QCOMPARE(child<QTabWidget>(wizard.get(), "PageControl1")->currentIndex(), 2);
        QVERIFY(child<QPushButton>(wizard.get(), "BitBtn_upgrade")->isEnabled());
        QVERIFY(child<QCheckBox>(wizard.get(), "CheckBox_copypy")->isEnabled());
        // The run is rolled back: no transaction stays open, the dump is unchanged and no temp_
        // table is left.
        QVERIFY(!store->data().Conn.inTransaction());
        QCOMPARE(dump(store->data()), before);
        QCOMPARE(store->count(QStringLiteral("select * from sqlite_master where name like "
                                             "'temp_%'")),
                 0);
    }

    void noSecondRunWhileOneIsUnderWay()
    {
        open();
        target(2006, 0);
        QList<bool> enabledDuringRun;
        connect(child<QProgressBar>(wizard.get(), "Gauge1"), &QProgressBar::valueChanged, this,
                [this, &enabledDuringRun] {
                    enabledDuringRun
                        << (child<QPushButton>(wizard.get(), "BitBtn_upgrade")->isEnabled() ||
                            child<QCheckBox>(wizard.get(), "CheckBox_copypy")->isEnabled() ||
                            child<QPushButton>(wizard.get(), "btnCancel")->isEnabled() ||
                            child<QPushButton>(wizard.get(), "BitBtn_back")->isEnabled());
                    // Esc or the close box in the middle of the run.
                    wizard->reject();
                    emit child<QPushButton>(wizard.get(), "BitBtn_upgrade")->clicked();
                });
        upgrade();
        QVERIFY(!enabledDuringRun.isEmpty());
        QVERIFY(!enabledDuringRun.contains(true));
        // Neither the reject nor the second click took effect: there is one confirmation, the
        // result is accepted, and there are three classes, the two from init plus one new.
        QCOMPARE(box->texts(), (QStringList{kConfirm, kDone}));
        QCOMPARE(wizard->result(), int(QDialog::Accepted));
        QCOMPARE(store->count(QStringLiteral("select * from class")), 3);
    }

    void withoutClassesOnlyCancelIsLeft()
    {
        // With no classes left, the wizard reports this as it opens.
        store->exec(QStringLiteral("delete from class"));
        open();
        QCOMPARE(box->texts(), QStringList{QStringLiteral("班级尚未定义！")});
        // Back and Next stay disabled, so Cancel is the only way out, and it closes the wizard.
        QVERIFY(!child<QPushButton>(wizard.get(), "BitBtn_back")->isEnabled());
        QVERIFY(!child<QPushButton>(wizard.get(), "BitBtn_next")->isEnabled());
        QVERIFY(child<QPushButton>(wizard.get(), "btnCancel")->isEnabled());
        child<QPushButton>(wizard.get(), "btnCancel")->click();
        QVERIFY(!wizard->isVisible());
    }
};

QTEST_MAIN(TestUpgradeWizard)
#include "tst_upgradewizard.moc"
