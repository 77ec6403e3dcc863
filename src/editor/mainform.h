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
class LibraryCommands;
class ManagementCommands;
class NavigationCommands;
class OutputCommands;
class OverviewCommands;
class QuickPhrases;
class RecoveryWriter;
class StatusPanel;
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

    // What tests and benchmarks drive directly; everything else goes through the controls.
    // Makes a selection current: the editor opens for a student, the caption follows.
    void SetSelection(const TStudentInfo &selection);
    void ShowSelectionCaption(const TStudentInfo &selection);
    // Which commands are enabled, as the current class and student allow.
    void UpdateNavigationCommands();
    void ShowCurrentStudent();
    // Drafts of the unsaved comment.
    RecoveryWriter *RecoveryKeeper() const;

    // The tree images: 0 praise, 1 neutral, 2 criticism, 3 the selected sentence.
    static QIcon TreeImage(int index) { return SentencePanels::ToneImage(index); }
    // A sentence node's library text; the node shows it in the comment's form of address.
    static constexpr int kSentenceRole = SentencePanels::kSentenceRole;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // What the parts ask of the window.
    void ApplyInterfaceColor();
    void ApplyBackgroundsAndFonts();
    // The background and text colours of the comment editor, the viewers and the trees.
    void ApplyPaneColors();
    void ShowHintInStatusBar(const QString &hint);
    void ApplyToolbarCaptions();
    void ApplyHintSettings();

    bool IsStudentSelected() const;

    // The working-mode switch and the help command.
    void m_select_modeClick();
    void m_help_helpClick();

    // The class has no student: red tip, student commands off, editor empty and read-only.
    void EnterNoStudentState();

    // The About box.
    void m_help_aboutClick();
    // No class chosen, as at start: the caption, the tip and the commands say so.
    void EnterNoClassState();

    // Named as the controls they are; tests and style sheets find them by object name too.
    QWidget *TBDock = nullptr;
    QMenuBar *Mainmenu = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar0 = nullptr;
    QToolBar *Toolbar2 = nullptr;

    QSplitter *Splitter1 = nullptr;
    QLabel *panel_tip = nullptr;
    QToolBar *tbPY = nullptr;

    // Menus and their items.
    QMenu *m_file = nullptr;
    QAction *m_file_changepassword = nullptr;
    QAction *m_file_exit = nullptr;

    QMenu *m_select = nullptr;
    QAction *m_select_mode = nullptr;

    QMenu *m_bjgl = nullptr;

    QMenu *m_xtwh = nullptr;

    QMenu *mOptions = nullptr;

    QMenu *m_help = nullptr;
    QAction *m_help_help = nullptr;
    QAction *m_help_homepage = nullptr;
    QAction *mHelpSupport = nullptr;
    QAction *m_help_about = nullptr;

    // Toolbar items.
    QAction *ToolButton_Changepassword = nullptr;
    QAction *BtnSwitch = nullptr;
    QAction *BtnAbout = nullptr;

    AppContext &m_context;
    Selection &m_selection;
    Tdm &m_data;
    const TStudentInfo &CurrentSelection() const { return m_selection.current(); }
    // Construction, in parts.
    void CreateRegions();
    void CreateCommandParts();
    void CreateMenus();
    void CreateToolbars();
    void CreateCommentFileBar();
    void ConnectMaintenance();
    // The status bar, the outputs, the appearance and the overview.
    void CreateParts();
    // The options changed: the window takes them again.
    void ApplyOptions();

    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void RememberPanelWidth();

    // The trees show their sentences as they would go into the comment.
    void ShowSentenceForms();
    // The library commands and the way sentences go into the comment, as parts.
    void CreateLibraryCommands();
    void PlaceLibraryCommands();
    LibraryCommands *m_library = nullptr;
    WritingCommands *m_writing = nullptr;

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
    // Choosing and stepping through the class and student.
    NavigationCommands *m_navigation = nullptr;
    // The class and student dialogs, the imports, and looking after py.dat.
    ManagementCommands *m_management = nullptr;
};

} // namespace tav
