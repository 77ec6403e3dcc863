// Not a test: shows the options dialog, the About box, the main window after a colour change or
// one of Qt's standard dialogs as the program opens them, for screenshots under Xvfb:
//   appearance_screens options PAGE | about | colours | dialog
//   open|save|print|pagesetup|colour|font
#include "aboutform.h"
#include "application.h"
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "mainform.h"
#include "mytheme.h"
#include "optionsform.h"
#include "pagelayout.h"
#include "qtmessagebox.h"
#include "qttranslations.h"
#include "settings.h"

#include <QDir>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace tav;
using tav::test::child;

// Chooses one view from the first argument, "options" when none is given, comparing raw bytes so
// the words are case-sensitive. Each view starts from test::FreshContext() with a temporary config
// home. The options, About and colours views run the event loop until the window is closed, while
// a standard dialog returns 0 as soon as its one modal call comes back. Widgets are made with new
// and no parent and stay until the process ends.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    InstallQtMessageBox();
    QTemporaryDir home;
    // Settings found through XDG_CONFIG_HOME land in the temporary directory, which QTemporaryDir
    // deletes when main returns.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    AppContext context = test::FreshContext();
    context.theme.InterfaceColor = 0xFFF5F5;
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray("options");

    if (what == "options") {
        auto *dialog = new TfrmOptions(context.options, context.printer, context.theme);
        child<QTabWidget>(dialog, "PageControl1")
            ->setCurrentIndex(argc > 2 ? QByteArray(argv[2]).toInt() : 0);
        dialog->show();
        return app.exec();
    }
    if (what == "dialog") {
        // The program's start loads Qt's translations; the dialog service opens the dialogs.
        InstallQtTranslations();
        const QByteArray kind = argc > 2 ? QByteArray(argv[2]) : QByteArray("open");
        QPrinter printer(QPrinter::HighResolution);
        if (kind == "open")
            DialogService::getOpenFileName(nullptr, QStringLiteral("导入例句"), QDir::homePath(),
                                           QStringLiteral("文本文件 (*.txt)"));
        else if (kind == "save")
            DialogService::getSaveFileName(nullptr, QStringLiteral("全班评语导出为PDF"),
                                           QDir::homePath() +
                                               QStringLiteral("/三年二班 全班评语.pdf"),
                                           QStringLiteral("PDF 文件 (*.pdf)"));
        else if (kind == "print")
            DialogService::print(&printer, nullptr);
        else if (kind == "pagesetup") {
            printer.setOutputFormat(QPrinter::PdfFormat);
            // The layout comes from a default TPrinterSettings through PageLayoutFor, so page
            // setup opens on the program's own defaults.
            printer.setPageLayout(PageLayoutFor(TPrinterSettings()));
            DialogService::pageSetup(&printer, nullptr);
        } else if (kind == "font") {
            QFont font = context.options.pyfont.toQFont();
            DialogService::getFont(&font, nullptr);
        } else
            DialogService::getColor(QColor(Qt::white), nullptr);
        return 0;
    }
    if (what == "about") {
        auto *about = new TForm_about(context.theme);
        about->show();
        return app.exec();
    }
    // A teacher's colours: a pale yellow comment, pale green examples and sentences, a blue
    // interface.
    context.theme.InterfaceColor = 0xF0D8C0;
    context.theme.DefDocColor = 0xE0FFFF;
    context.theme.ExampleColor = 0xE8F8E8;
    context.theme.WordColor = 0xE8F8E8;
    context.options.pyfont.name = QStringLiteral("WenQuanYi Micro Hei");
    context.options.pyfont.size = 11;
    context.options.pyfont.color = 0x000000;
    // The example and word panes copy the whole font setting, name, size and colour, so all three
    // panes show the same face.
    context.options.examplefont = context.options.pyfont;
    context.options.wordfont = context.options.pyfont;
    context.options.examplemode = 0;
    auto *window = new Tmainform(context);
    // Sample text in the editor and one top-level item in tvGeneral put content on the recoloured
    // panes.
    child<TRichEdit>(window, "RTFPY")
        ->setPlainText(QStringLiteral("你是一个聪明、活泼的孩子，上课能认真听讲。"));
    child<QTreeWidget>(window, "tvGeneral")
        ->addTopLevelItem(
            new QTreeWidgetItem(QStringList(QStringLiteral("该生尊敬老师，团结同学。"))));
    window->show();
    return app.exec();
}
