#pragma once

#include "addressform.h"
#include "overviewsettings.h"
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
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

struct AppContext;
class Tdm;
class CommentPane;
class DraftRecovery;
class LibraryCommands;
class QuickPhrases;
class RecoveryWriter;
class SentenceUsage;
class WritingCommands;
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
    // Where the kernel lists the keyboard LEDs, read for the lock state at start; tests point
    // it elsewhere.
    static void SetKeyboardLedDirectory(const QString &dir);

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

    // The menu "设置": options, themes, colours and default fonts.
    void mOptionsSettingsClick();
    void mOptionsThemesPopup();
    void mOptionsThemesBackColorClick();
    void m_select_background_pyClick();
    void m_select_background_exampleClick();
    void m_select_background_wordClick();
    void m_select_pyfontClick();
    void m_select_examplefontClick();
    void m_select_wordfontClick();
    void m_select_defaultsettingsClick();

    // Export of comments, printing.
    void btnExportCurrentStudentClick();
    void btnExportCurrentClassClick();
    void m_file_printersetupClick();
    void m_file_pagesetupClick();
    void BitBtn_printClick();
    // The whole class on paper or in one PDF file.
    void m_file_printclassClick();
    void m_file_pdfclassClick();
    void m_file_slipsClick();

    // Tables in and out: a class list from a spreadsheet, the class's comments as one.
    void CreateTableCommands();
    void m_bjgl_importstudentsClick();
    void m_file_exporttableClick();
    void m_bjgl_importcommentsClick();
    QAction *m_bjgl_importstudents = nullptr;
    QAction *m_bjgl_importcomments = nullptr;
    QAction *m_file_exporttable = nullptr;

    // The class overview; the sentence use in the trees, counted again from the class's
    // stored comments; the comment's length in the status bar.
    void m_select_overviewClick();
    void RecountSentenceUse();
    QAction *m_select_overview = nullptr;
    QAction *ToolButton_overview = nullptr;
    QLabel *PanelLength = nullptr;

    // The comment's form of address (你 or 该生), as the status bar shows it; what goes into
    // the comment from the trees, the examples or a first draft takes it.
    Address CommentAddress() const;

    // Named as the controls they are; tests and style sheets find them by object name too.
    QWidget *TBDock = nullptr;
    QMenuBar *Mainmenu = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar0 = nullptr;
    QToolBar *Toolbar2 = nullptr;

    QSplitter *Splitter1 = nullptr;
    QLabel *panel_tip = nullptr;
    QToolBar *tbPY = nullptr;

    QStatusBar *PanelStatus = nullptr;
    QLabel *PanelInfo = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *KeyStatusNum = nullptr;
    QLabel *KeyStatusCapsLock = nullptr;
    QLabel *ClockStatusDate = nullptr;

    // Menus and their items.
    QMenu *m_file = nullptr;
    QAction *m_file_changepassword = nullptr;
    QAction *m_File_ExportCurrentStudent = nullptr;
    QAction *m_file_exportcurrentclass = nullptr;
    QAction *m_file_printclass = nullptr;
    QAction *m_file_pdfclass = nullptr;
    QAction *m_file_slips = nullptr;
    QAction *m_file_printersetup = nullptr;
    QAction *m_file_pagesetup = nullptr;
    QAction *m_file_exit = nullptr;

    QMenu *m_select = nullptr;
    QAction *m_select_class = nullptr;
    QAction *m_select_student = nullptr;
    QAction *m_select_prior = nullptr;
    QAction *m_select_next = nullptr;
    QAction *m_select_first = nullptr;
    QAction *m_select_last = nullptr;
    QAction *m_select_mode = nullptr;

    QMenu *m_bjgl = nullptr;
    QAction *m_bjgl_addstudent = nullptr;
    QAction *m_bjgl_deletestudent = nullptr;
    QAction *m_bjgl_xsgl = nullptr;
    QAction *m_bjgl_add = nullptr;
    QAction *m_bjgl_delete = nullptr;
    QAction *m_bjgl_upgrade = nullptr;

    QMenu *m_xtwh = nullptr;
    QAction *m_xtwh_compactdatabase = nullptr;
    QAction *m_xtwh_backup = nullptr;
    QAction *m_xtwh_restore = nullptr;

    QMenu *mOptions = nullptr;
    QAction *mOptionsSettings = nullptr;
    QAction *mOptionsReopenLast = nullptr;
    QMenu *mOptionsThemes = nullptr;
    QMenu *MRUThemes = nullptr;
    QMenu *m_select_background = nullptr;
    QAction *mOptionsThemesBackColor = nullptr;
    QAction *m_select_background_py = nullptr;
    QAction *m_select_background_example = nullptr;
    QAction *m_select_background_word = nullptr;
    QMenu *m_select_fontsettings = nullptr;
    QAction *m_select_pyfont = nullptr;
    QAction *m_select_examplefont = nullptr;
    QAction *m_select_wordfont = nullptr;
    QAction *m_select_defaultsettings = nullptr;

    QMenu *m_help = nullptr;
    QAction *m_help_help = nullptr;
    QAction *m_help_homepage = nullptr;
    QAction *mHelpSupport = nullptr;
    QAction *m_help_about = nullptr;

    // Toolbar items.
    QAction *ToolButton_Changepassword = nullptr;
    QAction *ToolButton_PageSetup = nullptr;
    QAction *btnPrint = nullptr;
    QAction *ToolButton_selectclass = nullptr;
    QAction *ToolButton_student = nullptr;
    QAction *Btnprior = nullptr;
    QAction *Btnnext = nullptr;
    QAction *Btnfirst = nullptr;
    QAction *Btnlast = nullptr;
    QAction *Btnadd = nullptr;
    QAction *Btndelete = nullptr;
    QAction *BtnSwitch = nullptr;
    QAction *Btnxsgl = nullptr;
    QAction *BtnAbout = nullptr;
    QAction *BitBtn_print = nullptr;
    QAction *btnExportCurrentStudent = nullptr;
    QAction *btnExportCurrentClass = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    void CreateStatusBar();
    void CreateMenus();
    void CreateToolbars();
    void CreateCommentFileBar();
    void ConnectNavigation();
    void ConnectMaintenance();
    void ApplyBackupSettings();
    void ShowNoteFromLastRun();
    void ConnectAppearance();
    void ConnectOutput();

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void UpdateClock();
    void UpdateKeyStatus();
    void RememberPanelWidth();
    bool HintsShownFor(QObject *watched) const;
    void ShowControlHint(QWidget *control, bool entered);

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
    void UpdateEditToolbarKeepingModified(bool enable);

    // The trees show their sentences as they would go into the comment.
    void ShowSentenceForms();

    // The library commands and the way sentences go into the comment, as parts.
    void CreateLibraryCommands();
    void PlaceLibraryCommands();
    LibraryCommands *m_library = nullptr;
    WritingCommands *m_writing = nullptr;

    // Overview, sentence use and comment length.
    void CreateOverviewCommands();
    void FollowClassInSentenceUse();
    void ShowSentenceUse();
    void UpdateCommentLength();
    // Makes a chosen student current and brings the commands in line; false when it could not
    // be read (the teacher was told, nothing changed).
    bool ShowChosenStudent(const TStudentInfo &next);
    qint32 m_usageClassId = 0;
    std::shared_ptr<const SentenceUsage> m_sentenceUse;
    TOverviewSettings m_lengthTarget;

    QTimer *m_clockTimer = nullptr;
    bool m_shown = false;
    bool m_numLock = false;
    bool m_capsLock = false;
    // The sentence trees and the example viewers on the left.
    SentencePanels *m_panels = nullptr;
    // The comment being written, its stock phrases and its drafts.
    void CreateCommentPanel();
    CommentPane *m_pane = nullptr;
    // The pane's editor, which many commands of the window still reach.
    TRichEdit *RTFPY = nullptr;
    QuickPhrases *m_phrases = nullptr;
    DraftRecovery *m_recovery = nullptr;
};

} // namespace tav
