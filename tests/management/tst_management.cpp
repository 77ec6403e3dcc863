/*
 * A Qt Test suite that drives the class and student management dialogs, and the class tree and
 * student removal helpers, against a test store. Each test builds its own DialogStore, fills it
 * with classes, students and comments, and opens a dialog or calls a helper. It then types into
 * child widgets found by object name, clicks or presses keys, and checks three things: the boxes
 * ScriptedMessageBox recorded, the rows read back from the store with SQL, and the shared
 * Selection. init gives every test a fresh Selection, default options and a clock fixed at
 * 2015-09-01 08:00, and cleanup undoes both. Failure paths use store.refuse to make one kind of
 * statement fail. They then check that the store, the tree and the selection are unchanged and
 * that no transaction was left open.
 */
#include "addclassdialog.h"
#include "addstudentdialog.h"
#include "autobackup.h"
#include "classmaintenancedialog.h"
#include "classpicker.h"
#include "classtree.h"
#include "clock.h"
#include "dialogstore.h"
#include "formhelpers.h"
#include "scriptedmessagebox.h"
#include "selection.h"
#include "settings.h"
#include "studentpicker.h"
#include "studentremoval.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace tav;
using test::ScriptedMessageBox;
using Store = test::DialogStore;
using Icon = MessageBox::Icon;
using Result = MessageBox::Result;

namespace {

// Names the store must keep exactly: apostrophes, tabs, emoji, rare CJK, 200 characters.
const QString Apostrophe = QStringLiteral("O'Neil's 三(2)班");
const QString WithTab = QStringLiteral("高一\t(3)班");
const QString Emoji = QStringLiteral("向日葵🌻班");
// The first two characters lie outside the Basic Multilingual Plane, so each takes two UTF-16
// units and the string's size() is larger than its count of characters.
const QString RareCjk = QStringLiteral("𠀀𪚥龘班");
// 199 copies of one CJK character plus 班 give exactly 200 characters, all inside the Basic
// Multilingual Plane.
const QString Long200 = QString(199, QChar(0x7532)) + QStringLiteral("班");

// Looks a child up by object name anywhere under the form. A renamed widget yields a null pointer,
// and the call on it then crashes the test rather than failing a comparison.
template <typename T> T *child(QWidget *form, const char *name)
{
    return form->findChild<T *>(QString::fromLatin1(name));
}

// Focus and key tests need the window active. QVERIFY inside a void helper returns only from the
// helper, so a timed-out activation is reported but the calling test goes on.
void showAndActivate(QWidget *form)
{
    form->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// Collects the first-column text of the top-level items in the order the tree shows them. Child
// items are not visited.
QStringList labels(QTreeWidget *tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        list << tree->topLevelItem(i)->text(0);
    }
    return list;
}

// Year and term are always set to 2015 and 1, whatever the class holds, and Teacher is left at its
// default. Tests that compare these fields against a class overwrite them afterwards. A StudentId
// of -1 is how the tests say that a class is current but no student is.
void selectStudent(Selection &selection, int classId, int id, const QString &name,
                   const QString &className = {})
{
    TStudentInfo info;
    info.ClassId = classId;
    info.ClassName = className;
    info.ClassYear = 2015;
    info.Term = 1;
    info.StudentId = id;
    info.StudentName = name;
    selection.set(info);
}

// Records every change of the selection: the student made current, and the one before.
struct ChangeLog
{
    // The selection is the context object, so the connection ends when the selection is destroyed.
    // Each change appends the new current id and the id of the one it replaced, so both lists
    // always have the same length.
    explicit ChangeLog(Selection &selection)
    {
        QObject::connect(&selection, &Selection::changed, &selection,
                         [this, &selection](const TStudentInfo &previous) {
                             shownIds << selection.current().StudentId;
                             previousIds << previous.StudentId;
                         });
    }
    QList<qint32> shownIds;
    QList<qint32> previousIds;
};

} // namespace

// QTest runs the private slots in declaration order and calls init before each one and cleanup
// after it. A slot with a _data twin runs once per row that the twin adds.
class TestManagement : public QObject
{
    Q_OBJECT

    // What the main window would hold: made afresh for each test.
    std::unique_ptr<Selection> selection;

private slots:
    void init();
    void cleanup();

    void trimBlanks_data();
    void trimBlanks();

    void addClassStoresExactly_data();
    void addClassStoresExactly();
    void addClassRefusedAfterLargestId();
    void addClassIncompleteResetsYear_data();
    void addClassIncompleteResetsYear();
    void addClassFailureKeepsDialog();
    void addClassEnterMovesOn();

    void classTreeOrderAndNodeRecords();
    void maintenanceWithoutClasses();
    void maintenanceRenameReachesSelection();
    void maintenanceSaveKeepsYearOutsideSpinRange();
    void maintenanceSaveFailure();
    void deleteCurrentClassRefusedAfterQuestion();
    void deleteClassRemovesStudentsAndComments();
    void deleteClassFailureLeavesEverything();
    void deleteLastClassEmptiesDialog();

    void addStudentProposesNumber_data();
    void addStudentProposesNumber();
    void addFortyStudentsInOneRun();
    void addStudentDuplicateThenCorrected();
    void addStudentBadNumber_data();
    void addStudentBadNumber();
    void addStudentEmptyName();
    void addStudentNumberZeroIsNotCurrent();
    void addStudentNumberFieldTakesDigitsOnly();

    void removeInNameOrder();
    void removeInNumberOrder();
    void removeCancelled();
    void removeFailureKeepsStudent();

    void classPickerWithoutClasses();
    void classPickerOrderAndChoice_data();
    void classPickerOrderAndChoice();
    void classPickerCancelKeepsSelection();
    void studentPickerOrder_data();
    void studentPickerOrder();
    void studentPickerEmptyClassAndCancel();

private:
    // The settings the windows under test are given; back at their defaults for each test.
    Tuseroptions options;
};

// Tests that expect a proposed year of 2015, or a fixed date in stored records, rely on this clock
// rather than the real time.
void TestManagement::init()
{
    selection = std::make_unique<Selection>();
    options = Tuseroptions();
    Clock::setNow([] { return QDateTime(QDate(2015, 9, 1), QTime(8, 0)); });
}

// The clock is reset first so nothing after the test sees the fixed time. The selection is
// destroyed here, after the test's own locals, which include any ChangeLog connected to it.
void TestManagement::cleanup()
{
    Clock::reset();
    selection.reset();
}

// TrimBlanks strips only ASCII blanks and tabs at the two ends. A text of nothing but blanks comes
// back empty, and characters inside the name are kept.
void TestManagement::trimBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks and tabs") << QStringLiteral(" \t 张三\t ") << QStringLiteral("张三");
    QTest::newRow("blanks only") << QStringLiteral("  \t  ") << QString();
    QTest::newRow("inner kept") << QStringLiteral(" 张\t三 ") << QStringLiteral("张\t三");
    // A full-width space is a character of the name, as the teacher typed it.
    QTest::newRow("ideographic space kept")
        << QStringLiteral("\u3000张三\u3000") << QStringLiteral("\u3000张三\u3000");
}

void TestManagement::trimBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimBlanks(text), trimmed);
}

// ---------------------------------------------------------------- add class

