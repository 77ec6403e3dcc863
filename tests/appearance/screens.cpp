// Not a test: shows the options dialog, the About box or the main window after a colour change,
// for screenshots under Xvfb:
//   appearance_screens options PAGE | about | colours
#include "aboutform.h"
#include "application.h"
#include "mainform.h"
#include "mytheme.h"
#include "optionsform.h"
#include "qtmessagebox.h"
#include "settings.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace tav;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    InstallQtMessageBox();
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    GeneralVar.ProductCaption = QStringLiteral("Tavorin 7.0");
    MyTheme.InterfaceColor = 0xFFF5F5;
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray("options");

    if (what == "options") {
        auto *dialog = new TfrmOptions();
        dialog->PageControl1->setCurrentIndex(argc > 2 ? QByteArray(argv[2]).toInt() : 0);
        dialog->show();
        return app.exec();
    }
    if (what == "about") {
        auto *about = new TForm_about();
        about->show();
        return app.exec();
    }
    // A teacher's colours: a pale yellow comment, pale green examples and sentences, a blue
    // interface.
    MyTheme.InterfaceColor = 0xF0D8C0;
    MyTheme.DefDocColor = 0xE0FFFF;
    MyTheme.ExampleColor = 0xE8F8E8;
    MyTheme.WordColor = 0xE8F8E8;
    UserOptions.pyfont.name = QStringLiteral("WenQuanYi Micro Hei");
    UserOptions.pyfont.size = 11;
    UserOptions.pyfont.color = 0x000000;
    UserOptions.examplefont = UserOptions.pyfont;
    UserOptions.wordfont = UserOptions.pyfont;
    UserOptions.examplemode = 0;
    auto *window = new Tmainform();
    window->RTFPY->setPlainText(QStringLiteral("你是一个聪明、活泼的孩子，上课能认真听讲。"));
    window->tvGeneral->addTopLevelItem(
        new QTreeWidgetItem(QStringList(QStringLiteral("该生尊敬老师，团结同学。"))));
    window->show();
    return app.exec();
}
