// Comment slips and report-booklet pages: templates kept by name, comments shrunk to fit their
// box, the PDFs and the booklet's test page read back with pdftotext.
#include "clock.h"
#include "controls.h"
#include "dialogservice.h"
#include "mainform.h"
#include "outputfolder.h"
#include "printerplatform.h"
#include "rtftext.h"
#include "rtfwriter.h"
#include "safefile.h"
#include "scriptedmessagebox.h"
#include "shownwindow.h"
#include "slipprintdialog.h"
#include "slipsheet.h"
#include "sliptemplate.h"
#include "stringhelpers.h"
#include "userstore.h"
#include "windowstore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <cerrno>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::Store;

namespace {

// The class name also ends up in the file names proposed for the PDFs.
const QString kClass = QStringLiteral("三年二班");

// A comment of n sentences, none of them naming the student.
QString Sentences(int n, const QString &mark)
{
    // The mark comes first so each student's comment can be told apart on a page. The same fixed
    // sentence is then repeated n times, so a comment's length grows with n; for example,
    // Sentences(2, mark) is the mark followed by two copies.
    QString text = mark;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("上课专心听讲，作业认真完成，乐于帮助同学。");
    return text;
}

bool HavePdfTools()
{
    // Tests that read PDFs back skip themselves when pdftotext cannot be found on the PATH.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfText(const QString &pdf, const QStringList &options = {})
{
    QProcess tool;
    // Options go before the input file, and "-" as the output makes pdftotext write to standard
    // output, which is read back here.
    tool.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    // When the tool does not finish within 30 seconds, the marker string stands in for its output,
    // so every later text check fails instead of the test hanging.
    if (!tool.waitForFinished(30000))
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The pages as text without white space: pdftotext breaks lines inside words.
QStringList PdfPages(const QString &pdf)
{
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last page;
    // that piece is dropped so the list holds exactly one entry per page.
    QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Compiled once and kept for all calls.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (QString &page : pages)
        page.remove(space);
    return pages;
}

struct Word
{
    QString text;
    QRectF box; // millimetres from the page's top-left corner
};

// Every word of the first page with its box, from pdftotext's bounding boxes (in points).
QList<Word> PdfWords(const QString &pdf)
{
    // With -bbox, pdftotext writes XHTML in which each word element carries xMin, yMin, xMax and
    // yMax in points; multiplying by 25.4/72 converts them to millimetres.
    QXmlStreamReader xml(PdfText(pdf, {QStringLiteral("-bbox")}));
    QList<Word> words;
    constexpr qreal mm = 25.4 / 72;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"word") {
            const auto a = xml.attributes();
            const QPointF topLeft(a.value(QStringLiteral("xMin")).toDouble() * mm,
                                  a.value(QStringLiteral("yMin")).toDouble() * mm);
            const QPointF bottomRight(a.value(QStringLiteral("xMax")).toDouble() * mm,
                                      a.value(QStringLiteral("yMax")).toDouble() * mm);
            // readElementText reads up to the word's end tag, so the loop goes on with the next
            // element.
            words.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
        // Stopping at the end of the first page keeps words from later pages out of the list.
        if (xml.name() == u"page" && xml.isEndElement())
            break;
    }
    return words;
}

// The fixed date matches the clock set in init. The 12 pt comment font is the size a comment
// starts from before it is shrunk, down to no less than minimum. A4 with 10 mm margins leaves the
// 190 × 277 mm area that the layout tests use.
SlipJob Job(qreal minimum = 8)
{
    SlipJob job;
    job.className = kClass;
    job.teacher = QStringLiteral("王老师");
    job.date = QDate(2025, 1, 9);
    job.commentFont = QFont(QStringLiteral("WenQuanYi Micro Hei"), 12);
    job.minimumPointSize = minimum;
    job.slipPage = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    return job;
}

} // namespace

class TestSlips : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture fx;
    // The path the save-file handler answers with; tests replace it to aim the export elsewhere.
    QString pdfPath;
    // The file name the program proposed to the save dialog; it stays empty when no save dialog
    // was shown.
    QString proposed;
    // The steps run on the slip dialog by the exec handler that init installs, before that handler
    // closes the dialog.
    std::function<void(TSlipPrintDialog *)> script;
    QStringList names; // typed into the template name dialogs, in turn