void TestManagement::addClassStoresExactly_data()
{
    // existingId 0 means an empty store. Otherwise the new class is expected to get the largest id
    // plus one: 7 gives 8, 1 gives 2, and an empty store gives 1. termIndex is the combo index and
    // is stored as index + 1.
    QTest::addColumn<int>("existingId");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("typedTeacher");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedTeacher");
    QTest::addColumn<int>("termIndex");
    QTest::addColumn<int>("expectedId");

    QTest::newRow("first class, apostrophes") << 0 << Apostrophe << QStringLiteral("D'Arcy")
                                              << Apostrophe << QStringLiteral("D'Arcy") << 0 << 1;
    QTest::newRow("trimmed, second term")
        << 0 << QStringLiteral("  三(2)班 \t") << QStringLiteral(" 王老师 ")
        << QStringLiteral("三(2)班") << QStringLiteral("王老师") << 1 << 1;
    QTest::newRow("tab inside") << 7 << WithTab << QStringLiteral("李\t老师") << WithTab
                                << QStringLiteral("李\t老师") << 0 << 8;
    QTest::newRow("emoji") << 1 << Emoji << Emoji << Emoji << Emoji << 1 << 2;
    QTest::newRow("rare CJK") << 0 << RareCjk << RareCjk << RareCjk << RareCjk << 0 << 1;
    QTest::newRow("200 characters") << 0 << Long200 << Long200 << Long200 << Long200 << 0 << 1;
}

// Opens the add-class dialog on the row's store and checks the defaults. It then types the row's
// name and teacher and sets year 2016 and the row's term before pressing OK. A success must show
// exactly one information box, accept and hide the dialog, report the new id, and store the fields
// trimmed but otherwise byte for byte.
void TestManagement::addClassStoresExactly()
{
    QFETCH(int, existingId);
    QFETCH(QString, typedName);
    QFETCH(QString, typedTeacher);
    QFETCH(QString, storedName);
    QFETCH(QString, storedTeacher);
    QFETCH(int, termIndex);
    QFETCH(int, expectedId);

    Store store;
    if (existingId > 0) {
        store.addClass(existingId, QStringLiteral("旧班"), 2014, 1, QStringLiteral("赵"));
    }
    ScriptedMessageBox box;
    TForm_bjgl_tjbj form{store.data(), TMyTheme()};
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("添加班级"));
    QCOMPARE(child<QSpinBox>(&form, "edtYear")->value(), 2015);
    QCOMPARE(child<QComboBox>(&form, "cbTerm")->currentText(), QStringLiteral("上学期"));
    child<QLineEdit>(&form, "edtClassName")->setText(typedName);
    child<QLineEdit>(&form, "edtTeacher")->setText(typedTeacher);
    // The year is moved off its default, so a stored 2016 shows that the edited value was taken
    // and not the proposal.
    child<QSpinBox>(&form, "edtYear")->setValue(2016);
    child<QComboBox>(&form, "cbTerm")->setCurrentIndex(termIndex);
    child<QPushButton>(&form, "BitBtn_ok")->click();

    QCOMPARE(box.count(), 1);
    QCOMPARE(box.last().text, QStringLiteral("创建新班级成功！"));
    QCOMPARE(box.last().caption, QStringLiteral("系统信息"));
    QCOMPARE(box.last().icon, Icon::Information);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.AddedClassId(), expectedId);

    QCOMPARE(
        store.value(QStringLiteral("select classname from class where classid=?"), {expectedId})
            .toString(),
        storedName);
    QCOMPARE(store.value(QStringLiteral("select teacher from class where classid=?"), {expectedId})
                 .toString(),
             storedTeacher);
    QCOMPARE(
        store.value(QStringLiteral("select classyear from class where classid=?"), {expectedId})
            .toInt(),
        2016);
    QCOMPARE(
        store.value(QStringLiteral("select term from class where classid=?"), {expectedId}).toInt(),
        termIndex + 1);
    // Adding never makes the class current.
    QCOMPARE(selection->current().ClassId, 0);
}

// The only class already has the largest 32-bit id, 2147483647, so the next id cannot be formed.
// The dialog must show the error box, stay open and add no row.
void TestManagement::addClassRefusedAfterLargestId()
{
    Store store;
    store.addClass(2147483647, QStringLiteral("旧班"), 2014, 1, QStringLiteral("赵"));
    ScriptedMessageBox box;
    TForm_bjgl_tjbj form{store.data(), TMyTheme()};
    form.show();
    child<QLineEdit>(&form, "edtClassName")->setText(QStringLiteral("新班"));
    child<QLineEdit>(&form, "edtTeacher")->setText(QStringLiteral("钱"));
    child<QPushButton>(&form, "BitBtn_ok")->click();

    QCOMPARE(box.count(), 1);
    QCOMPARE(box.last().text, QStringLiteral("系统错误，无法创建新班级错误！"));
    QCOMPARE(box.last().icon, Icon::Error);
    QVERIFY(form.isVisible());
    QCOMPARE(store.count(QStringLiteral("select * from class")), 1);
}

// The blank row holds only spaces and a tab, which TrimBlanks turns empty. Either field being
// empty after trimming counts as incomplete.
void TestManagement::addClassIncompleteResetsYear_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("teacher");
    QTest::newRow("empty name") << QString() << QStringLiteral("王老师");
    QTest::newRow("blank name") << QStringLiteral("  \t ") << QStringLiteral("王老师");
    QTest::newRow("empty teacher") << QStringLiteral("三(2)班") << QStringLiteral("   ");
}

// Even though 2020 was typed, a refused OK puts the year back to 2015, the clock's year. Both text
// fields are left holding their trimmed text.
void TestManagement::addClassIncompleteResetsYear()
{
    QFETCH(QString, name);
    QFETCH(QString, teacher);
    Store store;
    ScriptedMessageBox box;
    TForm_bjgl_tjbj form{store.data(), TMyTheme()};
    form.show();
    auto *edtYear = child<QSpinBox>(&form, "edtYear");
    child<QLineEdit>(&form, "edtClassName")->setText(name);
    child<QLineEdit>(&form, "edtTeacher")->setText(teacher);
    edtYear->setValue(2020);
    child<QPushButton>(&form, "BitBtn_ok")->click();

    QCOMPARE(box.texts(), QStringList{QStringLiteral("班级信息输入不完整，请补充！")});
    QCOMPARE(box.last().caption, QStringLiteral("提示"));
    QCOMPARE(box.last().icon, Icon::Information);
    QCOMPARE(edtYear->value(), 2015);
    QCOMPARE(child<QLineEdit>(&form, "edtClassName")->text(), TrimBlanks(name));
    QCOMPARE(child<QLineEdit>(&form, "edtTeacher")->text(), TrimBlanks(teacher));
    QVERIFY(form.isVisible());
    QCOMPARE(store.count(QStringLiteral("select * from class")), 0);
}

// Refusing inserts into class makes the insert fail. Unlike the incomplete case, this error box
// carries the 系统信息 caption, and the dialog keeps what was typed, leaves no transaction open and
// reports no added id.
void TestManagement::addClassFailureKeepsDialog()
{
    Store store;
    store.refuse(QStringLiteral("insert"), QStringLiteral("class"));
    ScriptedMessageBox box;
    TForm_bjgl_tjbj form{store.data(), TMyTheme()};
    form.show();
    child<QLineEdit>(&form, "edtClassName")->setText(QStringLiteral("三(2)班"));
    child<QLineEdit>(&form, "edtTeacher")->setText(QStringLiteral("王老师"));
    child<QPushButton>(&form, "BitBtn_ok")->click();

    QCOMPARE(box.texts(), QStringList{QStringLiteral("系统错误，无法创建新班级错误！")});
    QCOMPARE(box.last().caption, QStringLiteral("系统信息"));
    QCOMPARE(box.last().icon, Icon::Error);
    QVERIFY(form.isVisible());
    QCOMPARE(child<QLineEdit>(&form, "edtClassName")->text(), QStringLiteral("三(2)班"));
    QVERIFY(!store.data().Conn.inTransaction());
    QCOMPARE(form.AddedClassId(), 0);
}

