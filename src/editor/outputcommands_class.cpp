// The whole class leaves the program at once: printed through the print library, as one PDF
// file, or as slips and report-booklet pages.
#include "appcontext.h"
#include "classcommentdocument.h"
#include "classpdfwriter.h"
#include "classprintdialog.h"
#include "clock.h"
#include "commentprint.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "messagebox.h"
#include "outputcommands.h"
#include "outputfolder.h"
#include "pagelayout.h"
#include "rtfwriter.h"
#include "settings.h"
#include "slipprintdialog.h"
#include "writtenfile.h"

#include <QAction>
#include <QProgressDialog>
#include <QTextDocument>
#include <stdexcept>

namespace tav {

namespace {

// The stored comments of the class in the current order, the teacher's layout chosen, built
// into document. False when there is nothing to print or the teacher stopped.
bool PrepareClassDocument(QWidget *owner, Tdm &data, const Tuseroptions &options,
                          const TStudentInfo &info, const QString &caption, QTextDocument *document,
                          ClassPrintLayout *layout)
{
    // The query lives only inside the try block; a failed read shows its message and returns false
    // before any dialog.
    QList<ClassStudentComment> students;
    try {
        Query query(&data.Conn);
        students =
            ClassCommentDocument::LoadStudents(query, info.ClassId, options.DefaultStudentSortMode);
    } catch (const std::exception &e) {
        MessageBox::show(QStringLiteral("读取全班评语失败\n") + QString::fromUtf8(e.what()),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    // none_of is true for an empty list as well, so a class without students and a class whose
    // students all lack comments get the same message.
    if (std::none_of(students.cbegin(), students.cend(),
                     [](const ClassStudentComment &s) { return s.hasComment(); })) {
        MessageBox::show(QStringLiteral("该班没有学生评语，无法导出！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return false;
    }
    // The layout is taken only when the dialog is accepted; cancelling returns false with document
    // untouched.
    TClassPrintDialog dialog(caption, owner);
    if (DialogService::exec(&dialog) != QDialog::Accepted)
        return false;
    *layout = dialog.choice();
    // A title is built from the school name, class year and term only when the layout asks for
    // one; otherwise Build receives an empty title.
    const QString title = layout->title
                              ? ClassCommentDocument::TitleText(ClassCommentDocument::SchoolName(),
                                                                info.ClassYear, info.Term)
                              : QString();
    // Build receives the class name, the teacher, today's date, the title, the chosen layout and
    // the comment font from the options.
    ClassCommentDocument::Build(document, students,
                                {info.ClassName, info.Teacher, Clock::now().date(), title}, *layout,
                                options.pyfont.toQFont());
    document->setMetaInformation(QTextDocument::DocumentTitle,
                                 info.ClassName + QStringLiteral(" 全班评语"));
    return true;
}

} // namespace

// The save prompt comes first, so the document is built from the stored comments after any save;
// either step returning false ends the command.
void OutputCommands::m_file_printclassClick()
{
    QTextDocument document;
    ClassPrintLayout layout;
    if (!m_host.askToSaveComment() ||
        !PrepareClassDocument(m_window, m_data, m_context.options, m_context.selection->current(),
                              QStringLiteral("打印全班评语"), &document, &layout))
        return;
    CommentPrint::PrintWithStoredSettings(
        m_context.printer, m_window,
        [&](const TPrinterSettings &settings, const QString &pdfPath) {
            // With one student per page there is nothing to keep together; otherwise the breaks
            // are set for the page layout and zoom of these settings, so they match the printed
            // pages.
            if (!layout.onePerPage) {
                PageOptions options;
                options.zoomPercent = settings.ZoomScale;
                // The library puts its page number under each page: its room is kept free.
                options.pageNumberPattern = PageNumberPattern();
                ClassCommentDocument::KeepStudentsTogether(&document, PageLayoutFor(settings),
                                                           options);
            }
            // The prepared document goes to PrintRtf as RTF text.
            return CommentPrint::PrintRtf(WriteRtf(&document), settings, m_window, pdfPath);
        },
        ClassPdfWriter::ProposedFileName(QString(), m_context.selection->current().ClassName));
    m_window->activateWindow();
}

void OutputCommands::m_file_pdfclassClick()
{
    QTextDocument document;
    ClassPrintLayout layout;
    const QString caption = QStringLiteral("全班评语导出为PDF");
    if (!m_host.askToSaveComment() ||
        !PrepareClassDocument(m_window, m_data, m_context.options, m_context.selection->current(),
                              caption, &document, &layout))
        return;
    QString proposed;
    try {
        proposed = ClassPdfWriter::ProposedFileName(OutputFolder::LastDir(),
                                                    m_context.selection->current().ClassName);
    } catch (const std::exception &) {
        // No documents folder to offer: the dialog opens where it likes.
        proposed =
            ClassPdfWriter::ProposedFileName(QString(), m_context.selection->current().ClassName);
    }
    const QString path = DialogService::getSaveFileName(
        m_window, caption, proposed, QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;

    // The stored settings are read again so the writer uses the current paper and margins.
    ReadPrinterSettings(SettingsKey, m_context.printer);
    // A 0..0 range shows a busy bar until the writer reports its page count; the empty cancel text
    // leaves out the cancel button, and the box appears only after 250 ms.
    QProgressDialog progress(QStringLiteral("正在生成PDF文件……"), QString(), 0, 0, m_window);
    progress.setWindowTitle(caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(250);
    ClassPdfWriter writer(m_context.printer);
    // Each report sets the maximum to the total and the value to the current page, e.g. page 3 of
    // 12.
    writer.setProgress([&progress](int page, int pages) {
        progress.setMaximum(pages);
        progress.setValue(page);
    });
    try {
        // The flag is true when students flow on after each other rather than one per page; the
        // progress box is reset before the file is opened or the error is shown.
        writer.write(&document, !layout.onePerPage, path);
        progress.reset();
        OutputFolder::Remember(path);
        WrittenFile::Open(caption, path);
    } catch (const std::exception &e) {
        progress.reset();
        MessageBox::show(QStringLiteral("全班评语导出为PDF失败\n") + QString::fromUtf8(e.what()),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
    }
    m_window->activateWindow();
}

void OutputCommands::m_file_slipsClick()
{
    if (!m_host.askToSaveComment())
        return;
    QList<ClassStudentComment> students;
    try {
        Query query(&m_data.Conn);
        students = ClassCommentDocument::LoadStudents(query, m_context.selection->current().ClassId,
                                                      m_context.options.DefaultStudentSortMode);
    } catch (const std::exception &e) {
        MessageBox::show(QStringLiteral("读取全班评语失败\n") + QString::fromUtf8(e.what()),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    // Slips need students, not comments, so only a class without any student stops here.
    if (students.isEmpty()) {
        MessageBox::show(QStringLiteral("该班没有学生！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    ReadPrinterSettings(SettingsKey, m_context.printer);
    SlipJob job;
    job.className = m_context.selection->current().ClassName;
    job.teacher = m_context.selection->current().Teacher;
    job.date = Clock::now().date();
    job.commentFont = m_context.options.pyfont.toQFont();
    // Slips keep the margins and page numbers of the other outputs.
    job.slipPage = PageLayoutFor(m_context.printer);
    job.pageNumberPattern = PageNumberPattern();
    // outputDir stays empty when LastDir throws.
    QString outputDir;
    try {
        outputDir = OutputFolder::LastDir();
    } catch (const std::exception &) {
        // No documents folder to offer: the dialog opens where it likes.
    }
    // The dialog does the slip printing itself; its result is not used here.
    TSlipPrintDialog dialog(students, job, outputDir, m_window);
    DialogService::exec(&dialog);
    m_window->activateWindow();
}

} // namespace tav
