// The class and student windows on a class of sixty with a page of comment each: upgrading it
// with its comments, and opening the student information window on it.
#include "classtree.h"
#include "dialogstore.h"
#include "messagebox.h"
#include "richedit.h"
#include "rtfwriter.h"
#include "selection.h"
#include "studentinfodialog.h"
#include "upgradewizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tav;

namespace {

// About one printed page of comment text, as RTF.
QByteArray PageOfComment(int student)
{
    const QString sentence =
        QStringLiteral("该生学习态度端正，上课认真听讲，积极思考，作业书写工整，能按时完成。");
    QString text = QStringLiteral("第%1号同学：").arg(student);
    while (text.size() < 900) {
        text += sentence;
    }
    QTextDocument doc;
    doc.setPlainText(text);
    return WriteRtf(&doc);
}

std::unique_ptr<test::DialogStore> ClassOfSixty()
{
    auto store = std::make_unique<test::DialogStore>();
    store->addClass(1, QStringLiteral("三(2)班"), 2005, 2, QStringLiteral("王老师"));
    for (int id = 1; id <= 60; ++id) {
        store->addStudent(1, id, QStringLiteral("学生%1").arg(id));
        store->addRemark(1, id, PageOfComment(id));
    }
    return store;
}

// From the confirmation of "升级啦！" to the commit, comments copied.
void UpgradeClassOfSixty(benchmark::State &state)
{
    auto store = ClassOfSixty();
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TPagesDlg wizard{store->data(), TMyTheme()};
        wizard.show();
        // The classes made by earlier rounds are newer and come first.
        for (int i = 0; i < wizard.tvClass->topLevelItemCount(); ++i) {
            if (GetNodeClassId(wizard.tvClass->topLevelItem(i)) == 1) {
                wizard.tvClass->setCurrentItem(wizard.tvClass->topLevelItem(i));
            }
        }
        wizard.BitBtn_next->click();
        wizard.edit_year_new->setValue(2006);
        wizard.ComboBox_term_new->setCurrentIndex(0);
        wizard.BitBtn_next->click();
        wizard.CheckBox_copypy->setChecked(true);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        wizard.BitBtn_upgrade->click();
        state.PauseTiming();
        if (wizard.NewClassId() == 0) {
            state.SkipWithError("the upgrade failed");
            break;
        }
        ++made;
        state.ResumeTiming();
    }
    const int remarks = store->count(QStringLiteral("select * from remark"));
    if (remarks != 60 * (made + 1)) {
        state.SkipWithError("comments were lost or doubled");
    }
}
BENCHMARK(UpgradeClassOfSixty)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From the command to the window shown with its first student loaded.
void OpenStudentInformation(benchmark::State &state)
{
    auto store = ClassOfSixty();
    const Tuseroptions options;
    TStudentInfo info;
    info.ClassId = 1;
    info.ClassName = QStringLiteral("三(2)班");
    info.ClassYear = 2005;
    info.Term = 2;
    Selection selection;
    selection.set(info);
    for (auto _ : state) {
        auto form =
            std::make_unique<TForm_bjgl_xsgl>(store->data(), TMyTheme(), options, selection);
        form->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (form->RTFPY->toPlainText().isEmpty() || form->edtName->text().isEmpty()) {
            state.SkipWithError("the first student was not loaded");
            break;
        }
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenStudentInformation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