// Enter walks the focus from the name to the year, the term, the teacher and then OK, and pressing
// Enter in a field never adds a class. Escape afterwards closes the dialog as rejected.
void TestManagement::addClassEnterMovesOn()
{
    Store store;
    ScriptedMessageBox box;
    TForm_bjgl_tjbj form{store.data(), TMyTheme()};
    showAndActivate(&form);
    auto *name = child<QLineEdit>(&form, "edtClassName");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QSpinBox>(&form, "edtYear"));
    // The year box moves on too, instead of pressing OK with the form half filled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto *term = child<QComboBox>(&form, "cbTerm");
    QCOMPARE(QApplication::focusWidget(), term);
    QCOMPARE(box.count(), 0);
    // Key_Enter is the keypad key, unlike the Return used on the other fields; the term combo must
    // move on for it too.
    QTest::keyClick(term, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&form, "edtTeacher"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&form, "BitBtn_ok"));
    // Enter in the fields never added anything on its own.
    QCOMPARE(box.count(), 0);
    QVERIFY(form.isVisible());

    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

// ---------------------------------------------------------------- class maintenance

void TestManagement::classTreeOrderAndNodeRecords()
{
    // Class 3 has term 3 and does not appear in the tree, which holds only the three classes with
    // term 1 or 2. Nodes run by year, newest first, and within a year by term, so 丁班 (term 1)
    // comes before 甲班 (term 2). Labels read "<year>年度 <term> <name>", with 上学期 for term 1 and 下学期
    // for term 2.
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2005, 2, QStringLiteral("赵"));
    store.addClass(2, QStringLiteral("乙班"), 2006, 1, QStringLiteral("钱"));
    store.addClass(3, QStringLiteral("丙班"), 2005, 3, QStringLiteral("孙"));
    store.addClass(4, QStringLiteral("丁班"), 2005, 1, QStringLiteral("李"));
    ScriptedMessageBox box;
    QTreeWidget tree;
    Query query(&store.data().Conn);
    FillClassTree(query, &tree);
    QCOMPARE(box.count(), 0);
    QCOMPARE(labels(&tree), (QStringList{QStringLiteral("2006年度 上学期 乙班"),
                                         QStringLiteral("2005年度 上学期 丁班"),
                                         QStringLiteral("2005年度 下学期 甲班")}));
    // The third node is 甲班, class 1. The getters read the record stored in the node, not its
    // label.
    QTreeWidgetItem *node = tree.topLevelItem(2);
    QCOMPARE(GetNodeClassId(node), 1);
    QCOMPARE(GetNodeClassName(node), QStringLiteral("甲班"));
    QCOMPARE(GetNodeClassYear(node), 2005);
    QCOMPARE(int(GetNodeTerm(node)), 2);
    QCOMPARE(GetNodeTeacher(node), QStringLiteral("赵"));

    // The accessors change one field and leave the label to the caller.
    SetNodeTeacher(node, Apostrophe);
    SetNodeTerm(node, 1);
    QCOMPARE(GetNodeTeacher(node), Apostrophe);
    QCOMPARE(int(GetNodeTerm(node)), 1);
    QCOMPARE(GetNodeClassName(node), QStringLiteral("甲班"));
    QCOMPARE(node->text(0), QStringLiteral("2005年度 下学期 甲班"));
}

// With an empty store the dialog shows one information box when it opens, disables save and
// delete, and leaves the fields and the tree empty.
void TestManagement::maintenanceWithoutClasses()
{
    Store store;
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("班级信息维护"));
    QCOMPARE(box.texts(), QStringList{QStringLiteral("班级尚未定义！")});
    QCOMPARE(box.last().caption, QStringLiteral("信息"));
    QCOMPARE(box.last().icon, Icon::Information);
    QVERIFY(!child<QPushButton>(&form, "btnSave")->isEnabled());
    QVERIFY(!child<QPushButton>(&form, "btnDelete")->isEnabled());
    QVERIFY(child<QLineEdit>(&form, "edtClassName")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&form, "edtTeacher")->text().isEmpty());
    QCOMPARE(child<QTreeWidget>(&form, "tvClass")->topLevelItemCount(), 0);
}

// Class 1 is current, with student 5. The dialog opens on class 2, the newest year, and keeps year
// and term read-only, so only name and teacher can be saved. Saving class 2 must leave the
// selection alone. Renaming class 1 must trim the name, rebuild its label, update the node's
// teacher, and carry the new name and teacher into the selection while keeping its year, term and
// student.
void TestManagement::maintenanceRenameReachesSelection()
{
    Store store;
    store.addClass(1, QStringLiteral("初二(1)班"), 2014, 2, QStringLiteral("赵老师"));
    store.addClass(2, QStringLiteral("初三(1)班"), 2015, 1, QStringLiteral("钱老师"));
    selectStudent(*selection, 1, 5, QStringLiteral("张三"), QStringLiteral("初二(1)班"));
    // selectStudent always sets year 2015 and term 1, so they are overwritten here to match class
    // 1's row. The later checks then show what the dialog wrote.
    TStudentInfo info = selection->current();
    info.ClassYear = 2014;
    info.Term = 2;
    info.Teacher = QStringLiteral("赵老师");
    selection->set(info);

    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    auto *tree = child<QTreeWidget>(&form, "tvClass");
    auto *name = child<QLineEdit>(&form, "edtClassName");
    auto *teacher = child<QLineEdit>(&form, "edtTeacher");
    auto *year = child<QSpinBox>(&form, "edtYear");
    auto *term = child<QComboBox>(&form, "cbTerm");
    QVERIFY(!year->isEnabled());
    QVERIFY(!term->isEnabled());

    // The first node is shown when the dialog opens.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(name->text(), QStringLiteral("初三(1)班"));
    QCOMPARE(year->value(), 2015);
    QCOMPARE(term->currentIndex(), 0);

    // Saving another class leaves the selection alone.
    teacher->setText(QString());
    child<QPushButton>(&form, "btnSave")->click();
    QCOMPARE(store.value(QStringLiteral("select teacher from class where classid=2")).toString(),
             QString());
    QVERIFY(!form.CurrentClassChanged());
    QCOMPARE(selection->current().ClassName, QStringLiteral("初二(1)班"));

    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(name->text(), QStringLiteral("初二(1)班"));
    QCOMPARE(teacher->text(), QStringLiteral("赵老师"));
    QCOMPARE(term->currentIndex(), 1);
    name->setText(QStringLiteral("  ") + Apostrophe + QStringLiteral(" "));
    teacher->setText(Emoji);
    // Cleared so the check below sees only the box from this save.
    box.clear();
    child<QPushButton>(&form, "btnSave")->click();

    QCOMPARE(box.texts(), QStringList{QStringLiteral("保存成功！")});
    QCOMPARE(box.last().caption, QStringLiteral("信息"));
    QCOMPARE(store.value(QStringLiteral("select classname from class where classid=1")).toString(),
             Apostrophe);
    QCOMPARE(store.value(QStringLiteral("select teacher from class where classid=1")).toString(),
             Emoji);
    QCOMPARE(store.value(QStringLiteral("select classyear from class where classid=1")).toInt(),
             2014);
    QCOMPARE(store.value(QStringLiteral("select term from class where classid=1")).toInt(), 2);
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("2014年度 下学期 ") + Apostrophe);
    QCOMPARE(GetNodeTeacher(tree->topLevelItem(1)), Emoji);

    // The current class follows, so the caption the main window writes shows the new name.
    QVERIFY(form.CurrentClassChanged());
    QCOMPARE(selection->current().ClassName, Apostrophe);
    QCOMPARE(selection->current().Teacher, Emoji);
    QCOMPARE(selection->current().ClassYear, 2014);
    QCOMPARE(int(selection->current().Term), 2);
    QCOMPARE(selection->current().StudentId, 5);
    QCOMPARE(selection->current().StudentName, QStringLiteral("张三"));
}

