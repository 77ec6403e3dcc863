// Not a test: a class of thirty Chinese names with comments built from the active library,
// three pairs of them made of the same sentences, for looking at the overview and the sentence
// counts under Xvfb. Run with --home DIR holding the program's data files; --show overview
// opens the overview with a similar pair selected, --show trees leaves the main window.
#include "appdir.h"
#include "application.h"
#include "classoverviewdialog.h"
#include "classpicker.h"
#include "contextfixture.h"
#include "controls.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "filledstore.h"
#include "mainform.h"
#include "messagebox.h"
#include "selection.h"
#include "settings.h"

#include <QAction>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;

namespace {

// The sentences of the library by category, as the trees hold them.
QList<QStringList> Sentences(Tdm &data)
{
    QList<QStringList> byCategory(9);
    Query query(&data.ADOConn);
    query.setSql(QStringLiteral("select * from remark_library order by fl,lx,remark"));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const int fl = query.fieldByName(QStringLiteral("fl")).asInteger() & 127;
        if (fl <= 8)
            byCategory[fl].append(query.fieldByName(QStringLiteral("remark")).asString());
    }
    return byCategory;
}

void FillClass(Tdm &data)
{
    const QStringList &names = test::SessionNames();
    const QList<QStringList> sentences = Sentences(data);
    QRandomGenerator random(2025);
    test::AddClass(data.Conn, 1, QStringLiteral("四(2)班"), 2025, 1, QStringLiteral("林老师"));
    test::AddClass(data.Conn, 2, QStringLiteral("三(2)班"), 2024, 2, QStringLiteral("林老师"));
    QStringList previous;
    for (int i = 0; i < names.size(); ++i) {
        if (i % 7 == 6) {
            test::AddStudent(data.Conn, 1, i + 1, names.at(i)); // still to write
            continue;
        }
        QStringList picks;
        // Students 2, 9 and 16 get the sentences of the student before them, in another order.
        if (i % 7 == 1 && !previous.isEmpty()) {
            picks = previous;
            std::swap(picks[1], picks[2]);
        } else {
            for (int category : {0, 1, 2, 3, 5, 8}) {
                const QStringList &list = sentences.at(category);
                if (!list.isEmpty())
                    picks.append(list.at(random.bounded(list.size())));
            }
        }
        previous = picks;
        const QString text = names.at(i) + QStringLiteral("同学：\r\n") + picks.join(QString());
        test::AddStudent(data.Conn, 1, i + 1, names.at(i), text);
        // Students 4 and 12 still carry last term's comment, as an upgrade's copy leaves it.
        if (i == 3 || i == 11)
            test::AddStudent(data.Conn, 2, i + 1, names.at(i), text);
    }
}

} // namespace

int main(int argc, char **argv)
{
    InitAppDirs(argc, argv);
    Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--show"));
    const QString show =
        at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QStringLiteral("trees");

    MessageBox::setBackend([](const MessageBox::Request &r) { return r.defaultButton; });
    SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
    AppContext context = test::FreshContext();
    LoadSettings(context.options, context.theme);
    context.options.examplemode = 0;
    context.data->DataModuleCreate(AppDir(), context.options.PykType,
                                   context.options.DatabasePassword);
    if (test::HasNoClass(context.data->Conn))
        FillClass(*context.data);

    Tmainform window(context);
    window.resize(1366, 800);
    window.show();
    context.general.StartupComplete = true;
    QTest::qWait(300);
    DialogService::setExecHandler([](QDialog *d) {
        if (auto *picker = qobject_cast<TForm_xz_xzdqbj *>(d)) {
            const auto nodes = child<QTreeWidget>(picker, "tvClass")
                                   ->findItems(QStringLiteral("2025年度 上学期 四(2)班"),
                                               Qt::MatchExactly | Qt::MatchRecursive);
            if (!nodes.isEmpty())
                child<QTreeWidget>(picker, "tvClass")->setCurrentItem(nodes.first());
            child<QPushButton>(picker, "btnOK")->click();
            return int(QDialog::Accepted);
        }
        if (auto *overview = qobject_cast<TClassOverviewDialog *>(d)) {
            overview->show();
            overview->lvOverview->selectRow(1);
            QTest::qWait(600000);
            return 0;
        }
        return d->exec();
    });
    child<QAction>(&window, "m_select_class")->trigger();
    child<QTabWidget>(&window, "pcWord")
        ->setCurrentWidget(child<QTreeWidget>(&window, "tvGeneral"));
    if (show == QStringLiteral("overview"))
        QTimer::singleShot(300, &window,
                           [&window] { child<QAction>(&window, "m_select_overview")->trigger(); });
    return app.exec();
}
