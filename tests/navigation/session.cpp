// Not a test: a teacher's session in the real main window, for looking at it under Xvfb.
// With --home DIR holding the program's data files, it adds a class of Chinese names through
// the class and student dialogs when py.dat has none, chooses the class, composes the first
// student's comment from the sentence trees and the stock phrases, saves it, and stays open
// for --seconds N (default 8).
#include "addclassdialog.h"
#include "addstudentdialog.h"
#include "appdir.h"
#include "application.h"
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "messagebox.h"
#include "selection.h"
#include "settings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;

namespace {

// The twenty names the student dialog handler enters one after another, pressing OK after each, so
// they are added in this order; the session afterwards moves to the first student in the window's
// own order, which need not be the first of this list.
const QStringList kNames = {
    QStringLiteral("陈思远"), QStringLiteral("林晓雨"), QStringLiteral("王子涵"),
    QStringLiteral("张欣怡"), QStringLiteral("刘浩然"), QStringLiteral("赵雨桐"),
    QStringLiteral("黄梓轩"), QStringLiteral("周可馨"), QStringLiteral("吴宇航"),
    QStringLiteral("徐佳琪"), QStringLiteral("孙一鸣"), QStringLiteral("马诗涵"),
    QStringLiteral("朱俊杰"), QStringLiteral("胡雅婷"), QStringLiteral("郭子墨"),
    QStringLiteral("何沐阳"), QStringLiteral("高语嫣"), QStringLiteral("罗嘉懿"),
    QStringLiteral("郑博文"), QStringLiteral("梁若曦")};

// Clicks a top-level row of a sentence tree through the viewport, so the window reacts as it would
// to a teacher's click. A row number past the tree's end returns without a click: a pick that asks
// for more rows than the library holds inserts nothing.
void click(QTreeWidget *tree, int row)
{
    QTreeWidgetItem *node = tree->topLevelItem(row);
    if (!node)
        return;
    // visualItemRect is in viewport coordinates and lies outside the viewport for a row scrolled
    // out of view, so the row is brought into view first or the click would land elsewhere.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

} // namespace

int main(int argc, char **argv)
{
    InitAppDirs(argc, argv);
    Application app(argc, argv);
    int seconds = 8;
    const QStringList args = QCoreApplication::arguments();
    // --seconds counts only with a value after it; a value that is not a number becomes 0 through
    // toInt, and the window then closes as soon as the event loop runs.
    const int at = args.indexOf(QStringLiteral("--seconds"));
    if (at >= 0 && at + 1 < args.size())
        seconds = args.at(at + 1).toInt();

    // Messages go to the terminal; every question gets its default answer.
    MessageBox::setBackend([](const MessageBox::Request &r) {
        // Each box is echoed with its caption, and its default button is returned, so no question
        // waits for a person at the Xvfb screen.
        QTextStream(stderr) << r.caption << ": " << r.text << '\n';
        return r.defaultButton;
    });
    // Run from the build's tests directory, the plug-ins and the language file are in the
    // program directory.
    SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
    SetResourceDir(QStringLiteral(TAVORIN_BIN_DIR));
    // The settings are loaded into the fresh context before DataModuleCreate, which takes its
    // library type and password from them, and both come before the window, which is built from
    // the context.
    AppContext context = test::FreshContext();
    LoadSettings(context.options, context.theme);
    context.data->DataModuleCreate(AppDir(), context.options.PykType,
                                   context.options.DatabasePassword);

    // A fixed 1366 by 800 size gives the same layout whatever size the Xvfb screen has.
    Tmainform window(context);
    window.resize(1366, 800);
    window.show();
    // StartupComplete is raised only after show; before it is set, a change of sentence page does
    // not move the focus into the tree. The wait lets pending layout and show events run before
    // the scripted steps.
    context.general.StartupComplete = true;
    QTest::qWait(300);

    // The picker's node text must match exactly: the year with 年度, the term, then the class name,
    // single spaces between. It names the class the add-class handler below creates from 2025, the
    // first term entry and 四(2)班.
    const QString label = QStringLiteral("2025年度 上学期 四(2)班");
    Query query(&context.data->Conn);
    query.setSql(QStringLiteral("select * from class"));
    query.open();
    // A class is added only when the class table is empty; with classes already in py.dat, the
    // picker below looks for the label among them.
    if (query.recordCount() == 0) {
        // The handler stands in for the dialog's exec: it fills the fields, presses OK and returns
        // the dialog's own result, so the action sees acceptance or refusal as the dialog decided
        // it.
        DialogService::setExecHandler([](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_tjbj *>(d);
            child<QLineEdit>(dialog, "edtClassName")->setText(QStringLiteral("四(2)班"));
            child<QSpinBox>(dialog, "edtYear")->setValue(2025);
            child<QComboBox>(dialog, "cbTerm")->setCurrentIndex(0);
            child<QLineEdit>(dialog, "edtTeacher")->setText(QStringLiteral("林老师"));
            child<QPushButton>(dialog, "BitBtn_ok")->click();
            return dialog->result();
        });
        child<QAction>(&window, "m_bjgl_add")->trigger();
    }

    // This handler replaces the add-class one. When no node bears the label, OK is pressed all the
    // same and the picker goes on with whatever node is current.
    DialogService::setExecHandler([label](QDialog *d) {
        auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d);
        const auto nodes =
            child<QTreeWidget>(picker, "tvClass")->findItems(label, Qt::MatchExactly);
        if (!nodes.isEmpty())
            child<QTreeWidget>(picker, "tvClass")->setCurrentItem(nodes.first());
        child<QPushButton>(picker, "btnOK")->click();
        return int(QDialog::Accepted);
    });
    child<QAction>(&window, "m_select_class")->trigger();