void TestManagement::maintenanceSaveKeepsYearOutsideSpinRange()
{
    Store store;
    // Written by another tool: the year field cannot show 1950, the store must keep it.
    store.addClass(1, QStringLiteral("老班"), 1950, 2, QStringLiteral("赵"));
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    child<QLineEdit>(&form, "edtClassName")->setText(QStringLiteral("老班（改）"));
    child<QPushButton>(&form, "btnSave")->click();
    QCOMPARE(box.last().text, QStringLiteral("保存成功！"));
    // Both the stored year and the rebuilt label keep 1950, so the save must not take the year
    // from the spin box, which cannot hold it.
    QCOMPARE(store.value(QStringLiteral("select classyear from class where classid=1")).toInt(),
             1950);
    QCOMPARE(child<QTreeWidget>(&form, "tvClass")->topLevelItem(0)->text(0),
             QStringLiteral("1950年度 下学期 老班（改）"));
}

// When the update is refused, the error box starts with 保存失败！ and carries the store's error text.
// The tree label, the node record and the selection must all keep the old name, and no transaction
// may be left open.
void TestManagement::maintenanceSaveFailure()
{
    Store store;
    store.addClass(1, QStringLiteral("初二(1)班"), 2014, 2, QStringLiteral("赵老师"));
    selectStudent(*selection, 1, 5, QStringLiteral("张三"), QStringLiteral("初二(1)班"));
    store.refuse(QStringLiteral("update"), QStringLiteral("class"));
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    child<QLineEdit>(&form, "edtClassName")->setText(QStringLiteral("新名字"));
    child<QPushButton>(&form, "btnSave")->click();

    QCOMPARE(box.count(), 1);
    QVERIFY(box.last().text.startsWith(QStringLiteral("保存失败！")));
    QVERIFY2(box.last().text.contains(QStringLiteral("refused by test")),
             qPrintable(box.last().text));
    QCOMPARE(box.last().caption, QStringLiteral("错误"));
    QCOMPARE(box.last().icon, Icon::Error);
    auto *tree = child<QTreeWidget>(&form, "tvClass");
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("2014年度 下学期 初二(1)班"));
    QCOMPARE(GetNodeClassName(tree->topLevelItem(0)), QStringLiteral("初二(1)班"));
    QCOMPARE(selection->current().ClassName, QStringLiteral("初二(1)班"));
    QVERIFY(!form.CurrentClassChanged());
    QVERIFY(!store.data().Conn.inTransaction());
}

// The first press is answered Cancel and records a single question box. Its text joins the two
// sentences with "\n\r" in that order, and Ok is its default. After Ok on the second press, the
// dialog refuses because class 1 is current. Nothing is deleted, and no automatic backup is taken,
// so that check runs before any backup.
void TestManagement::deleteCurrentClassRefusedAfterQuestion()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    store.addStudent(1, 1, QStringLiteral("张三"));
    selectStudent(*selection, 1, 1, QStringLiteral("张三"), QStringLiteral("甲班"));
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();

    box.answer(Result::Cancel);
    child<QPushButton>(&form, "btnDelete")->click();
    QCOMPARE(box.count(), 1);
    // A copy, because box.clear below empties what last() refers to.
    const auto question = box.last();
    QCOMPARE(question.text,
             QStringLiteral(
                 "确信要删除当前选择的班级吗？\n\r删除班级也将删除该班级所有的学生及其评语。"));
    QCOMPARE(question.caption, QStringLiteral("询问"));
    QCOMPARE(question.icon, Icon::Question);
    QCOMPARE(question.buttons, MessageBox::Buttons::OkCancel);
    QCOMPARE(question.defaultButton, Result::Ok);

    box.clear();
    box.answer(Result::Ok);
    child<QPushButton>(&form, "btnDelete")->click();
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.shown().at(0).caption, QStringLiteral("询问"));
    QCOMPARE(box.last().text, QStringLiteral("对不起，您正在使用该班级，无法删除！"));
    QVERIFY(AutoBackup::list().isEmpty());
    QCOMPARE(box.last().caption, QStringLiteral("提示信息"));
    QCOMPARE(box.last().icon, Icon::Information);
    QCOMPARE(store.count(QStringLiteral("select * from class")), 1);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 1);
    QCOMPARE(child<QTreeWidget>(&form, "tvClass")->topLevelItemCount(), 1);
}

// Each of the three classes holds two students and one comment. Deleting 乙班, the middle node,
// removes only class 2's rows from all three tables: 6 students become 4 and 3 comments become 2.
// It also takes one automatic backup first, which still holds all three classes.
void TestManagement::deleteClassRemovesStudentsAndComments()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2016, 1, QStringLiteral("赵"));
    store.addClass(2, QStringLiteral("乙班"), 2015, 1, QStringLiteral("钱"));
    store.addClass(3, QStringLiteral("丙班"), 2014, 1, QStringLiteral("孙"));
    for (int classId = 1; classId <= 3; ++classId) {
        store.addStudent(classId, 1, QStringLiteral("张三"));
        store.addStudent(classId, 2, QStringLiteral("李四"));
        store.addRemark(classId, 1, "comment");
    }
    selectStudent(*selection, 1, 1, QStringLiteral("张三"));
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    auto *tree = child<QTreeWidget>(&form, "tvClass");
    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(child<QLineEdit>(&form, "edtClassName")->text(), QStringLiteral("乙班"));

    box.answer(Result::Ok);
    child<QPushButton>(&form, "btnDelete")->click();
    QCOMPARE(box.last().text, QStringLiteral("删除成功！"));
    QCOMPARE(box.last().caption, QStringLiteral("信息"));
    QCOMPARE(box.last().icon, Icon::Information);
    QCOMPARE(store.count(QStringLiteral("select * from class where classid=2")), 0);
    QCOMPARE(store.count(QStringLiteral("select * from student where classid=2")), 0);
    QCOMPARE(store.count(QStringLiteral("select * from remark where classid=2")), 0);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 4);
    QCOMPARE(store.count(QStringLiteral("select * from remark")), 2);
    // The deleted class is still in the automatic backup taken just before.
    const QVector<BackupEntry> backups = AutoBackup::list();
    QCOMPARE(backups.size(), 1);
    // value_or turns an unreadable backup into a default StoreCounts, so the comparison fails
    // there instead of dereferencing an empty result.
    QCOMPARE(ReadStoreCounts(backups.first().path, Store::key()).value_or(StoreCounts()).classes,
             3);

    QCOMPARE(labels(tree), (QStringList{QStringLiteral("2016年度 上学期 甲班"),
                                        QStringLiteral("2014年度 上学期 丙班")}));
    // The fields follow whichever node the tree selected instead.
    QVERIFY(tree->currentItem());
    QCOMPARE(child<QLineEdit>(&form, "edtClassName")->text(),
             GetNodeClassName(tree->currentItem()));
    QVERIFY(child<QPushButton>(&form, "btnDelete")->isEnabled());
}