    void openWindow()
    {
        fx.window = test::ShowMainWindow(fx.context);
        // Selecting a student of the class is what enables the slips command.
        test::SelectStudent(*fx.window, 2, kClass, 1, QStringLiteral("王五"));
    }

    // The slip dialog opened through the file menu, scripted, then closed.
    void runDialog(std::function<void(TSlipPrintDialog *)> steps)
    {
        script = std::move(steps);
        // Triggering the command brings the slip dialog to DialogService, where the exec handler
        // runs the script and then closes the dialog.
        child<QAction>(fx.window, "m_file_slips")->trigger();
    }

private slots:
    void init()
    {
        fx.init();
        proposed.clear();
        pdfPath = fx.store->home.file(QStringLiteral("slips.pdf"));
        names.clear();
        // Template name prompts take the typed names in turn and are rejected, like Cancel, once
        // the list is empty. Any other dialog that is not the slip dialog is rejected.
        DialogService::setExecHandler([this](QDialog *d) {
            if (auto *input = qobject_cast<QInputDialog *>(d)) {
                if (names.isEmpty())
                    return int(QDialog::Rejected);
                input->setTextValue(names.takeFirst());
                return int(QDialog::Accepted);
            }
            auto *dialog = qobject_cast<TSlipPrintDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            if (script)
                script(dialog);
            dialog->btnClose->click();
            // Returning the dialog's own result lets the caller see whatever closing the dialog
            // set.
            return dialog->result();
        });
        // Records the proposed name and answers with pdfPath, as if the teacher had accepted that
        // path.
        DialogService::setSaveFileHandler(
            [this](QWidget *, const QString &, const QString &name, const QString &) {
                proposed = name;
                return pdfPath;
            });
        // A fixed time keeps the dates on slips and booklets the same on every run.
        Clock::setNow([] { return QDateTime(QDate(2025, 1, 9), QTime(10, 0)); });
        fx.store->addClass(2, kClass, 2024, 1, QStringLiteral("王老师"));
        fx.store->addStudent(2, 1, QStringLiteral("王五"));
        fx.store->addStudent(2, 2, QStringLiteral("张三"));
        fx.store->addStudent(2, 3, QStringLiteral("李四"));
        // 王五 and 张三 get RTF comments of different lengths, each starting with its own mark.
        fx.store->addRemark(2, 1, test::RtfOf(Sentences(2, QStringLiteral("甲评语"))));
        fx.store->addRemark(2, 2, test::RtfOf(Sentences(3, QStringLiteral("乙评语"))));
        // Saved in plain-text mode: GBK lines.
        fx.store->exec(QStringLiteral("insert into remark(classid,id,remark) values(2,3,?)"),
                       {ToGbk(Sentences(1, QStringLiteral("丙评语")))});
    }
    void cleanup()
    {
        fx.cleanup();
        // Clearing the script and resetting the services and clock keeps the next test from
        // inheriting these handlers.
        script = nullptr;
        DialogService::reset();
        Clock::reset();
    }

