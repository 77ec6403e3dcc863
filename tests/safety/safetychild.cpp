// A process for the tests to kill: "lock DIR" holds the data directory; "type DIR TEXT" opens
// the window on the store in DIR, makes class 1 student 1 current, types TEXT and reports once
// its draft is written. Either way it then waits to be killed.
#include "appdir.h"
#include "contextfixture.h"
#include "controls.h"
#include "datamodule.h"
#include "instancelock.h"
#include "mainform.h"
#include "messagebox.h"
#include "recoverywriter.h"
#include "settings.h"
#include "storefixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QThread>
#include <cstdio>

using namespace tav;
using tav::test::child;

namespace {

void report(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void waitToBeKilled()
{
    for (;;)
        QThread::sleep(1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("lock")) {
        InstanceLock lock(args.at(2));
        report(lock.tryLock() == InstanceLock::State::Held ? "held" : "refused");
        waitToBeKilled();
    }
    if (args.size() < 4 || args.at(1) != QLatin1String("type"))
        return 2;

    SetAppDir(args.at(2));
    SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
    MessageBox::setBackend([](const MessageBox::Request &r) { return r.defaultButton; });
    AppContext context = test::FreshContext();
    context.data->DataModuleCreate(args.at(2), 1, test::StoreFixture::key());
    Tmainform window(context);
    window.show();
    TStudentInfo selection;
    selection.ClassId = 1;
    selection.ClassName = QStringLiteral("一班");
    selection.ClassYear = 2024;
    selection.Term = 1;
    selection.StudentId = 1;
    selection.StudentName = QStringLiteral("张三");
    window.SetSelection(selection);
    window.ShowCurrentStudent();
    window.SetSelection(selection);
    QObject::connect(window.RecoveryKeeper(), &RecoveryWriter::written, [] { report("drafted"); });
    child<TRichEdit>(&window, "RTFPY")->setFocus();
    child<TRichEdit>(&window, "RTFPY")->moveCursor(QTextCursor::End);
    for (const QChar ch : args.at(3)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(child<TRichEdit>(&window, "RTFPY"), &press);
    }
    return app.exec();
}