// The refused delete of the class row comes after the comment and student deletes have run. Both
// must be rolled back, so every table keeps its one row, the tree keeps its node, delete stays
// enabled and no transaction is left open. The caption is 信息 but the icon is Error.
void TestManagement::deleteClassFailureLeavesEverything()
{
    Store store;
    store.addClass(2, QStringLiteral("乙班"), 2015, 1, QStringLiteral("钱"));
    store.addStudent(2, 1, QStringLiteral("张三"));
    store.addRemark(2, 1, "comment");
    // The class row is the last of the three statements: comments and students go first.
    store.refuse(QStringLiteral("delete"), QStringLiteral("class"));
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    box.answer(Result::Ok);
    child<QPushButton>(&form, "btnDelete")->click();

    QCOMPARE(box.last().text, QStringLiteral("删除失败！"));
    QCOMPARE(box.last().caption, QStringLiteral("信息"));
    QCOMPARE(box.last().icon, Icon::Error);
    QCOMPARE(store.count(QStringLiteral("select * from class")), 1);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 1);
    QCOMPARE(store.count(QStringLiteral("select * from remark")), 1);
    QCOMPARE(child<QTreeWidget>(&form, "tvClass")->topLevelItemCount(), 1);
    QVERIFY(child<QPushButton>(&form, "btnDelete")->isEnabled());
    QVERIFY(!store.data().Conn.inTransaction());
}

// Deleting the only class leaves the dialog in the same state as opening it on an empty store: no
// nodes, save and delete disabled, empty fields.
void TestManagement::deleteLastClassEmptiesDialog()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    ScriptedMessageBox box;
    TForm_bjgl_delete_edit form{store.data(), TMyTheme(), *selection};
    form.show();
    QCOMPARE(child<QLineEdit>(&form, "edtTeacher")->text(), QStringLiteral("赵"));
    box.answer(Result::Ok);
    child<QPushButton>(&form, "btnDelete")->click();
    QCOMPARE(box.last().text, QStringLiteral("删除成功！"));
    QCOMPARE(child<QTreeWidget>(&form, "tvClass")->topLevelItemCount(), 0);
    QVERIFY(!child<QPushButton>(&form, "btnSave")->isEnabled());
    QVERIFY(!child<QPushButton>(&form, "btnDelete")->isEnabled());
    QVERIFY(child<QLineEdit>(&form, "edtClassName")->text().isEmpty());
    QVERIFY(child<QLineEdit>(&form, "edtTeacher")->text().isEmpty());
    QCOMPARE(store.count(QStringLiteral("select * from class")), 0);
}

// ---------------------------------------------------------------- add students

void TestManagement::addStudentProposesNumber_data()
{
    // The proposed number is the largest number in the class plus one, and gaps are not filled: 1
    // and 41 give 42. When the largest is 2147483647 nothing can follow, so the field stays empty.
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("empty class") << QList<int>{} << QStringLiteral("1");
    QTest::newRow("largest 41, gaps below") << QList<int>{1, 41} << QStringLiteral("42");
    QTest::newRow("largest 32-bit number") << QList<int>{7, 2147483647} << QString();
}

// Student 99 belongs to class 4, which has no class row, and must not count toward class 3's
// proposal. The selection names class 3 with no student. The dialog shows only that class in a
// disabled combo, with year and term taken from the selection and also disabled.
void TestManagement::addStudentProposesNumber()
{
    QFETCH(QList<int>, existing);
    QFETCH(QString, proposed);
    Store store;
    store.addClass(3, QStringLiteral("高一(3)班"), 2015, 2, QStringLiteral("孙"));
    store.addStudent(4, 99, QStringLiteral("别班学生"));
    for (int id : existing) {
        store.addStudent(3, id, QStringLiteral("学生%1").arg(id));
    }
    selectStudent(*selection, 3, -1, QString(), QStringLiteral("高一(3)班"));
    TStudentInfo info = selection->current();
    info.Term = 2;
    info.ClassYear = 2015;
    selection->set(info);
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("在当前班级中添加一名学生"));
    QCOMPARE(child<QLineEdit>(&form, "edtID")->text(), proposed);
    auto *className = child<QComboBox>(&form, "cbClassName");
    QCOMPARE(className->count(), 1);
    QCOMPARE(className->currentText(), QStringLiteral("高一(3)班"));
    QVERIFY(!className->isEnabled());
    QCOMPARE(child<QSpinBox>(&form, "edtYear")->value(), 2015);
    QVERIFY(!child<QSpinBox>(&form, "edtYear")->isEnabled());
    QCOMPARE(child<QComboBox>(&form, "cbTerm")->currentText(), QStringLiteral("下学期"));
    QVERIFY(!child<QComboBox>(&form, "cbTerm")->isEnabled());
}