    // No student after the class is chosen means the chosen class has none yet.
    if (!IsStudentSelected(context.selection->current())) {
        // All names go in during one run of the dialog, an OK press each; Cancel then closes it
        // and Rejected is returned. m_select_first afterwards makes the first student in the
        // window's order current.
        DialogService::setExecHandler([](QDialog *d) {
            auto *dialog = qobject_cast<TForm_bjgl_addstudent *>(d);
            for (const QString &name : kNames) {
                child<QLineEdit>(dialog, "edtName")->setText(name);
                child<QPushButton>(dialog, "btnOK")->click();
            }
            child<QPushButton>(dialog, "btnCancel")->click();
            return int(QDialog::Rejected);
        });
        child<QAction>(&window, "m_bjgl_addstudent")->trigger();
        child<QAction>(&window, "m_select_first")->trigger();
    }

    // Compose: the name line, then one sentence from several categories.
    if (!child<QTabWidget>(&window, "pcWord")->isVisibleTo(&window))
        child<QAction>(&window, "m_select_mode")->trigger();
    // The name of the current student with 同学： becomes a new first line; the sentences clicked
    // next follow it.
    child<QAction>(&window, "pmInsertStudentName")->trigger();
    // Each pair is a tree and the top-level row to click in it; a row beyond a tree's last node is
    // skipped by click.
    const QList<QPair<QTreeWidget *, int>> picks = {{child<QTreeWidget>(&window, "tvGeneral"), 3},
                                                    {child<QTreeWidget>(&window, "tvClass"), 5},
                                                    {child<QTreeWidget>(&window, "tvHomeWork"), 2},
                                                    {child<QTreeWidget>(&window, "tvFriend"), 4},
                                                    {child<QTreeWidget>(&window, "tvSpecial"), 1},
                                                    {child<QTreeWidget>(&window, "tvProblem"), 6},
                                                    {child<QTreeWidget>(&window, "tvHope"), 2}};
    for (const auto &[tree, row] : picks) {
        // The tree's page is made current first, since a tree on a hidden page has no area on
        // screen to click; the 50 ms wait lets the page lay out.
        child<QTabWidget>(&window, "pcWord")->setCurrentWidget(tree);
        QTest::qWait(50);
        click(tree, row);
    }
    // The save goes through the action as the toolbar does, and its confirmation is printed by the
    // message box handler; the problems page is then left showing.
    child<QAction>(&window, "BitBtn_save")->trigger();
    child<QTabWidget>(&window, "pcWord")
        ->setCurrentWidget(child<QTreeWidget>(&window, "tvProblem"));

    // The single-shot timer ends the event loop after the given seconds; until then the window
    // stays open, and exec's return becomes the exit code.
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
