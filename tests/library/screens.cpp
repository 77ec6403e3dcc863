// Shows both maintenance windows on a small library and writes <dir>/<name>.png, for looking
// at the layout and the Chinese text under a real X server.
#include "controls.h"
#include "examplemaintenanceform.h"
#include "mytheme.h"
#include "scriptedmessagebox.h"
#include "sentencemaintenanceform.h"
#include "windowstore.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

using namespace tav;
using tav::test::child;

namespace {
// Shows and activates the window and waits 300 ms for layout and painting. It then grabs the
// window to <dir>/<name>.png and prints whether the write worked.
bool save(QWidget *form, const QString &dir, const QString &name)
{
    form->show();
    QApplication::setActiveWindow(form);
    QTest::qWait(300);
    const bool ok = form->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    std::printf("%s %s\n", qPrintable(name), ok ? "written" : "FAILED");
    return ok;
}

// Five general sentences appended with 0, i % 3 and i + 1, giving 0,1,2,0,1 and 1 to 5, plus one
// example for each of the levels 0, 1 and 2.
LibraryContent Sample()
{
    const QStringList general{
        QStringLiteral("你是一个聪明、活泼、热情的孩子，老师和同学都很喜欢你。"),
        QStringLiteral("你尊敬老师，团结同学，积极参加集体活动。"),
        QStringLiteral("你平时话语不多，但做事踏实认真。"),
        QStringLiteral("你有时上课不够专心，作业也常常马虎。"),
        QStringLiteral("你待人有礼貌，能主动帮助有困难的同学。")};
    LibraryContent lib;
    for (int i = 0; i < general.size(); ++i)
        lib.sentences.append({0, i % 3, i + 1, general.at(i)});
    lib.examples = {
        {1, 0,
         QStringLiteral("你是一个品学兼优的好学生，上课专心听讲，积极发言，作业认真。\r\n"
                        "希望你继续努力，更上一层楼！"),
         QDateTime(QDate(2024, 1, 10), QTime(9, 15, 0))},
        {2, 1, QStringLiteral("你学习比较认真，成绩稳定，如果能多问多想，一定会有更大的进步。"),
         QDateTime(QDate(2024, 1, 11), QTime(14, 2, 33))},
        {3, 2, QStringLiteral("你本学期有了一些进步，但上课还需更专心，作业要按时完成。"),
         QDateTime(QDate(2023, 12, 28), QTime(16, 40, 5))}};
    return lib;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Images go to the first argument's directory, else to the current directory.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    test::ScriptedMessageBox box;
    test::Store store(Sample());
    TMyTheme theme;
    const Tuseroptions options;
    theme.InterfaceColor = 0xFFF5F5;

    bool ok = true;
    {
        SentenceWindowMemory memory;
        TForm_xtwh_pykwh form(store.data(), memory, theme, options);
        form.show();
        // Selects the third top-level entry of tvPY so the picture shows a selection.
        child<QTreeWidget>(&form, "tvPY")
            ->setCurrentItem(child<QTreeWidget>(&form, "tvPY")->topLevelItem(2));
        ok &= save(&form, dir, QStringLiteral("sentence-window"));
    }
    {
        // Each window lives in its own block, so the first is destroyed before the second is
        // shown.
        TForm_xtwh_pylszwh form(store.data(), theme, options);
        ok &= save(&form, dir, QStringLiteral("example-window"));
    }
    // Exits with 1 if any image could not be written.
    return ok ? 0 : 1;
}
