// Shows the main window as a teacher sees it, for screenshots under Xvfb:
//   tavorin_mainform_preview THEME MODE(0 sentences, 1 examples)
#include "application.h"
#include "changepasswordform.h"
#include "contextfixture.h"
#include "controls.h"
#include "logonform.h"
#include "mainform.h"
#include "mytheme.h"
#include "qtmessagebox.h"
#include "settings.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    InstallQtMessageBox();
    // The temporary directory becomes XDG_CONFIG_HOME before the context is created. Settings the
    // preview writes therefore go to a directory deleted when home is destroyed after exec
    // returns.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    AppContext context = test::FreshContext();
    // The first argument is the theme name. The "logon" and "password" values below also pass
    // through here as theme names.
    context.theme.ThemeName =
        argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("OfficeXP Style A");
    context.theme.InterfaceColor = 0xFFF5F5;
    // The second argument is the example mode, 1 when absent. Text that is not a number gives 0.
    context.options.examplemode = argc > 2 ? QByteArray(argv[2]).toInt() : 1;
    context.options.pyfont.name = QStringLiteral("WenQuanYi Micro Hei");
    context.options.pyfont.size = 11;
    context.options.pyfont.color = 0x000000;
    context.options.examplefont = context.options.pyfont;
    context.options.wordfont = context.options.pyfont;
    context.options.wordfont.size = 10;

    // These two first arguments show a single dialog instead of the main window.
    if (argc > 1 && QByteArray(argv[1]) == "logon") {
        LogonState state;
        TForm_logon logon(*context.data, state);
        logon.show();
        return app.exec();
    }
    if (argc > 1 && QByteArray(argv[1]) == "password") {
        TForm_changepassword dialog(*context.data, context.theme);
        dialog.show();
        return app.exec();
    }
    auto *window = new Tmainform(context);
    TStudentInfo info;
    info.StudentId = 12;
    info.StudentName = QStringLiteral("张小明");
    info.ClassId = 3;
    info.ClassName = QStringLiteral("三(2)班");
    info.ClassYear = 2024;
    info.Term = 1;
    info.Teacher = QStringLiteral("李老师");
    child<TRichEdit>(window, "RTFPY")
        ->setPlainText(
            QStringLiteral("你是一个聪明、活泼的孩子，上课能认真听讲，积极举手发言。作业书写工整，"
                           "能按时完成。希望你今后在学习上更加踏实，争取更大的进步！"));
    // Two sets of three sentences, one per tone icon 0 to 2.
    const char *samples[][3] = {
        {"该生尊敬师长，团结同学，热爱集体。", "能够遵守学校的各项规章制度。",
         "有时上课注意力不够集中。"},
        {"上课专心听讲，积极思考。", "课堂上能大胆发言，声音响亮。", "上课时偶尔做小动作。"},
    };
    int t = 0;
    for (QTreeWidget *tree : window->findChildren<QTreeWidget *>()) {
        // Trees take the sample sets in turn: the first tree set 0, the second set 1, the third
        // set 0 again.
        const auto &rows = samples[t++ % 2];
        for (int tone = 0; tone < 3; ++tone) {
            auto *item = new QTreeWidgetItem(tree, {QString::fromUtf8(rows[tone])});
            item->setIcon(0, Tmainform::TreeImage(tone));
        }
        // A fourth item in each tree carries icon 3.
        auto *chosen = new QTreeWidgetItem(tree, {QStringLiteral("学习目的明确，成绩优秀。")});
        chosen->setIcon(0, Tmainform::TreeImage(3));
    }
    child<TRichEdit>(window, "RTF0")
        ->setPlainText(QStringLiteral(
            "你是一个品学兼优的好学生。你尊敬老师，团结同学，学习刻苦认真，成绩一直名列前茅。"
            "你还热心为班集体服务，是老师的得力助手。希望你继续努力，更上一层楼！"));
    // Xvfb has no window manager to maximise the window: give it the whole screen.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window->show();
    // The navigation would make the student current after the window is shown.
    window->SetSelection(info);
    // Runs after SetSelection, so the action works on the student set just above.
    child<QAction>(window, "pmInsertStudentName")->trigger();
    // A third argument opens a menu, to look at the themed popups.
    if (argc > 3) {
        const QString which = QString::fromUtf8(argv[3]);
        // The 300 ms delay lets the shown window settle before a menu opens.
        QTimer::singleShot(300, window, [window, which] {
            // "popup" selects the editor's text and opens two menus at once. Any other value is
            // looked up as a menu object name, and an unknown name opens nothing.
            if (which == QLatin1String("popup")) {
                child<TRichEdit>(window, "RTFPY")->selectAll();
                child<QMenu>(window, "PMRicheditPY")
                    ->popup(child<TRichEdit>(window, "RTFPY")->mapToGlobal(QPoint(40, 60)));
                child<QMenu>(window, "pmShortKey")
                    ->popup(child<TRichEdit>(window, "RTFPY")->mapToGlobal(QPoint(200, 60)));
            } else if (QMenu *menu = window->findChild<QMenu *>(which)) {
                menu->popup(window->mapToGlobal(QPoint(80, 22)));
            }
        });
    }
    return app.exec();
}