// Forty adds in one open dialog. Each click trims the name, stores it under the proposed number,
// shows a success box, makes the student current, empties the name field and proposes the next
// number. After the 40th click the proposal is 41 and the dialog is still open.
void TestManagement::addFortyStudentsInOneRun()
{
    Store store;
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王"));
    selectStudent(*selection, 1, -1, QString(), QStringLiteral("初一(2)班"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    form.show();
    auto *name = child<QLineEdit>(&form, "edtName");
    auto *number = child<QLineEdit>(&form, "edtID");
    auto *ok = child<QPushButton>(&form, "btnOK");

    const QStringList special{Apostrophe, WithTab, Emoji, RareCjk, Long200};
    QStringList expected;
    for (int i = 1; i <= 40; ++i) {
        // The first five students use the special names, 1 to 5, and the other 35 use 学生<i>号.
        const QString student =
            i <= special.size() ? special.at(i - 1) : QStringLiteral("学生%1号").arg(i);
        expected << student;
        QCOMPARE(number->text(), QString::number(i));
        name->setText(QStringLiteral(" ") + student + QStringLiteral(" "));
        ok->click();
        QCOMPARE(box.last().text, QStringLiteral("添加学生成功！"));
        QCOMPARE(selection->current().StudentId, i);
        QCOMPARE(selection->current().StudentName, student);
        QVERIFY(name->text().isEmpty());
    }
    QCOMPARE(box.count(), 40);
    QCOMPARE(box.last().caption, QStringLiteral("系统信息"));
    QCOMPARE(box.last().icon, Icon::Information);
    QVERIFY(form.isVisible());
    QCOMPARE(form.AddedCount(), 40);
    QCOMPARE(number->text(), QStringLiteral("41"));

    // Each added student was made current once, the one added before it giving way.
    QCOMPARE(log.shownIds.size(), 40);
    QCOMPARE(log.shownIds.first(), 1);
    QCOMPARE(log.shownIds.last(), 40);
    // The first change replaces -1, because the selection had a class but no student; each change
    // after that replaces the student added just before.
    QCOMPARE(log.previousIds.mid(0, 3), (QList<qint32>{-1, 1, 2}));

    for (int i = 1; i <= 40; ++i) {
        QCOMPARE(
            store.value(QStringLiteral("select name from student where classid=1 and id=?"), {i})
                .toString(),
            expected.at(i - 1));
    }
}

// Number 3 is taken. The error must begin with the dialog's prefix and go on with the engine's own
// text, which names a UNIQUE constraint. The dialog counts the refusal, keeps both fields and
// leaves the selection and the store as they were. Retrying with 7 succeeds and proposes 8.
void TestManagement::addStudentDuplicateThenCorrected()
{
    Store store;
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王"));
    store.addStudent(1, 3, QStringLiteral("张三"));
    selectStudent(*selection, 1, 3, QStringLiteral("张三"), QStringLiteral("初一(2)班"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    form.show();
    auto *number = child<QLineEdit>(&form, "edtID");
    QCOMPARE(number->text(), QStringLiteral("4"));
    child<QLineEdit>(&form, "edtName")->setText(QStringLiteral("李四"));
    number->setText(QStringLiteral("3"));
    child<QPushButton>(&form, "btnOK")->click();

    const QString prefix = QStringLiteral("添加学生失败！请检查学号是否重复！");
    QCOMPARE(box.count(), 1);
    QVERIFY(box.last().text.startsWith(prefix));
    // The engine's own text follows.
    QVERIFY2(box.last().text.size() > prefix.size() &&
                 box.last().text.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive),
             qPrintable(box.last().text));
    QCOMPARE(box.last().caption, QStringLiteral("错误"));
    QCOMPARE(box.last().icon, Icon::Error);
    QVERIFY(log.shownIds.isEmpty());
    QCOMPARE(form.RefusedCount(), 1);
    QCOMPARE(selection->current().StudentId, 3);
    QCOMPARE(selection->current().StudentName, QStringLiteral("张三"));
    QVERIFY(form.isVisible());
    QCOMPARE(child<QLineEdit>(&form, "edtName")->text(), QStringLiteral("李四"));
    QCOMPARE(number->text(), QStringLiteral("3"));
    QVERIFY(!store.data().Conn.inTransaction());

    number->setText(QStringLiteral("7"));
    child<QPushButton>(&form, "btnOK")->click();
    QCOMPARE(box.last().text, QStringLiteral("添加学生成功！"));
    QCOMPARE(selection->current().StudentId, 7);
    QCOMPARE(selection->current().StudentName, QStringLiteral("李四"));
    // 8 is the largest number in the class (7) plus one, not the number typed first plus one.
    QCOMPARE(number->text(), QStringLiteral("8"));
    QCOMPARE(store.count(QStringLiteral("select * from student where classid=1")), 2);

    // With the save messages off the dialog's own line says it, and no box waits for Enter.
    options.ShowSaveMessages = 0;
    const int boxes = box.count();
    child<QLineEdit>(&form, "edtName")->setText(QStringLiteral("王五"));
    child<QPushButton>(&form, "btnOK")->click();
    QCOMPARE(box.count(), boxes);
    QCOMPARE(child<QLabel>(&form, "lblStatus")->text(),
             QStringLiteral("添加学生成功！（王五，学号 8）"));
    QCOMPARE(selection->current().StudentId, 8);
}

void TestManagement::addStudentBadNumber_data()
{
    // Every row has a number that cannot become a 32-bit integer: empty, blank, with a letter,
    // 2147483648 (one above the largest), or far above.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    // The conversion comes before the name check.
    QTest::newRow("empty number, empty name") << QString() << QString();
    QTest::newRow("blank number") << QStringLiteral("张三") << QStringLiteral("   ");
    QTest::newRow("not a number") << QStringLiteral("张三") << QStringLiteral("12a");
    QTest::newRow("above 32 bits") << QStringLiteral("张三") << QStringLiteral("2147483648");
    QTest::newRow("far above") << QStringLiteral("张三") << QStringLiteral("99999999999999999999");
}

void TestManagement::addStudentBadNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    Store store;
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王"));
    selectStudent(*selection, 1, -1, QString(), QStringLiteral("初一(2)班"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    form.show();
    child<QLineEdit>(&form, "edtName")->setText(name);
    child<QLineEdit>(&form, "edtID")->setText(number);
    child<QPushButton>(&form, "btnOK")->click();

    QCOMPARE(box.count(), 1);
    QCOMPARE(box.last().caption, QStringLiteral("错误"));
    QCOMPARE(box.last().icon, Icon::Error);
    // Only checks that the name message was not shown. The exact text of the number error is not
    // pinned.
    QVERIFY(box.last().text != QStringLiteral("学生名字必须填写！"));
    QCOMPARE(store.count(QStringLiteral("select * from student")), 0);
    QVERIFY(log.shownIds.isEmpty());
    QCOMPARE(selection->current().StudentId, -1);
    QVERIFY(form.isVisible());
    QCOMPARE(child<QLineEdit>(&form, "edtName")->text(), name);
}

// A name of blanks and a tab trims to empty and is refused with an information box. The number
// field's own proposal is valid, so this message is the one reached.
void TestManagement::addStudentEmptyName()
{
    Store store;
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王"));
    selectStudent(*selection, 1, -1, QString(), QStringLiteral("初一(2)班"));
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    form.show();
    child<QLineEdit>(&form, "edtName")->setText(QStringLiteral(" \t  "));
    child<QPushButton>(&form, "btnOK")->click();
    QCOMPARE(box.texts(), QStringList{QStringLiteral("学生名字必须填写！")});
    QCOMPARE(box.last().caption, QStringLiteral("系统信息"));
    QCOMPARE(box.last().icon, Icon::Information);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 0);
}

// Number 0 is accepted and stored. The selection then holds StudentId 0, which IsStudentSelected
// treats as no student, and the field proposes 1, which is 0 plus one.
void TestManagement::addStudentNumberZeroIsNotCurrent()
{
    Store store;
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王"));
    selectStudent(*selection, 1, -1, QString(), QStringLiteral("初一(2)班"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    form.show();
    child<QLineEdit>(&form, "edtName")->setText(QStringLiteral("零号"));
    child<QLineEdit>(&form, "edtID")->setText(QStringLiteral("0"));
    child<QPushButton>(&form, "btnOK")->click();
    QCOMPARE(box.last().text, QStringLiteral("添加学生成功！"));
    QCOMPARE(store.count(QStringLiteral("select * from student where id=0 and classid=1")), 1);
    QCOMPARE(selection->current().StudentId, 0);
    QVERIFY(!IsStudentSelected(selection->current()));
    // The main window is still told, and its navigation decides from the selection.
    QCOMPARE(log.shownIds, QList<qint32>{0});
    QCOMPARE(child<QLineEdit>(&form, "edtID")->text(), QStringLiteral("1"));
}

// Enter in the name moves to the number. Typed characters other than digits are dropped one by
// one. Any paste or insert that holds a non-digit is rejected whole: "99x" by Ctrl+V or
// Shift+Insert, "4五" by insert. An all-digit paste such as "45" is appended. Enter in the number
// moves to OK without adding anything.
void TestManagement::addStudentNumberFieldTakesDigitsOnly()
{
    Store store;
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王"));
    selectStudent(*selection, 1, -1, QString(), QStringLiteral("初一(2)班"));
    ScriptedMessageBox box;
    TForm_bjgl_addstudent form(store.data(), TMyTheme(), options, *selection);
    showAndActivate(&form);
    auto *name = child<QLineEdit>(&form, "edtName");
    auto *number = child<QLineEdit>(&form, "edtID");

    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), number);

    number->clear();
    QTest::keyClicks(number, QStringLiteral("1a2-3 .+4"));
    QCOMPARE(number->text(), QStringLiteral("1234"));
    QTest::keyClick(number, Qt::Key_Backspace);
    QCOMPARE(number->text(), QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("99x"));
    // As the keyboard sends it: Ctrl+V types the control character 0x16.
    QTest::sendKeyEvent(QTest::Press, number, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, number, Qt::Key_V, QString(QChar(0x16)),
                        Qt::ControlModifier);
    QCOMPARE(number->text(), QStringLiteral("123"));
    // Pastes that type no character: Shift+Insert, and what a middle click inserts.
    QTest::keyClick(number, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(number->text(), QStringLiteral("123"));
    number->insert(QStringLiteral("4五"));
    QCOMPARE(number->text(), QStringLiteral("123"));
    QApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keyClick(number, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(number->text(), QStringLiteral("12345"));
    // Set back to 123, so the Enter below starts from a known number.
    number->setText(QStringLiteral("123"));

    QTest::keyClick(number, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&form, "btnOK"));
    QCOMPARE(box.count(), 0);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 0);
}

// ---------------------------------------------------------------- removing the current student

void TestManagement::removeInNameOrder()
{
    // RemoveCurrentStudent asks first, with Cancel as the default. It deletes the student and that
    // student's comments in the current class only, so class 2's student 3 and its comment stay.
    // It then makes a neighbour current: the previous one in name order, the next when the removed
    // one was first, or -1 when the class is empty, keeping the class. With no student current it
    // returns NoStudent without asking.
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    store.addClass(2, QStringLiteral("乙班"), 2015, 1, QStringLiteral("钱"));
    // Pinyin order: 李四 (li), 王五 (wang), 张三 (zhang).
    store.addStudent(1, 1, QStringLiteral("张三"));
    store.addStudent(1, 2, QStringLiteral("李四"));
    store.addStudent(1, 3, QStringLiteral("王五"));
    store.addRemark(1, 3, "wang");
    store.addStudent(2, 3, QStringLiteral("王五"));
    store.addRemark(2, 3, "other class");
    selectStudent(*selection, 1, 3, QStringLiteral("王五"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;

    box.answer(Result::Ok);
    // The answer is scripted before the call, because the question is asked inside it.
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::Removed);
    QCOMPARE(box.last().text,
             QStringLiteral("确实要从班级中删除学生“王五”（学号 3）吗？其评语也将删除。"));
    QCOMPARE(box.last().caption, QStringLiteral("确认"));
    QCOMPARE(box.last().icon, Icon::Question);
    QCOMPARE(box.last().buttons, MessageBox::Buttons::OkCancel);
    QCOMPARE(box.last().defaultButton, Result::Cancel);
    QCOMPARE(store.count(QStringLiteral("select * from student where classid=1 and id=3")), 0);
    QCOMPARE(store.count(QStringLiteral("select * from remark where classid=1")), 0);
    QCOMPARE(store.count(QStringLiteral("select * from student where classid=2 and id=3")), 1);
    QCOMPARE(store.count(QStringLiteral("select * from remark where classid=2")), 1);
    // The previous one in name order.
    QCOMPARE(selection->current().StudentId, 2);
    QCOMPARE(selection->current().StudentName, QStringLiteral("李四"));
    QCOMPARE(log.shownIds, QList<qint32>{2});
    QCOMPARE(log.previousIds, QList<qint32>{3});

    // 李四 is first by name: the next one follows.
    box.answer(Result::Ok);
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::Removed);
    QCOMPARE(selection->current().StudentId, 1);
    QCOMPARE(selection->current().StudentName, QStringLiteral("张三"));

    log.shownIds.clear();
    box.answer(Result::Ok);
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::Removed);
    QCOMPARE(selection->current().StudentId, -1);
    QVERIFY(selection->current().StudentName.isEmpty());
    QCOMPARE(selection->current().ClassId, 1);
    QCOMPARE(log.shownIds, QList<qint32>{-1});
    QCOMPARE(store.count(QStringLiteral("select * from student where classid=1")), 0);

    // Nothing left to remove: no question is asked.
    box.clear();
    // The class is now empty and StudentId is -1, so there is nothing to confirm.
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::NoStudent);
    QCOMPARE(box.count(), 0);
}

// With a sort mode other than 0, neighbours are taken by number. Removing 3 selects 2, the number
// before it. Removing 2, now first by number, selects 7, the next one, even though 阿七 would lead
// by name.
void TestManagement::removeInNumberOrder()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    // By name 阿 would come first; by number 2 is the neighbour before 3.
    store.addStudent(1, 2, QStringLiteral("赵二"));
    store.addStudent(1, 3, QStringLiteral("钱三"));
    store.addStudent(1, 7, QStringLiteral("阿七"));
    options.DefaultStudentSortMode = 1;
    selectStudent(*selection, 1, 3, QStringLiteral("钱三"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;
    box.answer(Result::Ok);
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::Removed);
    QCOMPARE(selection->current().StudentId, 2);

    // Any mode other than 0 counts as number order.
    options.DefaultStudentSortMode = 5;
    box.answer(Result::Ok);
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::Removed);
    QCOMPARE(selection->current().StudentId, 7);
    QCOMPARE(selection->current().StudentName, QStringLiteral("阿七"));
}

