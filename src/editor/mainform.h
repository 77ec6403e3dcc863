#pragma once

#include "addressform.h"
#include "richedit.h"
#include "selection.h"
#include "sentencepanels.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QSet>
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
class QTextCharFormat;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

struct AppContext;
class AppearanceCommands;
class Tdm;
class FormattingToolbar;
class OutputCommands;
class OverviewCommands;
class RecoveryWriter;
struct TRecoveryCopy;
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
    void UpdateEditToolbar(bool enable);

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

    // The stored comment of the current student: loading, saving, the save prompt.
    void ShowCurrentStudent();
    void BitBtn_saveClick();
    void BitBtn_refreshClick();
    // False when the teacher cancelled, or said Yes and the save failed; the caller then stops.
    bool AskToSaveComment();
    // The save itself; false when it failed (the teacher was told).
    bool SaveComment();

    // Drafts of the unsaved comment, and what is said about the store once the window is up.
    void StoreChecksAfterStart();
    RecoveryWriter *RecoveryKeeper() const { return m_recovery; }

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

    // Writing the comment: stock phrases, formatting, clipboard.
    void pmInsertStudentNameClick();
    void pmInsertStudentname2Click();
    void pmInsert1Click();
    void pmInsert2Click();
    void pmInsert3Click();
    void pmInsert4Click();
    void pmInsert5Click();
    void pmInsertTeacherNameClick();
    void pmInsertCurrentDateClick();
    // The formatting commands themselves belong to m_formatting; these run them as the items do.
    void BtnfontboldClick();
    void ColorComboBoxColorSelected(const QColor &color);
    void BtnCutClick();
    void BtnCopyClick();
    void BtnPasteClick();
    void BtnUndoClick();
    void BtnRedoClick();
    void pmPasteSpecialClick() {}
    void pmFontClick();
    void PMRicheditPYPopup();
    void RTFPYSelectionChange();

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
    Address CommentAddress() const { return m_commentAddress; }
    QLabel *PanelAddress = nullptr;

    // Named as the controls they are; tests and style sheets find them by object name too.
    QWidget *TBDock = nullptr;
    QMenuBar *Mainmenu = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar0 = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QToolBar *TB_Pyk = nullptr;

    QSplitter *Splitter1 = nullptr;
    QWidget *Panel_py = nullptr;
    QLabel *panel_tip = nullptr;
    QWidget *TBDock1 = nullptr;
    QToolBar *tbRTF1 = nullptr;
    QToolBar *tbRTF2 = nullptr;
    QToolBar *tbPY = nullptr;
    QToolBar *tbFont = nullptr;
    QToolBar *ToolBar7 = nullptr;
    QToolBar *ToolBar4 = nullptr;
    TRichEdit *RTFPY = nullptr;
    QTextEdit *RTFTemp = nullptr;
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
    QAction *BitBtn_save = nullptr;
    QAction *BitBtn_refresh = nullptr;

    // Formatting.
    QFontComboBox *FontComboBox = nullptr;
    QComboBox *FontSizeComboBox = nullptr;
    QToolButton *ColorComboBox = nullptr;
    QAction *Btnfontbold = nullptr;
    QAction *BtnfontItalic = nullptr;
    QAction *BtnfontUnderline = nullptr;
    QAction *BtnSubScript = nullptr;
    QAction *BtnSuperScript = nullptr;
    QAction *btnLineSpacing = nullptr;
    QAction *btnDoubleLineSpacing = nullptr;
    QAction *btnIncLineSpacing = nullptr;
    QAction *btnDecLineSpacing = nullptr;
    QAction *BtnLeftAlign = nullptr;
    QAction *BtnCenterAlign = nullptr;
    QAction *BtnRightAlign = nullptr;
    QAction *BtnCut = nullptr;
    QAction *BtnCopy = nullptr;
    QAction *BtnPaste = nullptr;
    QAction *btnUndo = nullptr;
    QAction *BtnRedo = nullptr;

    // Quick phrases and the editor's popup.
    QAction *FastText1 = nullptr;
    QAction *FastText2 = nullptr;
    QAction *FastText3 = nullptr;
    QAction *FastText4 = nullptr;
    QAction *FastText5 = nullptr;
    QAction *FastText11 = nullptr;
    QAction *FastText12 = nullptr;
    QAction *FastText13 = nullptr;
    QAction *FastText14 = nullptr;
    QMenu *PMRicheditPY = nullptr;
    QMenu *pmShortKey = nullptr;
    QAction *pmInsertStudentName = nullptr;
    QAction *pmInsertStudentname2 = nullptr;
    QAction *pmInsert1 = nullptr;
    QAction *pmInsert2 = nullptr;
    QAction *pmInsert3 = nullptr;
    QAction *pmInsert4 = nullptr;
    QAction *pmInsert5 = nullptr;
    QAction *pmInsertTeacherName = nullptr;
    QAction *pmInsertCurrentDate = nullptr;
    QAction *pmUndo = nullptr;
    QAction *pmRedo = nullptr;
    QAction *pmCut = nullptr;
    QAction *pmCopy = nullptr;
    QAction *pmPaste = nullptr;
    QAction *pmPasteSpecial = nullptr;
    QAction *pmFont = nullptr;
    QAction *pmDefFont = nullptr;
    QAction *pmBackGround = nullptr;

    bool UpdatingControls = false;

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
    void CreateCommentPanel();
    void CreateMenus();
    void CreateToolbars();
    void CreateFormatToolbars();
    void CreateQuickPhrases();
    void CreatePopupMenus();
    void CreateFirstDraftCommand();
    void ConnectFormatting();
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
    void RTFPYMouseDown(const QPoint &globalPos);
    void RememberPanelWidth();
    void FitFontBox();

    // Formatting helpers.
    void InsertAtCaret(const QString &text);
    void InsertAsFirstLine(const QString &text);
    bool FormattingAllowed() const;
    // Plain text: the whole comment shows in the default comment font.
    void ApplyPlainFont();
    void ApplyPlainFontChoice(const QTextCharFormat &nameAndSize);
    void PasteInChunks(QString text);
    void SetToolbarItemsEnabled(QToolBar *bar, bool enable);
    void UpdateUndoButtons();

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
    // What the window shows for a student, read before anything on screen changes.
    struct TStudentView
    {
        QByteArray comment;
        QString earlier;
        QString conversionFailure;
    };
    // Throws when a read fails; nothing has changed then.
    TStudentView ReadStudentView(const TStudentInfo &selection);
    void ReadEarlierComments(const TStudentInfo &selection, TStudentView *view);
    void ShowStudentView(const TStudentView &view);
    void ShowEarlierComments(const QString &text);
    // Makes next the current student once everything it shows was read; when a read fails the
    // teacher is told and the previous student stays, with the editor as it was.
    bool MoveToStudent(const TStudentInfo &next);
    // The conversion library failed: said once a run, then in the status bar.
    void ReportConversionFailure(const QString &failure);
    bool m_conversionFailureShown = false;
    // The editor's content in the form a save writes.
    QByteArray CommentBytes() const;
    // A stored comment or a draft into the editor, caret at the start, default font for typing.
    void LoadCommentIntoEditor(const QByteArray &bytes, QString *conversionFailure = nullptr);
    void ConnectRecovery();
    void OfferRecoveryAfterStart();
    void ScheduleRecoveryOffer();
    void OfferRecoveryOfCurrentStudent();
    void OpenRecoveryStudent(const TRecoveryCopy &draft);
    void PutRecoveryInEditor(const TRecoveryCopy &draft);
    void InsertSentence(QTreeWidget *tree, int mode);
    // Puts a tree's sentence in at the caret and says so in the status bar.
    void InsertTreeSentence(QTreeWidget *tree, QTreeWidgetItem *node);
    // Keyboard writing: a category's tree by its number, and Enter or Space in a tree.
    void CreateKeyboardCommands();
    void ShowCategory(int index);
    void InsertFromKeyboard(QTreeWidget *tree);
    // The first steps shown in the empty editor while no student is current.
    QString FirstStepsText() const;
    void UpdateFirstSteps();
    void SwitchLibrary(int pykType);
    // The check mark on the library item of PykType.
    void ShowLibraryCheck();
    void UpdateEditToolbarKeepingModified(bool enable);

    // Form of address: the status pane, the trees showing sentences as they would go in, and
    // the text to insert in the comment's form (said in the status bar when it changed).
    void CreateAddressPanel();
    void UpdateCommentAddress();
    void ShowSentenceForms();
    QString InCommentAddress(const QString &text);
    Address m_commentAddress = Address::None;

    void CreateReplaceCommand();
    std::shared_ptr<TReplaceUndo> m_replaceUndo;

    void ShowSentenceUse();
    // Makes a chosen student current and brings the commands in line; false when it could not
    // be read (the teacher was told, nothing changed).
    bool ShowChosenStudent(const TStudentInfo &next);
    FormattingToolbar *m_formatting = nullptr;
    bool m_shown = false;
    bool m_editToolbarEnabled = false;
    // The comment in the editor was stored as rich text: saving it as plain text asks first.
    bool m_shownRich = false;
    // The sentence trees and the example viewers on the left.
    SentencePanels *m_panels = nullptr;
    StatusPanel *m_status = nullptr;
    OutputCommands *m_outputs = nullptr;
    AppearanceCommands *m_appearance = nullptr;
    OverviewCommands *m_overview = nullptr;
    RecoveryWriter *m_recovery = nullptr;
    // Drafts of an earlier run, offered when the teacher reaches their students.
    QSet<QPair<qint32, qint32>> m_recoveryToOffer;
};

} // namespace tav
