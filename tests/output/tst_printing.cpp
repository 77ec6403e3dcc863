// Printer setup, page setup and printing through the main window, with a stand-in print
// library that records what it was handed; and the real print library writing a PDF.
#include "appdir.h"
#include "brivel.h"
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "mainform.h"
#include "mytheme.h"
#include "pagelayout.h"
#include "profilefile.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "userstore.h"
#include "windowstore.h"

#include <QAction>
#include <QFile>
#include <QLibrary>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

// UserStoreKey writes under this key, and ReadPrinterSettings(SettingsKey, ...) reads the printer
// settings back. The tests use it to seed settings before the window opens.
const QString kPrinterKey = QStringLiteral("Software\\Tavorin\\Printer");

// One printer whose page the settings push and read.
class OnePrinter : public PrinterPlatform
{
public:
    // Holds the last page that the settings pushed through applyPage, so readPage can report it
    // back.
    TPrinterSettings page;
    int printerCount() const override { return 1; }
    int defaultPrinterIndex() const override { return 0; }
    int currentPrinterIndex() const override { return 0; }
    // Index -1 is accepted along with the single printer's index 0.
    bool selectPrinter(int index) override { return index == 0 || index == -1; }
    bool printerAvailable() const override { return true; }
    void applyPage(const TPrinterSettings &s) override { page = s; }
    void readPage(TPrinterSettings &s) const override
    {
        // Reports landscape (2) only when the applied page was landscape and portrait (1)
        // otherwise. The paper code is echoed back and the margins are left alone.
        s.Orientation = page.Orientation == 2 ? 2 : 1;
        s.PaperSize = page.PaperSize;
    }
};

// A missing file gives empty bytes, so ParseLog finds no fields and `contains("rtf")` is false.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fields of the stand-in library's record, by name.
QHash<QByteArray, QByteArray> ParseLog(const QByteArray &log)
{
    // The record is name=value lines followed by "rtf=" and the raw RTF up to the end. Only the
    // part before "rtf=" is split into lines, because the RTF itself may contain newlines and '='
    // signs.
    QHash<QByteArray, QByteArray> fields;
    const int rtfAt = log.indexOf("rtf=");
    for (const QByteArray &line : log.left(rtfAt).split('\n')) {
        // A line without '=' or with an empty name is skipped. The value keeps any further '='
        // signs.
        const int eq = line.indexOf('=');
        if (eq > 0)
            fields.insert(line.left(eq), line.mid(eq + 1));
    }
    if (rtfAt >= 0)
        fields.insert("rtf", log.mid(rtfAt + 4));
    return fields;
}

