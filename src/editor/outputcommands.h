#pragma once

#include <QObject>
#include <functional>

class QAction;
class QTextEdit;
class QWidget;

namespace tav {

struct AppContext;
struct CommandState;
class Tdm;
class TRichEdit;

// The comments leaving the program: the current student's or the whole class's exported as a
// document, the class printed, as one PDF file, as slips or as a table; printer and page
// setup. The window places the items; the part runs them.
class OutputCommands : public QObject
{
    Q_OBJECT
public:
    // What the part asks of the rest of the window.
    struct Host
    {
        // The save prompt before a class output; false stops the command.
        std::function<bool()> askToSaveComment;
        // The conversion library failed while a class export made plain text.
        std::function<void(const QString &failure)> reportConversionFailure;
    };
    // The menu and toolbar items, named as their objects.
    struct Items
    {
        QAction *m_File_ExportCurrentStudent = nullptr;
        QAction *m_file_exportcurrentclass = nullptr;
        QAction *m_file_pdfclass = nullptr;
        QAction *m_file_exporttable = nullptr;
        QAction *m_file_printclass = nullptr;
        QAction *m_file_slips = nullptr;
        QAction *m_file_printersetup = nullptr;
        QAction *m_file_pagesetup = nullptr;
        QAction *ToolButton_PageSetup = nullptr;
        QAction *btnPrint = nullptr;
        QAction *BitBtn_print = nullptr;
        QAction *btnExportCurrentStudent = nullptr;
        QAction *btnExportCurrentClass = nullptr;
    };

    // editor is the comment being written; assembly a hidden editor the class export is put
    // together in.
    OutputCommands(AppContext &context, TRichEdit *editor, QTextEdit *assembly, QWidget *window,
                   Host host);

    const Items &items() const { return m_items; }
    // The student's outputs need a current student, the class's a current class.
    void updateCommands(const CommandState &state);

private:
    void btnExportCurrentStudentClick();
    void btnExportCurrentClassClick();
    void m_file_printersetupClick();
    void m_file_pagesetupClick();
    void BitBtn_printClick();
    void m_file_printclassClick();
    void m_file_pdfclassClick();
    void m_file_slipsClick();
    void m_file_exporttableClick();

    AppContext &m_context;
    Tdm &m_data;
    TRichEdit *m_editor;
    QTextEdit *m_assembly;
    QWidget *m_window;
    Host m_host;
    Items m_items;
};

} // namespace tav