// With no answer scripted, the default button, Cancel, is taken. The result is Cancelled with the
// student kept, the selection unchanged and no change signal.
void TestManagement::removeCancelled()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    store.addStudent(1, 1, QStringLiteral("张三"));
    selectStudent(*selection, 1, 1, QStringLiteral("张三"));
    ChangeLog log(*selection);
    ScriptedMessageBox box; // answers with the default button: Cancel
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection),
             TRemoveStudentResult::Cancelled);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 1);
    QCOMPARE(selection->current().StudentId, 1);
    QVERIFY(log.shownIds.isEmpty());
}

// The refused student delete comes after the comment delete, and the rollback must bring the
// comment back. The result is Failed, the error text carries the store's message, and the
// selection keeps student 2 without emitting a change.
void TestManagement::removeFailureKeepsStudent()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    store.addStudent(1, 1, QStringLiteral("张三"));
    store.addStudent(1, 2, QStringLiteral("李四"));
    store.addRemark(1, 2, "comment");
    store.refuse(QStringLiteral("delete"), QStringLiteral("student"));
    selectStudent(*selection, 1, 2, QStringLiteral("李四"));
    ChangeLog log(*selection);
    ScriptedMessageBox box;
    box.answer(Result::Ok);
    QCOMPARE(RemoveCurrentStudent(store.data(), options, *selection), TRemoveStudentResult::Failed);
    QVERIFY(box.last().text.startsWith(QStringLiteral("删除失败！")));
    QVERIFY2(box.last().text.contains(QStringLiteral("refused by test")),
             qPrintable(box.last().text));
    QCOMPARE(box.last().caption, QStringLiteral("信息"));
    QCOMPARE(box.last().icon, Icon::Error);
    // The comment went first and came back with the rollback.
    QCOMPARE(store.count(QStringLiteral("select * from remark")), 1);
    QCOMPARE(store.count(QStringLiteral("select * from student")), 2);
    QCOMPARE(selection->current().StudentId, 2);
    QVERIFY(log.shownIds.isEmpty());
    QVERIFY(!store.data().Conn.inTransaction());
}

// ---------------------------------------------------------------- pickers

void TestManagement::classPickerWithoutClasses()
{
    // The picker is given a copy of the current selection, for class 9, which has no row. With no
    // classes it shows the information box and disables OK. Chosen stays empty before and after
    // Cancel, and the selection is untouched.
    Store store;
    selectStudent(*selection, 9, 4, QStringLiteral("张三"), QStringLiteral("旧班"));
    ScriptedMessageBox box;
    TForm_xz_xzdqbj form{store.data(), TMyTheme(), selection->current()};
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("选择当前班级"));
    QCOMPARE(box.texts(), QStringList{QStringLiteral("班级尚未定义！")});
    QCOMPARE(box.last().caption, QStringLiteral("信息"));
    QVERIFY(!child<QPushButton>(&form, "btnOK")->isEnabled());
    QVERIFY(!form.Chosen());
    child<QPushButton>(&form, "btnCancel")->click();
    QVERIFY(!form.Chosen());
    QCOMPARE(selection->current().ClassId, 9);
    QCOMPARE(selection->current().StudentId, 4);
}

void TestManagement::classPickerOrderAndChoice_data()
{
    // Each row confirms the second node a different way: the OK button, a double-click on the
    // node, a double-click on empty space below the nodes, or Return in the tree.
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << QStringLiteral("ok");
    QTest::newRow("double-click") << QStringLiteral("dblclick");
    QTest::newRow("double-click below the nodes") << QStringLiteral("dblclick empty");
    QTest::newRow("Enter") << QStringLiteral("enter");
}