QString PdfText(const QString &pdf, const QStringList &extra = {})
{
    QProcess tool;
    // Extra options go before the file name. "-" makes pdftotext write the text to standard
    // output.
    tool.start(QStringLiteral("pdftotext"), extra + QStringList{pdf, QStringLiteral("-")});
    // After 30 seconds the marker text is returned, and the contains checks on it fail with
    // readable output.
    if (!tool.waitForFinished(30000))
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private:
    // Only the message boxes, the window and the context live here. Each test's store and box list
    // are made in init and dropped in cleanup.
    std::unique_ptr<Store> store;
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;
    // The file the library writes its record to; init passes it on through
    // TAVORIN_TEST_BRIVEL_LOG.
    QString logPath;
    // printDialogs counts how often the print dialog was asked for. printDialogAnswer is what that
    // dialog then returns: true accepts it, false cancels.
    int printDialogs = 0;
    bool printDialogAnswer = true;

    // Seeds class 2 with student 5 before showing the window, then selects that student and puts
    // `comment` in the editor.
    void openWindow(bool plain, const QString &comment)
    {
        context.options.PureTextOnly = plain;
        store->addClass(2, QStringLiteral("三年二班"), 2024, 1, QStringLiteral("王老师"));
        store->addStudent(2, 5, QStringLiteral("张三"));
        window = test::ShowMainWindow(context);
        test::SelectStudent(*window, 2, QStringLiteral("三年二班"), 5, QStringLiteral("张三"));
        child<TRichEdit>(window, "RTFPY")->setPlainText(comment);
        // No machine printer decides anything here.
        SetPrinterPlatform(nullptr);
        // From here on, the print library is loaded from FAKE_BRIVEL_DIR; its calls land in
        // logPath.
        SetPluginDir(QStringLiteral(FAKE_BRIVEL_DIR));
    }

private slots:
    void init()
    {
        context = test::FreshContext();
        store = std::make_unique<Store>();
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        logPath = store->home.file(QStringLiteral("brivel.log"));
        // Set before any window exists, so every library call in the test writes its record to
        // this test's own file.
        qputenv("TAVORIN_TEST_BRIVEL_LOG", QFile::encodeName(logPath));
        printDialogs = 0;
        printDialogAnswer = true;
        // Replaces the print dialog: it counts each call and returns printDialogAnswer, true
        // unless a test changes it.
        DialogService::setPrintHandler([this](QPrinter *, QWidget *) {
            ++printDialogs;
            return printDialogAnswer;
        });
    }
    void cleanup()
    {
        // The window goes first, then the boxes and the store. The global hooks are reset after
        // that so the next test starts from the defaults.
        window.reset();
        boxes.reset();
        store.reset();
        DialogService::reset();
        SetPrinterPlatform(nullptr);
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
    }

    void plainCommentGoesToTheLibraryAsRtf()
    {
        {
            // The key lives only in this block, so it is gone before the window reads the same
            // settings.
            UserStoreKey key(kPrinterKey);
            key.writeInteger("PrintDirectly", 0);
            key.writeInteger("LeftMargin", 2500);
            key.writeInteger("PaperSize", 11);
        }
        openWindow(true, QStringLiteral("张三上课认真。\n第二行"));
        // With PrintDirectly 0 the print command goes to the library as a preview.
        child<QAction>(window, "BitBtn_print")->trigger();

        // Preview first: no print dialog before the library.
        QCOMPARE(printDialogs, 0);
        QCOMPARE(boxes->count(), 0);
        const auto got = ParseLog(ReadAll(logPath));
        QVERIFY2(got.contains("rtf"), "the library was not called");
        QVERIFY(got.value("rtf").startsWith("{\\rtf"));
        QTextDocument doc;
        QVERIFY(ReadRtf(got.value("rtf"), &doc));
        // The plain editor text reached the library as RTF with both lines intact, and printing
        // did not take the editor out of plain-text mode.
        QCOMPARE(doc.toPlainText(), QStringLiteral("张三上课认真。\n第二行"));
        QVERIFY(child<TRichEdit>(window, "RTFPY")->plainTextMode());
        QCOMPARE(child<TRichEdit>(window, "RTFPY")->toPlainText(),
                 QStringLiteral("张三上课认真。\n第二行"));

        // The record's thirteen slots in order, the margins as stored.
        QCOMPARE(got.value("slots"), QByteArray("0 -1 100 0 100 2500 2000 2000 2000 0 11 0 0"));
        QCOMPARE(got.value("owner"), QByteArray("1"));
        // No PDF path is passed for a preview.
        QCOMPARE(got.value("pdf"), QByteArray());
        QCOMPARE(QFile::decodeName(got.value("landlg")), ResourceFile(QStringLiteral("lan.dlg")));
        QCOMPARE(QFile::decodeName(got.value("lanini")), ResourceFile(QStringLiteral("lan.ini")));
    }

    // With no stored settings the print command asks for the printer before calling the library.
    // Cancelling the dialog means the library never writes a log.
    void printingDirectlyAsksForThePrinterFirst()
    {
        openWindow(false, QStringLiteral("评语"));
        printDialogAnswer = false;
        child<QAction>(window, "BitBtn_print")->trigger();
        QCOMPARE(printDialogs, 1);
        QVERIFY(!QFile::exists(logPath));

        printDialogAnswer = true;
        // The second print command goes the same way: dialog first, then the library.
        child<QAction>(window, "btnPrint")->trigger();
        QCOMPARE(printDialogs, 2);
        QVERIFY(ParseLog(ReadAll(logPath)).value("rtf").startsWith("{\\rtf"));
    }

    // With StudentId 0 the print command does nothing: no dialog, no library call and no box.
    void nothingWithoutStudentOrLibrary()
    {
        openWindow(false, QStringLiteral("评语"));
        TStudentInfo none = context.selection->current();
        none.StudentId = 0;
        window->SetSelection(none);
        child<QAction>(window, "BitBtn_print")->trigger();
        QCOMPARE(printDialogs, 0);
        QVERIFY(!QFile::exists(logPath));
        QCOMPARE(boxes->count(), 0);

        // Missing, empty, or another program's library without the entry: each is said the
        // same way, with the library's path, and nothing is printed.
        TStudentInfo fifth = context.selection->current();
        fifth.StudentId = 5;
        window->SetSelection(fifth);
        for (const char *kind : {"missing", "empty", "foreign"}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("libbrivel.so"));
            if (kind == QLatin1String("empty")) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else if (kind == QLatin1String("foreign")) {
                // A library from another program loads but has no rtfprint entry to call.
                QVERIFY(QFile::copy(QStringLiteral(TAVORIN_BIN_DIR "/libcarnop.so"), path));
            }
            SetPluginDir(dir.path());
            // Cleared for each kind, so every kind is checked for exactly one box of its own.
            boxes->clear();
            child<QAction>(window, "BitBtn_print")->trigger();
            QCOMPARE(boxes->count(), 1);
            QVERIFY2(boxes->last().text.contains(path), kind);
            QVERIFY(boxes->last().text.contains(QStringLiteral("无法使用程序库")));
            QCOMPARE(boxes->last().caption, QStringLiteral("错误"));
            QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
            QVERIFY(!QFile::exists(logPath));
        }
    }

    void pageSetupWritesOnlyOnOk()
    {
        openWindow(false, QString());
        // Page setup here runs with a single printer present.
        OnePrinter printer;
        SetPrinterPlatform(&printer);
        {
            UserStoreKey key(kPrinterKey);
            key.writeInteger("TopMargin", 1500);
        }
        // The store file as it was before the page-setup dialog, taken to compare after a
        // cancelled dialog.
        const QByteArray before = ReadAll(UserStoreKey::storePath());
        QMarginsF shownMargins;
        DialogService::setPageSetupHandler([&](QPrinter *page, QWidget *) {
            shownMargins = page->pageLayout().margins(QPageLayout::Millimeter);
            return false;
        });
        child<QAction>(window, "m_file_pagesetup")->trigger();
        QCOMPARE(ReadAll(UserStoreKey::storePath()), before);
        // Stored margins are in hundredths of a millimetre, so a TopMargin of 1500 shows as 15 mm.
        QCOMPARE(shownMargins.top(), 15.0);

        DialogService::setPageSetupHandler([](QPrinter *page, QWidget *) {
            // Margins in order left, top, right, bottom. Accepting 25, 20, 15, 10 mm stores 2500,
            // 2000, 1500, 1000.
            return page->setPageMargins(QMarginsF(25, 20, 15, 10), QPageLayout::Millimeter);
        });
        child<QAction>(window, "ToolButton_PageSetup")->trigger();
        TPrinterSettings stored;
        ReadPrinterSettings(SettingsKey, stored);
        QCOMPARE(stored.LeftMargin, 2500);
        QCOMPARE(stored.TopMargin, 2000);
        QCOMPARE(stored.RightMargin, 1500);
        QCOMPARE(stored.BottomMargin, 1000);
    }

    void pageSetupWithoutPrinterKeepsThePage()
    {
        openWindow(false, QString());
        {
            UserStoreKey key(kPrinterKey);
            key.writeInteger("PaperSize", 11); // A5
            key.writeInteger("Orientation", 2);
            key.writeInteger("LeftMargin", 1); // the old factory value
        }
        QPageLayout shown;
        DialogService::setPageSetupHandler([&](QPrinter *page, QWidget *) {
            shown = page->pageLayout();
            // B5 portrait with margins 30, 25, 12.5, 18 mm. They are stored as 3000, 2500, 1250,
            // 1800, and the B5 paper as 176 × 250 mm in tenths.
            QPageLayout chosen(QPageSize(QPageSize::B5), QPageLayout::Portrait,
                               QMarginsF(30, 25, 12.5, 18), QPageLayout::Millimeter);
            page->setPageLayout(chosen);
            return true;
        });
        child<QAction>(window, "m_file_pagesetup")->trigger();
        // The dialog opened on the stored page, the old edge margin read as 20 mm.
        QCOMPARE(shown.pageSize().id(), QPageSize::A5);
        QCOMPARE(shown.orientation(), QPageLayout::Landscape);
        QCOMPARE(shown.margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));

        // Without a printer every choice is kept: it comes back as a restart would read it.
        TPrinterSettings stored;
        ReadPrinterSettings(SettingsKey, stored);
        QCOMPARE(stored.LeftMargin, 3000);
        QCOMPARE(stored.TopMargin, 2500);
        QCOMPARE(stored.RightMargin, 1250);
        QCOMPARE(stored.BottomMargin, 1800);
        QCOMPARE(stored.Orientation, 1);
        // A paper without a code travels as its size in tenths of a millimetre.
        QCOMPARE(stored.PaperWidth, 1760);
        QCOMPARE(stored.PaperHeight, 2500);
        QCOMPARE(PageLayoutFor(stored).pageSize().id(), QPageSize::B5);
    }

    void printerSetupWithoutPrinter()
    {
        openWindow(false, QString());
        child<QAction>(window, "m_file_printersetup")->trigger();
        // Without a printer the printer setup command shows an error box instead of the dialog.
        QCOMPARE(printDialogs, 0);
        QCOMPARE(boxes->count(), 1);
        QVERIFY(
            boxes->last().text.startsWith(QStringLiteral("对不起，您的系统中尚未安装打印机！")));
        QCOMPARE(boxes->last().caption, QStringLiteral("系统信息"));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Error);
    }

    void pageLayoutOfTheSettings_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QSizeF>("pageMm");
        QTest::addColumn<qreal>("marginMm");
        // Margins below the printable edge move out to it.
        QTest::newRow("defaults") << 0 << 9 << 0 << 1 << QSizeF(210, 297) << qreal(4);
        // 2000 hundredths gives 20 mm, above the 4 mm edge, so it is kept. The landscape A5 page
        // measures 210 × 148 mm.
        QTest::newRow("landscape A5") << 2 << 11 << 0 << 2000 << QSizeF(210, 148) << qreal(20);
        // Width 1000 and height 1500 in tenths give a 100 × 150 mm custom page, and margin 500
        // gives 5 mm, which is kept because it is over 4 mm.
        QTest::newRow("custom paper") << 1 << 9 << 1000 << 500 << QSizeF(100, 150) << qreal(5);
        // An unknown paper code falls back to 210 × 297 mm, and margin 1000 gives 10 mm.
        QTest::newRow("unknown code") << 1 << 4242 << 0 << 1000 << QSizeF(210, 297) << qreal(10);
    }
    void pageLayoutOfTheSettings()
    {
        QFETCH(int, orientation);
        QFETCH(int, paper);
        QFETCH(int, width);
        QFETCH(int, margin);
        QFETCH(QSizeF, pageMm);
        QFETCH(qreal, marginMm);
        TPrinterSettings s;
        s.Orientation = orientation;
        s.PaperSize = quint16(paper);
        s.PaperWidth = width;
        // A height is given only together with a custom width, so the coded-paper rows carry no
        // custom size.
        s.PaperHeight = width ? 1500 : 0;
        s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = margin;
        // 4 mm on every side is the printable edge passed in as the lowest margin allowed.
        const QPageLayout layout = PageLayoutFor(s, QMarginsF(4, 4, 4, 4));
        const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
        // Sizes are compared in whole millimetres.
        QCOMPARE(qRound(size.width()), qRound(pageMm.width()));
        QCOMPARE(qRound(size.height()), qRound(pageMm.height()));
        QCOMPARE(layout.margins(QPageLayout::Millimeter).left(), marginMm);
        QCOMPARE(layout.margins(QPageLayout::Millimeter).bottom(), marginMm);
    }

    // The page back into the settings: the paper alone (what the printer reports) leaves the
    // margins as they were; the whole layout (page setup) takes them too.
    void pageTakenIntoTheSettings_data()
    {
        QTest::addColumn<QPageSize>("size");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("widthTenths");
        QTest::newRow("A4 portrait") << QPageSize(QPageSize::A4) << false << 9 << 0;
        QTest::newRow("A5 landscape") << QPageSize(QPageSize::A5) << true << 11 << 0;
        QTest::newRow("size without a code")
            << QPageSize(QSizeF(123.4, 200), QPageSize::Millimeter) << false << 7 << 1234;
    }
    void pageTakenIntoTheSettings()
    {
        QFETCH(QPageSize, size);
        QFETCH(bool, landscape);
        QFETCH(int, code);
        QFETCH(int, widthTenths);
        const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(12, 13, 14, 15), QPageLayout::Millimeter);
        TPrinterSettings before;
        before.PaperSize = 7;
        before.PaperWidth = 555;
        before.PaperHeight = 666;
        before.LeftMargin = 2500;
        // Both functions start from the same `before`. Both set the orientation and paper, but
        // only TakePageLayout replaces the margins: 12 mm left becomes 1200, while TakePaper keeps
        // 2500.
        for (const bool whole : {false, true}) {
            TPrinterSettings s = before;
            if (whole)
                TakePageLayout(layout, s);
            else
                TakePaper(layout, s);
            QCOMPARE(s.Orientation, landscape ? 2 : 1);
            QCOMPARE(int(s.PaperSize), code);
            // For coded paper the custom width and height become 0, replacing the 555 and 666 in
            // `before`.
            QCOMPARE(s.PaperWidth, widthTenths);
            QCOMPARE(s.PaperHeight, widthTenths ? 2000 : 0);
            QCOMPARE(s.LeftMargin, whole ? 1200 : 2500);
        }
    }

    void libraryWritesThePdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        QLibrary library(QStringLiteral(TAVORIN_BIN_DIR "/libbrivel.so"));
        // rtfprint is called directly, and errorString() explains a failed load or a missing
        // entry.
        const auto entry = reinterpret_cast<rtfprint_fn>(library.resolve("rtfprint"));
        QVERIFY2(entry, qPrintable(library.errorString()));

        // Long enough for two pages; the page numbers come from the language file.
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("张三同学上课认真听讲。"));
        // Eighty more lines make the text run past one page.
        for (int i = 0; i < 80; ++i)
            cursor.insertText(QStringLiteral("\n第%1行评语。").arg(i + 1));
        const QByteArray rtf = WriteRtf(&doc);
        // The stream is handed to the library as an integer address, so it and `rtf` must stay
        // alive until the call returns.
        const brivel_stream stream{rtf.constData(), quint64(rtf.size()), 0};
        const QString lan = store->home.file(QStringLiteral("lan.dlg"));
        ProfileFile language;
        // The library takes its page-number text from this entry of the language file written
        // here.
        language.writeString("brivel", "PageNumber", QStringLiteral("页码 %1/%2"));
        QVERIFY(language.saveAs(lan));
        const QByteArray lanPath = QFile::encodeName(lan);
        const QString pdf = store->home.file(QStringLiteral("评语.pdf"));
        const QByteArray pdfPath = QFile::encodeName(pdf);

        TPrinterSettings s;
        s.PrintDirectly = true;
        s.Orientation = 2;
        s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = 1500;
        const auto v = s.slotValues();
        // The thirteen values from slotValues go in order, followed by the PDF path, a zero and
        // the language file path. The byte arrays behind those paths must outlive the call.
        const int result = entry(0, reinterpret_cast<uintptr_t>(&stream), v[0], v[1], v[2], v[3],
                                 v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                                 reinterpret_cast<uintptr_t>(pdfPath.constData()), 0,
                                 reinterpret_cast<uintptr_t>(lanPath.constData()));
        QCOMPARE(result, BRIVEL_PRINTED);
        // Unloading before reading the PDF means the library has finished with the file.
        QVERIFY(library.unload());

        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("张三同学上课认真听讲。")),
                 qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("第80行评语。")));
        QVERIFY(text.contains(QStringLiteral("页码 1/")));
        // Seeing "页码 1/" but not "页码 1/1" shows that the document spans more than one page.
        QVERIFY(!text.contains(QStringLiteral("页码 1/1")));
        // Landscape A4 reached the page.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString details = QString::fromUtf8(info.readAllStandardOutput());
        // Landscape A4 in points is about 842 × 595. The pattern accepts 841 or 842 for the width,
        // with or without decimals.
        QVERIFY2(details.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595")),
                 qPrintable(details));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
