#pragma once

#include "addressform.h"
#include "richedit.h"
#include "selection.h"
#include "sentencepanels.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

struct AppContext;
class Tdm;
class AppearanceCommands;
class CommentPane;
class DraftRecovery;
class OutputCommands;
class OverviewCommands;
class QuickPhrases;
class RecoveryWriter;
class StatusPanel;
class TFindDialog;
struct TReplaceUndo;
struct TFontSetting;

// The main window: the sentence library or the examples on the left, the comment editor with
// its toolbars on the right, the status bar below.
class Tmainform : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tmainform(AppContext &context, QWidget *parent = nullptr);
    ~Tmainform() override;

    // Operations other windows call.
    void ApplyInterfaceColor();
    void ApplyBackgroundsAndFonts();
    // The background and text colours of the comment editor, the viewers and the trees.
    void ApplyPaneColors();
    void ShowSelectionCaption(const TStudentInfo &selection);
    void ShowHintInStatusBar(const QString &hint);
    void ApplyToolbarCaptions();
    void ApplyHintSettings();

    // Makes a selection current: the editor opens for a student, the caption follows.
    void SetSelection(const TStudentInfo &selection);
    bool IsStudentSelected() const;

    // The tree images: 0 praise, 1 neutral, 2 criticism, 3 the selected sentence.
    static QIcon TreeImage(int index) { return SentencePanels::ToneImage(index); }
    // A sentence node's library text; the node shows it in the comment's form of address.
    static constexpr int kSentenceRole = SentencePanels::kSentenceRole;

    // The working-mode switch and the help command.
    void m_select_modeClick();
    void m_help_helpClick();

    // Current class and student: choosing, stepping, and which commands are enabled.
    void m_select_classClick();
    void m_select_studentClick();
    void m_select_firstClick();
    void m_select_priorClick();
    void m_select_nextClick();
    void m_select_lastClick();
    void UpdateNavigationCommands();
    // The class has no student: red tip, student commands off, editor empty and read-only.
    void EnterNoStudentState();

    // The comment pane's operations the window's commands use.
    void UpdateEditToolbar(bool enable);
    void ShowCurrentStudent();
    // False when the teacher cancelled, or said Yes and the save failed; the caller then stops.
    bool AskToSaveComment();
    // Drafts of the unsaved comment.
    RecoveryWriter *RecoveryKeeper() const;

    // The library items: the panels come from another library file from now on.
    void TBSub_PykXiaoxueClick();
    void TBSub_PykChuzhongClick();
    void TBSub_PykGaozhongClick();

    // The sentence trees and the example viewers.
    void LoadSentencePanels();
    // Loads the panels; a damaged library is reported ("读取评语库失败！") and false returned.
    bool TryLoadSentencePanels();
    void BitBtn_addselectedClick();

    // Sentence and example maintenance; the panels follow what was saved there.
    void m_xtwh_pykwhClick();
    void m_xtwh_pylzwhClick();

    // Class and student management dialogs.
    void m_bjgl_addClick();
    void m_bjgl_deleteClick();
    void m_bjgl_addstudentClick();
    void m_bjgl_deletestudentClick();
    void m_bjgl_xsglClick();
    void m_bjgl_upgradeClick();

    // Looking after py.dat, and the About box.
    void m_xtwh_compactdatabaseClick();
    void m_xtwh_backupClick();
    void m_xtwh_restoreClick();
    void m_help_aboutClick();
    // No class chosen, as at start: the caption, the tip and the commands say so.
    void EnterNoClassState();
    // After py.dat was replaced: the current class and student as the new file holds them.
    void ReloadAfterRestore();

    // Search in the library.
    void m_file_searchClick();
    void FindDialogShow();
    void FindDialogFind();
    void FindDialogInsert();
    void FindDialogClosed();

    // A class list or comments from a spreadsheet.
    void CreateTableCommands();
    void m_bjgl_importstudentsClick();
    void m_bjgl_importcommentsClick();
    QAction *m_bjgl_importstudents = nullptr;
    QAction *m_bjgl_importcomments = nullptr;

    // The sentence use in the trees, counted again from the class's stored comments.
    void RecountSentenceUse();
    // A first draft of the comment from chosen tones per category.
    void m_select_composeClick();

    // Find and replace in the stored comments of the class or of all classes.
    void m_select_replaceClick();
    QAction *m_select_replace = nullptr;
    // Runs once, just before a replace changes stored comments; false stops the replace.
    bool BeforeCommentsReplaced();

    // The comment's form of address (你 or 该生), as the status bar shows it; what goes into
    // the comment from the trees, the examples or a first draft takes it.
    Address CommentAddress() const;

    // Named as the controls they are; tests and style sheets find them by object name too.
    QWidget *TBDock = nullptr;
    QMenuBar *Mainmenu = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar0 = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QToolBar *TB_Pyk = nullptr;

    QSplitter *Splitter1 = nullptr;
    QLabel *panel_tip = nullptr;
    QToolBar *tbPY = nullptr;
    TFindDialog *FindDialog = nullptr;

    // Menus and their items.
    QMenu *m_file = nullptr;
    QAction *m_file_changepassword = nullptr;
    QAction *m_file_search = nullptr;
    QAction *m_file_exit = nullptr;

    QMenu *m_select = nullptr;
    QAction *m_select_class = nullptr;
    QAction *m_select_student = nullptr;
    QAction *m_select_prior = nullptr;
    QAction *m_select_next = nullptr;
    QAction *m_select_first = nullptr;
    QAction *m_select_last = nullptr;
    QAction *m_select_mode = nullptr;
    QMenu *m_select_category = nullptr;
    QList<QAction *> m_categoryActions;
    QAction *m_select_editor = nullptr;
    QAction *m_select_compose = nullptr;
    QAction *BtnCompose = nullptr;
    QMenu *m_select_Pyk = nullptr;
    QMenu *TBSub_Pyk = nullptr;
    QAction *TBSub_PykXiaoxue = nullptr;
    QAction *TBSub_PykChuzhong = nullptr;
    QAction *TBSub_PykGaozhong = nullptr;

    QMenu *m_bjgl = nullptr;
    QAction *m_bjgl_addstudent = nullptr;
    QAction *m_bjgl_deletestudent = nullptr;
    QAction *m_bjgl_xsgl = nullptr;
    QAction *m_bjgl_add = nullptr;
    QAction *m_bjgl_delete = nullptr;
    QAction *m_bjgl_upgrade = nullptr;

    QMenu *m_xtwh = nullptr;
    QAction *m_xtwh_pykwh = nullptr;
    QAction *m_xtwh_pylzwh = nullptr;
    QAction *m_xtwh_compactdatabase = nullptr;
    QAction *m_xtwh_backup = nullptr;
    QAction *m_xtwh_restore = nullptr;

    QMenu *mOptions = nullptr;

    QMenu *m_help = nullptr;
    QAction *m_help_help = nullptr;
    QAction *m_help_homepage = nullptr;
    QAction *mHelpSupport = nullptr;
    QAction *m_help_about = nullptr;

    // Toolbar items.
    QAction *ToolButton_Changepassword = nullptr;
    QAction *ToolButton_selectclass = nullptr;
    QAction *ToolButton_student = nullptr;
    QAction *ToolButton_find = nullptr;
    QAction *Btnprior = nullptr;
    QAction *Btnnext = nullptr;
    QAction *Btnfirst = nullptr;
    QAction *Btnlast = nullptr;
    QAction *Btnadd = nullptr;
    QAction *Btndelete = nullptr;
    QAction *BtnSwitch = nullptr;
    QAction *Btnxsgl = nullptr;
    QAction *BtnAbout = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    AppContext &m_context;
    Selection &m_selection;
    Tdm &m_data;
    const TStudentInfo &CurrentSelection() const { return m_selection.current(); }
    // The window's own moves commit what they have already shown.
    void CommitSelection(const TStudentInfo &next);
    // A dialog changed the selection: caption, comment and commands follow.
    void FollowSelection(const TStudentInfo &previous);
    bool m_committingSelection = false;
    // Construction, in parts.
    void CreateRegions();
    void CreateMenus();
    void CreateToolbars();
    void CreateCommentFileBar();
    void CreateFirstDraftCommand();
    void ConnectNavigation();
    void ConnectSentencePanels();
    void ConnectMaintenance();
    void ApplyBackupSettings();
    void ShowNoteFromLastRun();
    // The status bar, the outputs, the appearance and the overview.
    void CreateParts();
    // The options changed: the window takes them again.
    void ApplyOptions();

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void RememberPanelWidth();

    // Navigation and remark helpers.
    enum class StepKind
    {
        First,
        Prior,
        Next,
        Last
    };
    void StepStudent(StepKind kind);
    // Makes the class of next current, with its student or else its first one; false when the
    // student could not be read (nothing changed then).
    bool EnterClass(TStudentInfo next);
    // The class and student of the last exit, when the setting asks for them.
    void ReopenLastSelection();
    template <typename Picker, typename... Extra>
    std::optional<TStudentInfo> SaveThenPick(const Extra &...extra);
    // Makes next the current student once everything it shows was read; when a read fails the
    // teacher is told and the previous student stays, with the editor as it was.
    bool MoveToStudent(const TStudentInfo &next);
    // The conversion library failed: said once a run, then in the status bar.
    void ReportConversionFailure(const QString &failure);
    bool FormattingAllowed() const;
    void InsertSentence(QTreeWidget *tree, int mode);
    // Puts a tree's sentence in at the caret and says so in the status bar.
    void InsertTreeSentence(QTreeWidget *tree, QTreeWidgetItem *node);
    // Keyboard writing: a category's tree by its number, and Enter or Space in a tree.
    void CreateKeyboardCommands();
    void ShowCategory(int index);
    void InsertFromKeyboard(QTreeWidget *tree);
    void SwitchLibrary(int pykType);
    // The check mark on the library item of PykType.
    void ShowLibraryCheck();
    void UpdateEditToolbarKeepingModified(bool enable);

    // Form of address: the status pane, the trees showing sentences as they would go in, and
    // the text to insert in the comment's form (said in the status bar when it changed).
    void ShowSentenceForms();
    QString InCommentAddress(const QString &text);

    void CreateReplaceCommand();
    std::shared_ptr<TReplaceUndo> m_replaceUndo;

    void ShowSentenceUse();
    // Makes a chosen student current and brings the commands in line; false when it could not
    // be read (the teacher was told, nothing changed).
    bool ShowChosenStudent(const TStudentInfo &next);
    bool m_shown = false;
    // The sentence trees and the example viewers on the left.
    SentencePanels *m_panels = nullptr;
    StatusPanel *m_status = nullptr;
    OutputCommands *m_outputs = nullptr;
    AppearanceCommands *m_appearance = nullptr;
    OverviewCommands *m_overview = nullptr;
    // The comment being written, its stock phrases and its drafts.
    void CreateCommentPanel();
    CommentPane *m_pane = nullptr;
    // The pane's editor, which many commands of the window still reach.
    TRichEdit *RTFPY = nullptr;
    QuickPhrases *m_phrases = nullptr;
    DraftRecovery *m_recovery = nullptr;
};

} // namespace tav
