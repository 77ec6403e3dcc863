/*
 * Builds and carries out the main window's commands over the sentence library and the stored
 * comments: choosing the library, maintaining sentences and examples, searching the panels,
 * replacing text in a class's comments and drafting a comment. The constructor makes every action
 * once, parented to the window, and updateCommands later enables replace and compose from the
 * selection. A library switch closes the library connection, points it at another file and reopens
 * it. When the open or the load fails, it falls back to the previous connection string and type.
 * Anything touching the rest of the window goes through the Callbacks, such as the save prompt,
 * the progress bar and insertion into the comment.
 */
#include "librarycommands.h"

#include "appcontext.h"
#include "appdir.h"
#include "autobackup.h"
#include "commentreplacedialog.h"
#include "connectionstring.h"
#include "datamodule.h"
#include "dberror.h"
#include "dialogservice.h"
#include "examplemaintenanceform.h"
#include "finddialog.h"
#include "firstdraftdialog.h"
#include "firstdraftsources.h"
#include "librarysearch.h"
#include "messagebox.h"
#include "richedit.h"
#include "sentencemaintenanceform.h"
#include "sentencepanels.h"
#include "settings.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>
#include <stdexcept>

namespace tav {

namespace {

// Runs the window modally and reads its change flag once it has closed.
template <typename Window> bool RunAndAskChanged(Window &window, bool (Window::*changed)() const)
{
    DialogService::exec(&window);
    // The member pointer lets both maintenance windows share this helper although their flags
    // differ, LibrarySaved for one and ExamplesChanged for the other.
    return (window.*changed)();
}

} // namespace

LibraryCommands::LibraryCommands(AppContext &context, SentencePanels &panels, TRichEdit *editor,
                                 Callbacks callbacks, QWidget *window)
    : QObject(window), m_context(context), m_data(*context.data), m_panels(panels),
      m_editor(editor), m_callbacks(std::move(callbacks)), m_window(window),
      m_replaceUndo(std::make_unique<TReplaceUndo>())
{
    setObjectName(QStringLiteral("LibraryCommands"));
    CreateLibraryChoice();
    CreateCommands();
}

LibraryCommands::~LibraryCommands() = default;

void LibraryCommands::CreateLibraryChoice()
{
    TB_Pyk = MakeToolBar(QStringLiteral("TB_Pyk"), m_window);
    TB_Pyk->hide();
    TBSub_Pyk = new QMenu(QStringLiteral("评语库选择"), m_window);
    TBSub_Pyk->setObjectName(QStringLiteral("TBSub_Pyk"));
    // The toolbar holds only the submenu's action, so TBSub_Pyk and m_select_Pyk list the same
    // three QAction objects.
    TB_Pyk->addAction(TBSub_Pyk->menuAction());
    m_select_Pyk = new QMenu(QStringLiteral("评语库"), m_window);
    m_select_Pyk->setObjectName(QStringLiteral("m_select_Pyk"));
    m_select_Pyk->menuAction()->setObjectName(QStringLiteral("m_select_Pyk"));
    m_select_Pyk->setToolTipsVisible(false);
    TBSub_PykXiaoxue =
        MakeAction(m_window, QStringLiteral("TBSub_PykXiaoxue"), QStringLiteral("小学评语库(&X)"));
    TBSub_PykChuzhong =
        MakeAction(m_window, QStringLiteral("TBSub_PykChuzhong"), QStringLiteral("初中评语库(&C)"));
    TBSub_PykGaozhong =
        MakeAction(m_window, QStringLiteral("TBSub_PykGaozhong"), QStringLiteral("高中评语库(&G)"));
    // A QActionGroup is exclusive by default: checking one library unchecks the other two.
    auto *pykGroup = new QActionGroup(m_window);
    for (QAction *a : {TBSub_PykXiaoxue, TBSub_PykChuzhong, TBSub_PykGaozhong}) {
        a->setCheckable(true);
        pykGroup->addAction(a);
        TBSub_Pyk->addAction(a);
        m_select_Pyk->addAction(a);
    }
    // triggered fires on a user's pick and not on setChecked, so the setChecked calls in
    // ShowLibraryCheck do not start another switch.
    connect(TBSub_PykXiaoxue, &QAction::triggered, this, &LibraryCommands::TBSub_PykXiaoxueClick);
    connect(TBSub_PykChuzhong, &QAction::triggered, this, &LibraryCommands::TBSub_PykChuzhongClick);
    connect(TBSub_PykGaozhong, &QAction::triggered, this, &LibraryCommands::TBSub_PykGaozhongClick);
}

void LibraryCommands::CreateCommands()
{
    m_xtwh_pykwh = MakeAction(m_window, QStringLiteral("m_xtwh_pykwh"),
                              QStringLiteral("评语例句维护"), {}, "library");
    m_xtwh_pylzwh = MakeAction(m_window, QStringLiteral("m_xtwh_pylzwh"),
                               QStringLiteral("评语范例维护"), {}, "examples");
    connect(m_xtwh_pykwh, &QAction::triggered, this, &LibraryCommands::m_xtwh_pykwhClick);
    connect(m_xtwh_pylzwh, &QAction::triggered, this, &LibraryCommands::m_xtwh_pylzwhClick);

    m_file_search =
        MakeAction(m_window, QStringLiteral("m_file_search"), QStringLiteral("搜索(&F)..."),
                   QStringLiteral("在评语例句/范例中查找关键字"), "find");
    m_file_search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ToolButton_find = MakeAction(m_window, QStringLiteral("ToolButton_find"),
                                 QStringLiteral("查找"), QStringLiteral("查找文本"), "find");
    // The toolbar button forwards to the menu action, so both run the same search and Ctrl+F lives
    // on one action only.
    connect(ToolButton_find, &QAction::triggered, m_file_search, &QAction::trigger);
    connect(m_file_search, &QAction::triggered, this, &LibraryCommands::m_file_searchClick);

    m_select_replace = MakeAction(
        m_window, QStringLiteral("m_select_replace"), QStringLiteral("在全班评语中查找替换(&R)..."),
        QStringLiteral("在已保存的评语中查找文字，替换选中的地方"), "find");
    m_select_replace->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // Stays off until updateCommands reports a selected class.
    m_select_replace->setEnabled(false);
    connect(m_select_replace, &QAction::triggered, this, &LibraryCommands::m_select_replaceClick);

    m_select_compose = MakeAction(m_window, QStringLiteral("m_select_compose"),
                                  QStringLiteral("起草评语(&D)"), {}, "compose");
    m_select_compose->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    m_select_compose->setShortcutContext(Qt::WindowShortcut);
    BtnCompose = MakeAction(m_window, QStringLiteral("BtnCompose"), QStringLiteral("起草评语"),
                            QStringLiteral("起草评语 (Ctrl+Shift+D)"), "compose");
    connect(BtnCompose, &QAction::triggered, m_select_compose, &QAction::trigger);
    connect(m_select_compose, &QAction::triggered, this, &LibraryCommands::m_select_composeClick);
    // The button follows the comment toolbar, which is on while a student is current.
    connect(BtnCompose, &QAction::enabledChanged, m_select_compose, &QAction::setEnabled);
    // Off at start; from here on updateCommands sets only BtnCompose, and the menu item follows
    // through the enabledChanged connection.
    BtnCompose->setEnabled(false);
    m_select_compose->setEnabled(false);
}

void LibraryCommands::updateCommands(const CommandState &state)
{
    // A replace needs a class, a draft needs a student.
    m_select_replace->setEnabled(state.classSelected);
    BtnCompose->setEnabled(state.studentSelected);
}

// --- Loading the panels and the library choice ---

void LibraryCommands::LoadSentencePanels()
{
    // The bar is shared with the paste, which sets a range of its own.
    m_callbacks.startProgress(100);
    // The window is disabled while processEvents runs below, so clicks during the load cannot
    // start other commands.
    m_window->setEnabled(false);
    // Whatever happens, the window comes back.
    struct Restore
    {
        LibraryCommands *commands;
        // Runs on a normal return and when m_panels.Load throws, so the catch in
        // TryLoadSentencePanels finds the window enabled again and the progress ended.
        ~Restore()
        {
            commands->m_window->setEnabled(true);
            commands->m_callbacks.endProgress();
        }
    } restore{this};

    // Lets the disabled window and the started bar paint before the load begins.
    QCoreApplication::processEvents();
    m_callbacks.setProgress(1);
    // Each report from Load moves the bar and lets the window repaint.
    m_panels.Load([this](int done) {
        m_callbacks.setProgress(done);
        QCoreApplication::processEvents();
    });
    // panelsLoaded is optional; a load that throws never reaches it.
    if (m_callbacks.panelsLoaded)
        m_callbacks.panelsLoaded();
}

bool LibraryCommands::TryLoadSentencePanels()
{
    try {
        LoadSentencePanels();
        return true;
    } catch (const std::exception &e) {
        // A DbError is shown with its own message(); any other exception is shown with what(),
        // read in the local 8-bit encoding.
        const auto *db = dynamic_cast<const DbError *>(&e);
        MessageBox::error(QStringLiteral("读取评语库失败！\n") +
                          (db ? db->message() : QString::fromLocal8Bit(e.what())));
        return false;
    }
}

void LibraryCommands::ShowLibraryCheck()
{
    // PykType 1, 2 or 3 checks one item; any other value leaves all three unchecked.
    const int pyk = m_context.options.PykType;
    TBSub_PykXiaoxue->setChecked(pyk == 1);
    TBSub_PykChuzhong->setChecked(pyk == 2);
    TBSub_PykGaozhong->setChecked(pyk == 3);
}

void LibraryCommands::TBSub_PykXiaoxueClick()
{
    SwitchLibrary(1);
}

void LibraryCommands::TBSub_PykChuzhongClick()
{
    SwitchLibrary(2);
}

void LibraryCommands::TBSub_PykGaozhongClick()
{
    SwitchLibrary(3);
}

void LibraryCommands::SwitchLibrary(int pykType)
{
    Connection &library = m_data.ADOConn;
    const QString previous = library.connectionString();
    const int previousType = m_context.options.PykType;
    // Restores the previous connection string, type and check mark, then reopens; returns true
    // only when the previous library opens again.
    auto goBack = [&] {
        library.close();
        library.setConnectionString(previous);
        m_context.options.PykType = quint8(previousType);
        ShowLibraryCheck();
        try {
            library.open();
            return true;
        } catch (const DbError &e) {
            // The previous library is gone too: say so now, not at the next panel load.
            MessageBox::show(QStringLiteral("无法连接评语库！\n") + e.message(),
                             QStringLiteral("错误"), MessageBox::Icon::Error);
            return false;
        }
    };

    library.close();
    // The file name comes from Tdm::LibraryFileName for the chosen type, through AppFile, with the
    // same database password as before.
    library.setConnectionString(BuildConnectionString(AppFile(Tdm::LibraryFileName(pykType)),
                                                      m_context.options.DatabasePassword));
    try {
        library.open();
    } catch (const DbError &) {
        // A missing or unreadable file: the previous library stays, without a word.
        goBack();
        return;
    }
    // Type and check mark change only once the new file has opened.
    m_context.options.PykType = quint8(pykType);
    ShowLibraryCheck();
    // A database that opens but holds no library: back to the one that worked.
    if (!TryLoadSentencePanels() && goBack())
        LoadSentencePanels();
}

// --- Sentence and example maintenance: the panels follow what was saved there ---

void LibraryCommands::m_xtwh_pykwhClick()
{
    TForm_xtwh_pykwh window(m_data, m_context.sentenceWindow, m_context.theme, m_context.options,
                            m_window);
    // Panels reload only when the window reports a saved library; a failed reload is reported by
    // TryLoadSentencePanels, and the command goes on.
    if (RunAndAskChanged(window, &TForm_xtwh_pykwh::LibrarySaved))
        TryLoadSentencePanels();
    m_window->activateWindow();
}

void LibraryCommands::m_xtwh_pylzwhClick()
{
    TForm_xtwh_pylszwh window(m_data, m_context.theme, m_context.options, m_window);
    if (RunAndAskChanged(window, &TForm_xtwh_pylszwh::ExamplesChanged))
        m_panels.LoadExamples();
    m_window->activateWindow();
}

// --- Searching the sentence trees and the example viewers through the find dialog ---

void LibraryCommands::m_file_searchClick()
{
    // The find dialog is made on first use and then kept, parented to the window, with its signals
    // wired once.
    if (!FindDialog) {
        FindDialog = new TFindDialog(m_window);
        connect(FindDialog, &TFindDialog::shown, this, &LibraryCommands::FindDialogShow);
        connect(FindDialog, &TFindDialog::findNext, this, &LibraryCommands::FindDialogFind);
        connect(FindDialog, &TFindDialog::insertFound, this, &LibraryCommands::FindDialogInsert);
        connect(FindDialog, &TFindDialog::closed, this, &LibraryCommands::FindDialogClosed);
    }
    // A second Ctrl+F while the dialog is open only brings it forward, with focus in its text
    // field.
    if (FindDialog->isVisible()) {
        FindDialog->activateWindow();
        FindDialog->FindText->setFocus();
        return;
    }
    FindDialog->show();
}

void LibraryCommands::FindDialogShow()
{
    // Tag is set back to 0 on each opening and handed to LibrarySearch::InTrees on every find.
    FindDialog->Tag = 0;
    FindDialog->btnInsert->setEnabled(false);
    // Insert waits for a found sentence and is hidden in example mode, where only the viewers are
    // searched.
    FindDialog->btnInsert->setVisible(!m_panels.ExampleMode());
}

void LibraryCommands::FindDialogInsert()
{
    // value() yields null for a category with no tree instead of reading past the list.
    QTreeWidget *tree = m_panels.Trees().value(m_panels.CurrentCategory());
    if (!tree || m_panels.ExampleMode())
        return;
    m_callbacks.insertFromTree(tree);
}

void LibraryCommands::FindDialogClosed()
{
    // Back to the sentence found, where Enter puts it in; or to the comment.
    QTreeWidget *tree = m_panels.Trees().value(m_panels.CurrentCategory());
    if (!m_panels.ExampleMode() && tree)
        tree->setFocus();
    else
        m_editor->setFocus();
}

void LibraryCommands::FindDialogFind()
{
    const QString text = FindDialog->findText();
    const bool down = FindDialog->searchDown();
    const bool exampleMode = m_panels.ExampleMode();
    LibrarySearch::Outcome outcome;
    if (exampleMode) {
        // A current viewer that is missing or not a QTextEdit ends the find without a message.
        auto *viewer = qobject_cast<QTextEdit *>(m_panels.CurrentExampleViewer());
        if (!viewer)
            return;
        outcome = LibrarySearch::InViewer(viewer, text, down);
    } else {
        int category = m_panels.CurrentCategory();
        // category goes in as the current one and comes back as the one holding the match, so a
        // hit in another tree switches the panels there.
        outcome = LibrarySearch::InTrees(m_panels.Trees(), &category, text, down, FindDialog->Tag);
        if (outcome == LibrarySearch::Outcome::Found && category != m_panels.CurrentCategory())
            m_panels.SetCurrentCategory(category);
        // Insert is enabled exactly while the last search in the trees found something.
        FindDialog->btnInsert->setEnabled(outcome == LibrarySearch::Outcome::Found);
    }
    // Only Missed closes the dialog and shows the message; any other outcome leaves the dialog
    // open for the next find.
    if (outcome != LibrarySearch::Outcome::Missed)
        return;
    FindDialog->close();
    MessageBox::show(LibrarySearch::NotFoundMessage(text, exampleMode && down),
                     QStringLiteral("信息"), MessageBox::Icon::Information);
}

// --- "在全班评语中查找替换" ---

bool LibraryCommands::BeforeCommentsReplaced()
{
    // The one place where the store is secured before many comments change at once. A backup
    // that fails is reported by the backups themselves and does not stop the replace, which
    // can still be undone.
    m_data.Backups.before(AutoBackup::Occasion::Replace);
    return true;
}

void LibraryCommands::m_select_replaceClick()
{
    const TStudentInfo &current = m_context.selection->current();
    // No class, or a save prompt that was refused, ends the command here, before anything is
    // built.
    if (!IsClassSelected(current) || !m_callbacks.askToSaveComment())
        return;
    TReplaceRequest request;
    // The replace works on the comment store (Conn), not on the library connection.
    request.Store = &m_data.Conn;
    request.ClassId = current.ClassId;
    request.SortMode = m_context.options.DefaultStudentSortMode;
    request.Undo = m_replaceUndo.get();
    request.BeforeChange = [this] { return BeforeCommentsReplaced(); };
    // The window's commentsReplaced goes to the dialog unchanged.
    request.AfterChange = m_callbacks.commentsReplaced;
    TCommentReplaceDialog dialog(std::move(request), m_window);
    DialogService::exec(&dialog);
    m_window->activateWindow();
    m_editor->setFocus();
}

// --- "起草评语": a first draft of the current student's comment ---

void LibraryCommands::m_select_composeClick()
{
    if (!m_callbacks.formattingAllowed())
        return;
    // A copy, so the name and ids used below stay as they were while the dialog runs.
    const TStudentInfo current = m_context.selection->current();
    TFirstDraftRequest request;
    // Both loads run before the dialog opens; a std::exception from either stops the draft with a
    // message.
    try {
        Query library(&m_data.ADOConn);
        request.Library = LoadComposerLibrary(library);
        Query comments(&m_data.Conn);
        // The library comes from the library connection, the classmates' comments from the comment
        // store.
        request.ClassComments = LoadClassmateComments(comments, current.ClassId, current.StudentId);
    } catch (const std::exception &e) {
        MessageBox::show(QStringLiteral("对不起！意外错误，无法起草评语。") +
                             QString::fromUtf8(e.what()),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    request.StudentName = current.StudentName;
    // Example: class 12 and student 5 give the key "12/5".
    request.StudentKey = QStringLiteral("%1/%2").arg(current.ClassId).arg(current.StudentId);
    request.Present = m_editor->toPlainText();
    // Each opening gets a new seed from the global generator.
    request.Seed = QRandomGenerator::global()->generate();

    TFirstDraftDialog dialog(request, m_context.firstDraft, m_window);
    const bool accepted = DialogService::exec(&dialog) == QDialog::Accepted;
    m_window->activateWindow();
    m_editor->setFocus();
    // A cancel or an empty draft leaves the comment untouched.
    if (!accepted || dialog.FirstDraftText().isEmpty())
        return;
    // The draft passes through inCommentAddress first, so it follows the comment's form of
    // address.
    const QString draft = m_callbacks.inCommentAddress(dialog.FirstDraftText());
    // One edit block: one undo takes the whole draft out again.
    QTextCursor cursor = m_editor->textCursor();
    cursor.beginEditBlock();
    // A selection is replaced by the draft; without one, nothing is removed.
    cursor.removeSelectedText();
    // The name line starts a line of its own, not the end of what is already written.
    if (!cursor.atBlockStart())
        cursor.insertBlock();
    cursor.insertText(draft);
    cursor.endEditBlock();
    // The editor takes the cursor as it stands after the insert, so the caret sits at the end of
    // the draft.
    m_editor->setTextCursor(cursor);
}

} // namespace tav