// The tree uses the same order as FillClassTree, so class 3 (term 3) is missing, and the first
// node is current on open although class 4 is the current class. Whichever way the second node
// (class 4) is confirmed, Chosen carries that class's fields with StudentId -1 and an empty name,
// even though student 12 was current before.
void TestManagement::classPickerOrderAndChoice()
{
    QFETCH(QString, how);
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2005, 2, QStringLiteral("赵"));
    store.addClass(2, QStringLiteral("乙班"), 2006, 1, QStringLiteral("钱"));
    store.addClass(3, QStringLiteral("丙班"), 2006, 3, QStringLiteral("孙"));
    store.addClass(4, Apostrophe, 2005, 1, QStringLiteral("O'Hara"));
    // The class already current: choosing it again still resets the student.
    selectStudent(*selection, 4, 12, QStringLiteral("张三"), Apostrophe);
    ScriptedMessageBox box;
    TForm_xz_xzdqbj form{store.data(), TMyTheme(), selection->current()};
    showAndActivate(&form);
    auto *tree = child<QTreeWidget>(&form, "tvClass");
    QCOMPARE(box.count(), 0);
    QCOMPARE(labels(tree), (QStringList{QStringLiteral("2006年度 上学期 乙班"),
                                        QStringLiteral("2005年度 上学期 ") + Apostrophe,
                                        QStringLiteral("2005年度 下学期 甲班")}));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QVERIFY(child<QPushButton>(&form, "btnOK")->isEnabled());

    if (how == QLatin1String("dblclick")) {
        QTreeWidgetItem *item = tree->topLevelItem(1);
        const QPoint at = tree->visualItemRect(item).center();
        // The single click makes the node current first, as a real double-click does, before the
        // double-click confirms it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    } else if (how == QLatin1String("dblclick empty")) {
        // The selected node counts, wherever in the tree the double-click lands.
        tree->setCurrentItem(tree->topLevelItem(1));
        // Four pixels in from the bottom-left corner of the viewport lies below the three nodes;
        // itemAt confirms that no node is there.
        const QPoint below(4, tree->viewport()->height() - 4);
        QVERIFY(!tree->itemAt(below));
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, below);
    } else {
        tree->setCurrentItem(tree->topLevelItem(1));
        if (how == QLatin1String("ok")) {
            child<QPushButton>(&form, "btnOK")->click();
        } else {
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Return);
        }
    }
    QVERIFY(form.Chosen());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Chosen()->ClassId, 4);
    QCOMPARE(form.Chosen()->ClassName, Apostrophe);
    QCOMPARE(form.Chosen()->ClassYear, 2005);
    QCOMPARE(int(form.Chosen()->Term), 1);
    QCOMPARE(form.Chosen()->Teacher, QStringLiteral("O'Hara"));
    QCOMPARE(form.Chosen()->StudentId, -1);
    QVERIFY(form.Chosen()->StudentName.isEmpty());
}

// Escape closes the picker without a choice, even after a node was made current. The selection
// keeps class 1 and student 3.
void TestManagement::classPickerCancelKeepsSelection()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2005, 2, QStringLiteral("赵"));
    store.addClass(2, QStringLiteral("乙班"), 2006, 1, QStringLiteral("钱"));
    selectStudent(*selection, 1, 3, QStringLiteral("张三"), QStringLiteral("甲班"));
    ScriptedMessageBox box;
    TForm_xz_xzdqbj form{store.data(), TMyTheme(), selection->current()};
    showAndActivate(&form);
    auto *tree = child<QTreeWidget>(&form, "tvClass");
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Chosen());
    QCOMPARE(selection->current().ClassId, 1);
    QCOMPARE(selection->current().ClassName, QStringLiteral("甲班"));
    QCOMPARE(selection->current().StudentId, 3);
}

void TestManagement::studentPickerOrder_data()
{
    // By name the order is 李, 王, 王, 张, and the two 王五 follow their numbers, 2 before 5. By number
    // it is 1, 2, 5, 9. Class 2's student is never listed.
    QTest::addColumn<int>("sortMode");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("by name, equal names by number")
        << 0
        << QStringList{QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("王五"),
                       QStringLiteral("张三")}
        << QList<int>{9, 2, 5, 1};
    QTest::newRow("by number") << 1
                               << QStringList{QStringLiteral("张三"), QStringLiteral("王五"),
                                              QStringLiteral("王五"), QStringLiteral("李四")}
                               << QList<int>{1, 2, 5, 9};
}

// Students are added out of order, so the tree's order comes from the sort mode alone. The current
// student must be the one selected on open. OK must then take the third node, a 王五, by that node's
// own number, and a double-click in a second picker must take the fourth node.
void TestManagement::studentPickerOrder()
{
    QFETCH(int, sortMode);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, ids);
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    store.addStudent(1, 5, QStringLiteral("王五"));
    store.addStudent(1, 1, QStringLiteral("张三"));
    store.addStudent(1, 9, QStringLiteral("李四"));
    store.addStudent(1, 2, QStringLiteral("王五"));
    store.addStudent(2, 3, QStringLiteral("别班"));
    options.DefaultStudentSortMode = quint8(sortMode);
    selectStudent(*selection, 1, 9, QStringLiteral("李四"), QStringLiteral("甲班"));
    ScriptedMessageBox box;
    TForm_xz_student form{store.data(), TMyTheme(), options, selection->current()};
    showAndActivate(&form);
    QCOMPARE(form.windowTitle(), QStringLiteral("请选择一名学生"));
    auto *tree = child<QTreeWidget>(&form, "TreeView1");
    QCOMPARE(labels(tree), names);
    // The current student (李四, number 9) is the one selected, wherever the order puts him.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(int(ids.indexOf(9))));

    // The third node is a 王五: the one with that node's number is taken.
    tree->setCurrentItem(tree->topLevelItem(2));
    child<QPushButton>(&form, "btnOK")->click();
    QVERIFY(form.Chosen());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Chosen()->StudentId, ids.at(2));
    QCOMPARE(form.Chosen()->StudentName, names.at(2));
    QCOMPARE(form.Chosen()->ClassId, 1);
    QCOMPARE(box.count(), 0);

    // A double-click takes the node too.
    TForm_xz_student again{store.data(), TMyTheme(), options, selection->current()};
    showAndActivate(&again);
    auto *tree2 = child<QTreeWidget>(&again, "TreeView1");
    const QPoint at = tree2->visualItemRect(tree2->topLevelItem(3)).center();
    QTest::mouseClick(tree2->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree2->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(again.Chosen());
    QCOMPARE(again.Chosen()->StudentId, ids.at(3));
}

// A class with no students gives an empty tree and a disabled OK, and unlike the class picker it
// shows no box. Clicking the disabled OK does nothing. On class 2, which does have a student,
// Cancel still leaves Chosen empty and the selection without a student.
void TestManagement::studentPickerEmptyClassAndCancel()
{
    Store store;
    store.addClass(1, QStringLiteral("甲班"), 2015, 1, QStringLiteral("赵"));
    store.addClass(2, QStringLiteral("乙班"), 2015, 1, QStringLiteral("钱"));
    store.addStudent(2, 1, QStringLiteral("张三"));
    selectStudent(*selection, 1, -1, QString(), QStringLiteral("甲班"));
    ScriptedMessageBox box;
    {
        TForm_xz_student form{store.data(), TMyTheme(), options, selection->current()};
        form.show();
        QCOMPARE(child<QTreeWidget>(&form, "TreeView1")->topLevelItemCount(), 0);
        QVERIFY(!child<QPushButton>(&form, "btnOK")->isEnabled());
        QCOMPARE(box.count(), 0);
        child<QPushButton>(&form, "btnOK")->click(); // disabled: nothing happens
        QVERIFY(!form.Chosen());
    }
    selectStudent(*selection, 2, -1, QString(), QStringLiteral("乙班"));
    TForm_xz_student form{store.data(), TMyTheme(), options, selection->current()};
    form.show();
    child<QPushButton>(&form, "btnCancel")->click();
    QVERIFY(!form.Chosen());
    QVERIFY(!form.isVisible());
    QCOMPARE(selection->current().StudentId, -1);
}

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestManagement)
#include "tst_management.moc"