    void templatesAreKeptByNameAndBuiltInsStay()
    {
        // Nothing stored: the two built-ins.
        QList<SlipTemplate> loaded = SlipTemplates::load();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0), BuiltInSlips());
        QCOMPARE(loaded.at(1), BuiltInBooklet());
        // The built-in slips start at 160 × 60 mm, the size the first layout row uses.
        QCOMPARE(loaded.at(0).slip, QSizeF(160, 60));

        SlipTemplate mine = BuiltInBooklet();
        mine.name = QStringLiteral("成长手册");
        mine.paper = QSizeF(184, 260);
        mine.commentBox = QRectF(12.3, 140.7, 160.1, 75.5);
        mine.fields[SlipTemplate::Teacher] = {true, QRectF(100.2, 230, 40, 8.5)};
        SlipTemplate slips = BuiltInSlips();
        slips.slip = QSizeF(150.5, 55.5);
        slips.cutLines = false;
        // The built-in booklet left out of the list: it comes back anyway.
        SlipTemplates::save({mine, slips});
        loaded = SlipTemplates::load();
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded.at(0), slips);
        QCOMPARE(loaded.at(1), BuiltInBooklet());
        QCOMPARE(loaded.at(2), mine);

        // The minimum point size is kept apart from the templates, and an unreadable stored value
        // falls back to 8.
        SlipTemplates::setMinimumPointSize(9);
        QCOMPARE(SlipTemplates::minimumPointSize(), 9);
        // A damaged value in the store: the built-ins, nothing lost beyond it.
        {
            // Writing directly into the key puts a truncated JSON list and a non-number into the
            // store.
            UserStoreKey key(QStringLiteral("Software\\Tavorin\\Slips"));
            key.writeText(QStringLiteral("Templates"), QStringLiteral("[{\"name\":"));
            key.writeText(QStringLiteral("MinimumPointSize"), QStringLiteral("x"));
        }
        QCOMPARE(SlipTemplates::load().size(), 2);
        QCOMPARE(SlipTemplates::minimumPointSize(), 8);
    }

    void slipsFillThePageWithoutOverlap_data()
    {
        QTest::addColumn<QSizeF>("slip");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // A4 inside 10 mm margins: 190 × 277 mm.
        QTest::newRow("built-in size") << QSizeF(160, 60) << 5.0 << 1 << 4;
        // Across: 90 + 4 + 90 = 184 mm fits in 190 mm. Down: 5·50 + 4·4 = 266 mm fits in 277 mm,
        // while six slips would need 320 mm.
        QTest::newRow("two across") << QSizeF(90, 50) << 4.0 << 2 << 5;
        // Two 95 mm slips with no gap fill the 190 mm width exactly, and one 277 mm slip fills the
        // height exactly.
        QTest::newRow("exactly the area") << QSizeF(95, 277) << 0.0 << 2 << 1;
        // A slip larger than the area still gets one slot per page.
        QTest::newRow("larger than the page") << QSizeF(200, 290) << 5.0 << 1 << 1;
    }
    void slipsFillThePageWithoutOverlap()
    {
        QFETCH(QSizeF, slip);
        QFETCH(qreal, gap);
        QFETCH(int, columns);
        QFETCH(int, rows);
        SlipTemplate t = BuiltInSlips();
        t.slip = slip;
        t.gap = gap;
        SlipSheet sheet(t, Job());
        QCOMPARE(sheet.slipsPerPage(), columns * rows);
        const QRectF area(10, 10, 190, 277);
        for (int i = 0; i < sheet.slipsPerPage(); ++i) {
            const QRectF r = sheet.slipRect(i);
            QCOMPARE(r.size(), slip);
            // A single slip may be larger than the area, so containment is checked only when a
            // page holds more than one; the 0.01 mm margin absorbs rounding at exact fits.
            if (columns * rows > 1)
                QVERIFY2(area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(r),
                         qPrintable(QString::number(i)));
            QVERIFY(r.contains(sheet.commentRect(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY(!sheet.slipRect(j).adjusted(0.01, 0.01, -0.01, -0.01).intersects(r));
        }
        // One student more than a page holds must start a second page.
        QList<ClassStudentComment> students(columns * rows + 1);
        sheet.setStudents(students);
        QCOMPARE(sheet.pageCount(), 2);
    }

    void commentsShrinkToFitThenAreReported()
    {
        SlipTemplate t = BuiltInSlips();
        SlipSheet sheet(t, Job(8));
        const QSizeF box = sheet.commentRect(0).size();
        QList<ClassStudentComment> students = {
            {1, QStringLiteral("短"), test::RtfOf(Sentences(2, QString()))},
            {2, QStringLiteral("中"), test::RtfOf(Sentences(30, QString()))},
            {3, QStringLiteral("长"), test::RtfOf(Sentences(100, QString()))},
        };
        sheet.setStudents(students);
        // A two-sentence comment fits at the font's own 12 pt and is not shrunk.
        QCOMPARE(sheet.fitted(0).pointSize, 12.0);
        QVERIFY(sheet.fitted(0).fits);
        const FittedComment &middle = sheet.fitted(1);
        QVERIFY(middle.fits);
        QVERIFY2(middle.pointSize < 12 && middle.pointSize >= 8,
                 qPrintable(QString::number(middle.pointSize)));
        // The largest size that fits: half a point more does not.
        QVERIFY(
            !SlipSheet::fit(students.at(1).remark, Job().commentFont, box, middle.pointSize + 0.5)
                 .fits);
        // A hundred sentences overflow even at the 8 pt minimum. The size stays at that floor,
        // fits is false, and the student is named in overflowing().
        QVERIFY(!sheet.fitted(2).fits);
        QCOMPARE(sheet.fitted(2).pointSize, 8.0);
        QCOMPARE(sheet.overflowing(), QStringList{QStringLiteral("长")});
    }

    void shrinkingKeepsTheFormatting()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat big;
        big.setFontPointSize(20);
        big.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("标题"), big);
        // The title is 20 pt bold, and the rest is plain text in the default format that the base
        // font governs.
        cursor.insertText(Sentences(35, QString()), QTextCharFormat());
        const FittedComment fitted =
            SlipSheet::fit(WriteRtf(&doc), Job().commentFont, QSizeF(150, 50), 6);
        QVERIFY(fitted.fits);
        QVERIFY(fitted.pointSize < 12);
        // Shrunk in proportion: the large bold words stay large and bold beside the rest.
        const QTextCharFormat first = fitted.document->begin().begin().fragment().charFormat();
        QVERIFY(first.fontWeight() == QFont::Bold);
        QCOMPARE(first.fontPointSize(), 20.0);
        QCOMPARE(fitted.scale, fitted.pointSize / 12);
    }

    void slipsPdfOfAClassOfThreeByKeyboard()
    {
        if (!HavePdfTools())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        openWindow();
        fx.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.window.get()));
        bool exported = false;
        // This handler replaces the one from init and shows the dialog for real, since the
        // keyboard mnemonics act only in an active visible window.
        DialogService::setExecHandler([&](QDialog *d) {
            auto *dialog = qobject_cast<TSlipPrintDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->show();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                qFatal("slip dialog not active");
            // Alt+D presses the dialog's button with that mnemonic, and the handler then waits up
            // to five seconds for the PDF to appear.
            QTest::keyClick(dialog->windowHandle(), Qt::Key_D, Qt::AltModifier);
            // A button's letter clicks it a moment later, as a mouse would.
            exported = QTest::qWaitFor([&] { return QFile::exists(pdfPath); }, 5000);
            dialog->btnClose->click();
            return dialog->result();
        });
        // Alt+F opens the file menu, and L picks the slips command, whose text carries &L.
        QTest::keyClick(fx.window->windowHandle(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(child<QMenu>(fx.window, "m_file")->isVisible());
        QTest::keyClick(child<QMenu>(fx.window, "m_file"), Qt::Key_L);
        QTRY_VERIFY(exported);
        // Proposed where the other outputs go, never the data directory.
        QCOMPARE(proposed, OutputFolder::DocumentsDir() + QStringLiteral("/Tavorin/") + kClass +
                               QStringLiteral(" 评语条.pdf"));
        // The exported PDF is handed on to be opened, and no message box was shown on the way.
        QCOMPARE(fx.opened, QStringList{pdfPath});
        QCOMPARE(fx.boxes->texts(), QStringList());

        const QStringList pages = PdfPages(pdfPath);
        // Three students fit on a single page, since the built-in slip size gives four slots per
        // page.
        QCOMPARE(pages.size(), 1);
        // The page text has all white space removed, and counting exactly one match of each name
        // and comment catches both missing and duplicated slips.
        for (const QString &text :
             {QStringLiteral("王五"), QStringLiteral("张三"), QStringLiteral("李四"),
              Sentences(2, QStringLiteral("甲评语")), Sentences(3, QStringLiteral("乙评语")),
              Sentences(1, QStringLiteral("丙评语"))})
            QVERIFY2(pages.at(0).count(text) == 1, qPrintable(text));
        // Once the dialog closes, the main window is active again.
        QTRY_COMPARE(QApplication::activeWindow(), fx.window.get());
    }

    void bookletTestPageShowsTheBoxesWhereTheTemplateSays()
    {
        if (!HavePdfTools())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        const QString printed = fx.store->home.file(QStringLiteral("test-page.pdf"));
        // The print handler sends the page to a PDF file instead of a printer and reports the
        // print as accepted.
        DialogService::setPrintHandler([&printed](QPrinter *printer, QWidget *) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        });
        SlipTemplate t = BuiltInBooklet();
        t.name = QStringLiteral("成长手册");
        t.paper = QSizeF(184, 260);
        t.commentBox = QRectF(22.5, 131.5, 140, 70.5);
        t.fields[SlipTemplate::Name] = {true, QRectF(40.5, 30, 45, 9)};
        t.fields[SlipTemplate::Date] = {true, QRectF(120, 215.5, 45.5, 8)};
        SlipTemplates::save({BuiltInSlips(), BuiltInBooklet(), t});
        // Saving the custom template and marking it last used makes the dialog open with it.
        SlipTemplates::setLastUsed(t.name);
        openWindow();
        runDialog([](TSlipPrintDialog *dialog) {
            QVERIFY(dialog->btnTestPage->isVisibleTo(dialog));
            dialog->btnTestPage->click();
        });
        const QList<Word> words = PdfWords(printed);
        // Returns a null rectangle when no word matches, which the check below reports by the
        // box's title.
        const auto find = [&words](const QString &text) {
            for (const Word &w : words) {
                if (w.text == text)
                    return w.box;
            }
            return QRectF();
        };
        // Each box on the test page is labelled with its title at the top-left corner and with its
        // size, in millimetres to one decimal, at the bottom-right. The checks compare the title's
        // left and top edges and the size label's right and bottom edges with the template's box,
        // within 1 mm.
        const struct
        {
            QString title;
            QString size;
            QRectF box;
        } expected[] = {
            {QStringLiteral("评语"), QStringLiteral("140.0×70.5"), t.commentBox},
            {QStringLiteral("姓名"), QStringLiteral("45.0×9.0"), t.fields[SlipTemplate::Name].box},
            {QStringLiteral("日期"), QStringLiteral("45.5×8.0"), t.fields[SlipTemplate::Date].box},
        };
        for (const auto &e : expected) {
            const QRectF title = find(e.title);
            const QRectF size = find(e.size);
            QVERIFY2(!title.isNull() && !size.isNull(), qPrintable(e.title));
            const QString where = QStringLiteral("%1: %2,%3 %4,%5")
                                      .arg(e.title)
                                      .arg(title.left())
                                      .arg(title.top())
                                      .arg(size.right())
                                      .arg(size.bottom());
            QVERIFY2(qAbs(title.left() - e.box.left()) < 1, qPrintable(where));
            QVERIFY2(qAbs(title.top() - e.box.top()) < 1, qPrintable(where));
            QVERIFY2(qAbs(size.right() - e.box.right()) < 1, qPrintable(where));
            QVERIFY2(qAbs(size.bottom() - e.box.bottom()) < 1, qPrintable(where));
        }
        QVERIFY(find(QStringLiteral("学号")).isNull()); // not shown: no box
    }

    void bookletPdfHasOnePagePerStudentWithItsFields()
    {
        if (!HavePdfTools())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        SlipTemplate t = BuiltInBooklet();
        // Turning on the teacher and number fields adds text that each booklet page must carry.
        t.fields[SlipTemplate::Teacher].shown = true;
        t.fields[SlipTemplate::Number].shown = true;
        // The edited booklet keeps the built-in name, so it takes the built-in's place.
        SlipTemplates::save({BuiltInSlips(), t});
        SlipTemplates::setLastUsed(t.name);
        openWindow();
        runDialog([](TSlipPrintDialog *dialog) {
            // A booklet template shows the booklet group and hides the slips group.
            QVERIFY(dialog->gbBooklet->isVisibleTo(dialog) &&
                    !dialog->gbSlips->isVisibleTo(dialog));
            dialog->rbAll->click();
            dialog->btnPdf->click();
        });
        // Proposed where the other outputs go, never the data directory.
        QCOMPARE(proposed, OutputFolder::DocumentsDir() + QStringLiteral("/Tavorin/") + kClass +
                               QStringLiteral(" 报告册.pdf"));
        const QStringList pages = PdfPages(pdfPath);
        const QStringList names = {QStringLiteral("李四"), QStringLiteral("王五"),
                                   QStringLiteral("张三")}; // pinyin order
        // The marks follow the same order as the names, since 李四 holds the 丙 comment, 王五 the 甲 and
        // 张三 the 乙.
        const QStringList marks = {QStringLiteral("丙评语"), QStringLiteral("甲评语"),
                                   QStringLiteral("乙评语")};
        QCOMPARE(pages.size(), 3);
        for (int page = 0; page < 3; ++page) {
            QVERIFY2(pages.at(page).contains(names.at(page)), qPrintable(pages.at(page)));
            QVERIFY(pages.at(page).contains(marks.at(page)));
            QVERIFY(pages.at(page).contains(QStringLiteral("班主任：王老师")));
            // No page number on a booklet's page: it is the school's.
            QVERIFY(!pages.at(page).contains(QStringLiteral("第1页")));
        }
    }

    // A full disk while the slips' PDF is written: the earlier PDF stays whole, nothing is
    // opened, and the teacher reads the system's reason. A name typed without ".pdf" that then
    // names an existing file is asked about first.
    void slipsPdfKeepsTheEarlierFileAndAsksBeforeReplacingIt()
    {
        openWindow();
        // The earlier file sits at slips.pdf, which is exactly where the name typed without an
        // extension will land.
        QFile earlier(pdfPath);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier PDF");
        earlier.close();
        pdfPath = fx.store->home.file(QStringLiteral("slips")); // typed without the extension
        const QString written = pdfPath + QStringLiteral(".pdf");
        const QString question =
            QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(written));

        // Refusing the replacement brings the save dialog back; the second time it answers with an
        // empty path, as on Cancel, so two save dialogs and one question are expected.
        fx.boxes->answer(MessageBox::Result::No);
        int dialogs = 0;
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) {
                return ++dialogs == 1 ? pdfPath : QString();
            });
        runDialog([](TSlipPrintDialog *dialog) { dialog->btnPdf->click(); });
        QCOMPARE(dialogs, 2);
        QCOMPARE(fx.boxes->texts(), QStringList{question});
        // After the refusal the earlier file is untouched.
        QCOMPARE(fx.store->home.read(QStringLiteral("slips.pdf")), QByteArray("an earlier PDF"));

        fx.boxes->clear();
        fx.boxes->answer(MessageBox::Result::Yes);
        DialogService::setSaveFileHandler(
            [&](QWidget *, const QString &, const QString &, const QString &) { return pdfPath; });
        // The SafeFile fault makes writing the PDF fail with ENOSPC, and it is cleared straight
        // after the run so later writes succeed.
        SafeFile::setFault(SafeFile::Fault{ENOSPC, 100});
        runDialog([](TSlipPrintDialog *dialog) { dialog->btnPdf->click(); });
        SafeFile::setFault(std::nullopt);
        // Two boxes are shown: the replace question, answered Yes, then the error that carries the
        // system's text for ENOSPC.
        QCOMPARE(fx.boxes->count(), 2);
        QCOMPARE(fx.boxes->shown().at(0).text, question);
        QCOMPARE(fx.boxes->last().icon, MessageBox::Icon::Error);
        QCOMPARE(fx.boxes->last().text, QStringLiteral("导出为PDF失败\n") +
                                            FileNotWrittenText(written, qt_error_string(ENOSPC)));
        // The failed write leaves the earlier file whole, and nothing is opened.
        QCOMPARE(fx.store->home.read(QStringLiteral("slips.pdf")), QByteArray("an earlier PDF"));
        QCOMPARE(fx.opened, QStringList());

        fx.boxes->clear();
        fx.boxes->answer(MessageBox::Result::Yes);
        // Without the fault the same run replaces the file, and the written path, with its .pdf
        // added, is the one opened.
        runDialog([](TSlipPrintDialog *dialog) { dialog->btnPdf->click(); });
        QVERIFY(fx.store->home.read(QStringLiteral("slips.pdf")).startsWith("%PDF"));
        QCOMPARE(fx.opened, QStringList{written});
    }

    void previewAndPrintGoThroughTheProgramsPrinter()
    {
        if (!HavePdfTools())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        const QString printed = fx.store->home.file(QStringLiteral("printed.pdf"));
        DialogService::setPrintHandler([&printed](QPrinter *printer, QWidget *) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        });
        // The program's printer page layout is recorded so the end of the test can check that
        // printing slips left it unchanged.
        const QPageLayout before = ProgramPrinters().printer().pageLayout();
        int previewPages = -1;
        openWindow();
        runDialog([&](TSlipPrintDialog *dialog) {
            // Inside the script this handler takes over the preview dialog's exec: it renders the
            // preview, counts its pages and rejects the dialog.
            DialogService::setExecHandler([&](QDialog *d) {
                auto *preview = d->findChild<QPrintPreviewWidget *>();
                if (preview) {
                    preview->updatePreview();
                    previewPages = preview->pageCount();
                }
                return int(QDialog::Rejected);
            });
            dialog->btnPreview->click();
            dialog->btnPrint->click();
        });
        QCOMPARE(previewPages, 1);
        const QStringList pages = PdfPages(printed);
        QCOMPARE(pages.size(), 1);
        for (const QString &name :
             {QStringLiteral("王五"), QStringLiteral("张三"), QStringLiteral("李四")})
            QCOMPARE(pages.at(0).count(name), 1);
        // Slips carry a page count, unlike booklet pages.
        QVERIFY(pages.at(0).contains(QStringLiteral("第1页，共1页")));
        // The printer's page is left as the other outputs set it.
        QVERIFY(ProgramPrinters().printer().pageLayout().isEquivalentTo(before));
    }

    void whichStudentsArePrinted_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("names");
        // Student lists are in pinyin order. With no choice clicked, the dialog's default prints
        // only students who have comments, so 赵六, added without one, is left out.
        QTest::newRow("all") << "all" << QStringList{"李四", "王五", "张三", "赵六"};
        QTest::newRow("with comments") << "comments" << QStringList{"李四", "王五", "张三"};
        QTest::newRow("chosen") << "chosen" << QStringList{"王五", "赵六"};
    }
    void whichStudentsArePrinted()
    {
        if (!HavePdfTools())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        QFETCH(QString, choice);
        QFETCH(QStringList, names);
        // A fourth student with no comment separates "all" from "with comments".
        fx.store->addStudent(2, 4, QStringLiteral("赵六"));
        openWindow();
        runDialog([&choice](TSlipPrintDialog *dialog) {
            if (choice == QStringLiteral("all"))
                dialog->rbAll->click();
            if (choice == QStringLiteral("chosen")) {
                dialog->rbChosen->click();
                for (int i = 0; i < dialog->lwStudents->count(); ++i) {
                    QListWidgetItem *item = dialog->lwStudents->item(i);
                    // Items are matched with contains, so the list text may hold more than the
                    // bare name.
                    if (item->text().contains(QStringLiteral("王五")) ||
                        item->text().contains(QStringLiteral("赵六")))
                        item->setCheckState(Qt::Checked);
                }
            }
            dialog->btnPdf->click();
        });
        const QString text = PdfPages(pdfPath).join(QString());
        QStringList found;
        // The names are gathered in a fixed order, so the comparison checks both which students
        // were printed and the expected list's order.
        for (const QString name : {"李四", "王五", "张三", "赵六"}) {
            if (text.contains(name))
                found << name;
        }
        QCOMPARE(found, names);
    }

    void aCommentThatDoesNotFitIsListedBeforePrinting()
    {
        // Eighty sentences overflow the slip box even at the minimum size.
        fx.store->exec(QStringLiteral("update remark set remark=? where id=2"),
                       {test::RtfOf(Sentences(80, QStringLiteral("乙评语")))});
        openWindow();
        // Answering No to the overflow warning cancels the export before any save dialog appears,
        // which is why no name was proposed and no file exists.
        fx.boxes->answer(MessageBox::Result::No);
        runDialog([](TSlipPrintDialog *dialog) { dialog->btnPdf->click(); });
        QCOMPARE(fx.boxes->count(), 1);
        QVERIFY2(fx.boxes->last().text.startsWith(QStringLiteral("以下学生的评语放不下：张三\n")),
                 qPrintable(fx.boxes->last().text));
        // No is the default button, so a plain Enter cancels.
        QCOMPARE(fx.boxes->last().defaultButton, MessageBox::Result::No);
        QVERIFY(!QFile::exists(pdfPath));
        QVERIFY(proposed.isEmpty());

        fx.boxes->answer(MessageBox::Result::Yes);
        runDialog([](TSlipPrintDialog *dialog) { dialog->btnPdf->click(); });
        QVERIFY(QFile::exists(pdfPath));
    }

    void teacherTemplatesAreSavedRenamedAndDeleted()
    {
        openWindow();
        runDialog([this](TSlipPrintDialog *dialog) {
            // The dialog opens on a built-in template, which cannot be deleted or renamed.
            QVERIFY(!dialog->btnDelete->isEnabled());
            QVERIFY(!dialog->btnRename->isEnabled());
            // A width of 150.25 is stored rounded to one decimal, as 150.3.
            dialog->sbSlipWidth->setValue(150.25);
            names = {QStringLiteral("评语条")}; // a built-in's name is refused
            dialog->btnSaveAs->click();
            // The refused built-in name adds nothing, and the refusal is shown in a box mentioning
            // built-in templates.
            QCOMPARE(dialog->cbTemplate->count(), 2);
            names = {QStringLiteral("窄条")};
            dialog->btnSaveAs->click();
            QCOMPARE(dialog->cbTemplate->currentText(), QStringLiteral("窄条"));
            QVERIFY(dialog->btnDelete->isEnabled());
            names = {QStringLiteral("窄条二")};
            dialog->btnRename->click();
            QCOMPARE(dialog->cbTemplate->currentText(), QStringLiteral("窄条二"));
        });
        QList<SlipTemplate> kept = SlipTemplates::load();
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept.at(2).name, QStringLiteral("窄条二"));
        QCOMPARE(kept.at(2).slip.width(), 150.3); // one decimal
        // Renaming also moves the last-used name, so the next opening selects the renamed
        // template.
        QCOMPARE(SlipTemplates::lastUsed(), QStringLiteral("窄条二"));
        QVERIFY(fx.boxes->texts().at(0).contains(QStringLiteral("内置模板")));

        // Yes answers the delete confirmation.
        fx.boxes->answer(MessageBox::Result::Yes);
        runDialog([](TSlipPrintDialog *dialog) {
            QCOMPARE(dialog->cbTemplate->currentText(), QStringLiteral("窄条二"));
            QCOMPARE(dialog->sbSlipWidth->value(), 150.3);
            dialog->btnDelete->click();
            QCOMPARE(dialog->cbTemplate->count(), 2);
        });
        QCOMPARE(SlipTemplates::load().size(), 2);
    }

    void commandFollowsTheClassAndSettlesTheComment()
    {
        if (!HavePdfTools())
            QSKIP("pdftotext is missing: run scripts/setup.sh");
        fx.window = test::ShowMainWindow(fx.context);
        // The command stays disabled until a class and student are selected.
        QVERIFY(!child<QAction>(fx.window, "m_file_slips")->isEnabled());
        test::SelectStudent(*fx.window, 2, kClass, 1, QStringLiteral("王五"));
        QVERIFY(child<QAction>(fx.window, "m_file_slips")->isEnabled());
        QCOMPARE(child<QAction>(fx.window, "m_file_slips")->text(),
                 QStringLiteral("评语条与报告册打印(&L)..."));

        // Marking the document modified makes the dialog ask to save the unsaved edit first.
        child<TRichEdit>(fx.window, "RTFPY")->setPlainText(QStringLiteral("刚刚改过的评语。"));
        child<TRichEdit>(fx.window, "RTFPY")->document()->setModified(true);
        fx.boxes->answer(MessageBox::Result::Yes);
        runDialog([](TSlipPrintDialog *dialog) { dialog->btnPdf->click(); });
        QCOMPARE(fx.boxes->texts().first(),
                 QStringLiteral("当前学生评语已修改，但您尚未保存。是否保存？"));
        // The PDF holds the just-edited text, so the comment is saved before the students'
        // comments are gathered.
        QVERIFY(PdfPages(pdfPath).join(QString()).contains(QStringLiteral("刚刚改过的评语")));
    }
};

QTEST_MAIN(TestSlips)
#include "tst_slips.moc"
