// Renders each management dialog on a small store into <dir>/<name>.png, for looking at the
// layout and the Chinese text under a real X server.
#include "addclassdialog.h"
#include "addstudentdialog.h"
#include "classlistimportdialog.h"
#include "classmaintenancedialog.h"
#include "classpicker.h"
#include "commentimportdialog.h"
#include "dialogstore.h"
#include "mytheme.h"
#include "rtfwriter.h"
#include "scriptedmessagebox.h"
#include "selection.h"
#include "studentinfodialog.h"
#include "studentpicker.h"
#include "upgradewizard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <cstdio>

using namespace tav;

namespace {
// Shows the form, makes it the active window and waits 200 ms so it can lay out and paint. It then
// grabs the widget into <dir>/<name>.png and prints "written" or "FAILED" with the name. It
// returns whether the save worked, so main can fold every result into its exit code.
bool save(QWidget *form, const QString &dir, const QString &name)
{
    form->show();
    QApplication::setActiveWindow(form);
    QTest::qWait(200);
    const bool ok = form->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    std::printf("%s %s\n", qPrintable(name), ok ? "written" : "FAILED");
    return ok;
}
} // namespace

// The first argument, if given, is the output directory, read in the local 8-bit encoding;
// otherwise the current directory is used. The process exits with 1 if any image failed to save.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The toolbar icons live with the main window.
    Q_INIT_RESOURCE(editor);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Scripted message boxes answer instead of waiting, so no dialog that raises a box stops the
    // run.
    test::ScriptedMessageBox box;
    test::DialogStore store;
    TMyTheme theme;
    const Tuseroptions options;
    theme.InterfaceColor = 0xFFF5F5;
    // Three classes, the third with a long name so long labels show in the trees and combos. Class
    // 1 gets five students, numbered 1 to 5 in the order of the list.
    store.addClass(1, QStringLiteral("初一(2)班"), 2015, 1, QStringLiteral("王丽华"));
    store.addClass(2, QStringLiteral("三年级(4)班"), 2014, 2, QStringLiteral("李建国"));
    store.addClass(3, QStringLiteral("高二(11)班 理科实验班"), 2016, 1, QStringLiteral("赵敏"));
    const QStringList names{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                            QStringLiteral("欧阳晓燕"), QStringLiteral("司马相如")};
    for (int i = 0; i < names.size(); ++i) {
        store.addStudent(1, i + 1, names.at(i));
    }
    {
        // Gives student 1 of class 1 a stored comment whose first sentence is bold, written as
        // RTF.
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("张三同学："));
        cursor.insertBlock();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("你是一个懂事的孩子，"), bold);
        // A default QTextCharFormat ends the bold run, so only the first sentence is bold.
        cursor.insertText(QStringLiteral("上课认真听讲，作业书写工整。希望你在新学期里更加大胆地"
                                         "发言，与同学们一起进步。"),
                          QTextCharFormat());
        store.addRemark(1, 1, WriteRtf(&doc));
    }
    // Class 1 with 张三 current. The pickers take this record directly, and the dialogs that take a
    // Selection get it through selection.
    TStudentInfo info;
    info.ClassId = 1;
    info.ClassName = QStringLiteral("初一(2)班");
    info.ClassYear = 2015;
    info.Term = 1;
    info.StudentId = 1;
    info.StudentName = QStringLiteral("张三");
    Selection selection;
    selection.set(info);

    bool ok = true;
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built and
        // shown.
        TForm_bjgl_tjbj form{store.data(), theme};
        form.findChild<QLineEdit *>(QStringLiteral("edtClassName"))
            ->setText(QStringLiteral("初一(3)班"));
        form.findChild<QLineEdit *>(QStringLiteral("edtTeacher"))
            ->setText(QStringLiteral("陈老师"));
        ok &= save(&form, dir, QStringLiteral("bjgl_tjbj"));
    }
    {
        TForm_bjgl_delete_edit form{store.data(), theme, selection};
        ok &= save(&form, dir, QStringLiteral("bjgl_delete_edit"));
    }
    {
        TForm_bjgl_addstudent form{store.data(), theme, options, selection};
        form.findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("诸葛亮"));
        ok &= save(&form, dir, QStringLiteral("bjgl_addstudent"));
    }
    {
        TForm_xz_xzdqbj form{store.data(), theme, info};
        ok &= save(&form, dir, QStringLiteral("xz_xzdqbj"));
    }
    {
        TForm_xz_student form{store.data(), theme, options, info};
        ok &= save(&form, dir, QStringLiteral("xz_student"));
    }
    {
        TForm_bjgl_xsgl form{store.data(), theme, options, selection};
        // Shown first so the tree is filled; first() needs 张三 to be found among the nodes.
        form.show();
        auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("tvStudent"));
        tree->setCurrentItem(tree->findItems(QStringLiteral("张三"), Qt::MatchExactly).first());
        ok &= save(&form, dir, QStringLiteral("bjgl_xsgl"));
    }
    {
        // Captures the wizard's first page, then page 2 after Next with a new year and class name,
        // and page 3 after another Next. Back, year 2016 and Next again give the page saved as
        // upgrade_refused.
        TPagesDlg wizard{store.data(), theme};
        ok &= save(&wizard, dir, QStringLiteral("upgrade_page1"));
        wizard.findChild<QPushButton *>(QStringLiteral("BitBtn_next"))->click();
        wizard.findChild<QSpinBox *>(QStringLiteral("edit_year_new"))->setValue(2017);
        wizard.findChild<QLineEdit *>(QStringLiteral("Edit_classname_new"))
            ->setText(QStringLiteral("高三(11)班 理科实验班"));
        ok &= save(&wizard, dir, QStringLiteral("upgrade_page2"));
        wizard.findChild<QPushButton *>(QStringLiteral("BitBtn_next"))->click();
        ok &= save(&wizard, dir, QStringLiteral("upgrade_page3"));
        wizard.findChild<QPushButton *>(QStringLiteral("BitBtn_back"))->click();
        wizard.findChild<QSpinBox *>(QStringLiteral("edit_year_new"))->setValue(2016);
        wizard.findChild<QPushButton *>(QStringLiteral("BitBtn_next"))->click();
        ok &= save(&wizard, dir, QStringLiteral("upgrade_refused"));
    }
    {
        // Class 1 already has 张三 and 李四's numbers: some rows of the list are skipped.
        TClassListImportDialog form(
            theme, ReadTableFile(QStringLiteral(TABLE_FIXTURES "/classlist.xlsx")),
            QStringLiteral("/home/teacher/文档/三年级（2）班名单.xlsx"), store.query(), 1);
        ok &= save(&form, dir, QStringLiteral("import_classlist"));
    }
    {
        // Tab-separated text with a header row and four students. Number 9, 赵六, is not among class
        // 1's numbers 1 to 5.
        TableSheet sheet = ParseTableText(QStringLiteral(
            "学号\t姓名\t期末评语\n1\t张三\t张三：\n2\t李四\t该生上课认真听讲，作业书写工整。\n"
            "3\t王五\t热爱劳动，乐于助人。\n9\t赵六\t积极参加课外活动。\n"));
        TCommentImportDialog form(theme, {sheet}, QStringLiteral("剪贴板"), store.query(),
                                  store.data().Backups, 1, false, QFont());
        ok &= save(&form, dir, QStringLiteral("import_comments"));
    }
    // A non-zero exit means at least one image was not written.
    return ok ? 0 : 1;
}
