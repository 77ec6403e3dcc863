// Not a test: a class of thirty with comments of every length, for looking at the slip and
// booklet dialog under Xvfb (no arguments) or at its PDFs (--pdf DIR writes the slips, the
// booklet pages and the booklet's test page there). Run with --home DIR.
#include "appdir.h"
#include "application.h"
#include "classcommentdocument.h"
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "filledstore.h"
#include "mainform.h"
#include "messagebox.h"
#include "settings.h"
#include "slipprintdialog.h"
#include "slipsheet.h"

#include <QAction>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;

namespace {

// FillClass builds each comment by cycling through these six sentences.
const QStringList kSentences = {
    QStringLiteral("你是一个懂事的孩子，上课认真听讲，积极举手发言。"),
    QStringLiteral("作业书写工整，每次都能按时完成。"),
    QStringLiteral("你热爱集体，乐于帮助同学，班里的事情总是抢着做。"),
    QStringLiteral("课外阅读面广，作文常常被当作范文在班上朗读。"),
    QStringLiteral("希望你在新的学期里更加大胆，遇到难题多问几个为什么。"),
    QStringLiteral("体育课上你的身影最活跃，运动会上为班级争得了荣誉。"),
};

// Adds class 1 with twenty students, numbered 1 to 20 in the order of the first twenty session
// names.
void FillClass(Tdm &data)
{
    test::AddClass(data.Conn, 1, QStringLiteral("四(2)班"), 2025, 1, QStringLiteral("林老师"));
    const QStringList names = test::SessionNames().mid(0, 20);
    for (int i = 0; i < names.size(); ++i) {
        // The seventh student gets no comment text, so the class always has one comment still to
        // write.
        if (i == 6) {
            test::AddStudent(data.Conn, 1, i + 1, names.at(i)); // still to write
            continue;
        }
        // From two sentences to a long comment that needs a smaller font.
        QString text = names.at(i).mid(1) + QStringLiteral("同学：\r\n");
        // Student 2 gets 26 sentences. Every other student gets 2 plus (i*3) mod 11 sentences, so
        // i=0 gets 2, i=3 gets 11 and i=4 gets 3, giving lengths from 2 to 12 sentences.
        for (int s = 0; s < (i == 2 ? 26 : 2 + (i * 3) % 11); ++s)
            text += kSentences.at((i + s) % kSentences.size());
        test::AddStudent(data.Conn, 1, i + 1, names.at(i), text);
    }
}

} // namespace

int main(int argc, char **argv)
{
    InitAppDirs(argc, argv);
    Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--pdf"));
    // The directory stays empty when --pdf is absent or is the last argument, and that selects the
    // interactive dialog path.
    const QString pdfDir = at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();

    // Every message box returns its default button at once, so no box blocks the session.
    MessageBox::setBackend([](const MessageBox::Request &r) { return r.defaultButton; });
    SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
    AppContext context = test::FreshContext();
    LoadSettings(context.options, context.theme);
    context.data->DataModuleCreate(AppDir(), context.options.PykType,
                                   context.options.DatabasePassword);
    // The class is filled only when HasNoClass returns true.
    if (test::HasNoClass(context.data->Conn))
        FillClass(*context.data);

    if (!pdfDir.isEmpty()) {
        Query query(&context.data->Conn);
        // Class 1 is the one FillClass created.
        const auto students = ClassCommentDocument::LoadStudents(query, 1, 0);
        SlipJob job;
        job.className = QStringLiteral("四(2)班");
        job.teacher = QStringLiteral("林老师");
        job.date = QDate(2026, 1, 16);
        job.commentFont = context.options.pyfont.toQFont();
        job.slipPage = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        job.pageNumberPattern = QStringLiteral("第 %1 页 共 %2 页");
        SlipTemplate booklet = BuiltInBooklet();
        // Every booklet field is switched on, so the booklet PDF shows all of them.
        for (auto &field : booklet.fields)
            field.shown = true;
        const SlipTemplate slips = BuiltInSlips();
        // Both templates use the same job and students. The file name is chosen by comparing the
        // template pointer with &slips.
        for (const SlipTemplate *t :
             std::initializer_list<const SlipTemplate *>{&slips, &booklet}) {
            SlipSheet sheet(*t, job);
            sheet.setStudents(students);
            sheet.writePdf(pdfDir + (t == &slips ? QStringLiteral("/slips.pdf")
                                                 : QStringLiteral("/booklet.pdf")),
                           t->name);
        }
        // This sheet is given no students. The writer takes the sheet's LayoutDpi and page layout,
        // so the test page is painted in the sheet's own units from the top-left corner.
        SlipSheet sheet(booklet, job);
        QPdfWriter pdf(pdfDir + QStringLiteral("/testpage.pdf"));
        pdf.setResolution(SlipSheet::LayoutDpi);
        pdf.setPageLayout(sheet.pageLayout());
        sheet.paintTestPage(pdf, QPointF(0, 0));
        return 0;
    }

    Tmainform window(context);
    window.resize(1366, 800);
    window.show();
    context.general.StartupComplete = true;
    // The wait lets the shown window process its events before the actions below run.
    QTest::qWait(300);
    // The class picker is answered without showing it. The handler selects the first top-level
    // item, or that item's first child when it has one, then clicks OK. Any other dialog,
    // including the slip dialog, runs normally for inspection.
    DialogService::setExecHandler([](QDialog *d) {
        if (auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d)) {
            picker->tvClass->setCurrentItem(picker->tvClass->topLevelItem(0));
            if (picker->tvClass->topLevelItem(0)->childCount() > 0)
                picker->tvClass->setCurrentItem(picker->tvClass->topLevelItem(0)->child(0));
            picker->btnOK->click();
            return int(QDialog::Accepted);
        }
        return d->exec();
    });
    // The class is selected first through the handler above. Only after a further 300 ms is the
    // slips action triggered.
    child<QAction>(&window, "m_select_class")->trigger();
    QTimer::singleShot(300, &window,
                       [&window] { child<QAction>(&window, "m_file_slips")->trigger(); });
    return app.exec();
}
