#pragma once

#include "commanditems.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace tav {

struct AppContext;
class SentencePanels;
class Tdm;
class TFindDialog;
class TRichEdit;
struct TReplaceUndo;

// The main window's commands over the sentence library and the stored comments: which library
// the panels show and their loading, the sentence and example maintenance, the search in the
// panels, the replace in the class's comments and the first draft of a comment.
class LibraryCommands : public QObject
{
    Q_OBJECT
public:
    // What the commands ask of the rest of the window.
    struct Callbacks
    {
        // The save prompt; false stops the command.
        std::function<bool()> askToSaveComment;
        // Whether the comment takes text now: a student is current and the editor writable.
        std::function<bool()> formattingAllowed;
        // Text as it goes into the comment, in the comment's form of address.
        std::function<QString(const QString &)> inCommentAddress;
        // The find dialog's insert: the tree's current sentence into the comment.
        std::function<void(QTreeWidget *)> insertFromTree;
        // The window's progress while the panels load: begun with its maximum, moved, ended.
        std::function<void(int)> startProgress;
        std::function<void(int)> setProgress;
        std::function<void()> endProgress;
        // After a load of the panels: what they show follows the comment and the class.
        std::function<void()> panelsLoaded;
        // Stored comments were replaced or put back.
        std::function<void()> commentsReplaced;
    };

    // The items are made in window and belong to it; editor is the comment.
    LibraryCommands(AppContext &context, SentencePanels &panels, TRichEdit *editor,
                    Callbacks callbacks, QWidget *window);
    ~LibraryCommands() override;

    // Loads the panels from the library with the window's progress, the window off meanwhile.
    void LoadSentencePanels();
    // As LoadSentencePanels; a damaged library is reported ("读取评语库失败！") and false
    // returned.
    bool TryLoadSentencePanels();
    // The check mark on the item of the library in use.
    void ShowLibraryCheck();
    void updateCommands(const CommandState &state);

    // For the window's menus and toolbars.
    QMenu *libraryMenu() const { return m_select_Pyk; }
    QAction *sentenceMaintenance() const { return m_xtwh_pykwh; }
    QAction *exampleMaintenance() const { return m_xtwh_pylzwh; }
    QAction *search() const { return m_file_search; }
    QAction *searchButton() const { return ToolButton_find; }
    QAction *replace() const { return m_select_replace; }
    QAction *compose() const { return m_select_compose; }
    QAction *composeButton() const { return BtnCompose; }

private:
    void CreateLibraryChoice();
    void CreateCommands();

    void TBSub_PykXiaoxueClick();
    void TBSub_PykChuzhongClick();
    void TBSub_PykGaozhongClick();
    void SwitchLibrary(int pykType);

    void m_xtwh_pykwhClick();
    void m_xtwh_pylzwhClick();

    void m_file_searchClick();
    void FindDialogShow();
    void FindDialogFind();
    void FindDialogInsert();
    void FindDialogClosed();

    void m_select_replaceClick();
    // Runs once, just before a replace changes stored comments; false stops the replace.
    bool BeforeCommentsReplaced();

    void m_select_composeClick();

    AppContext &m_context;
    Tdm &m_data;
    SentencePanels &m_panels;
    TRichEdit *m_editor;
    Callbacks m_callbacks;
    QWidget *m_window;

    // The library choice lives on a hidden toolbar; the select menu shows the same items.
    QToolBar *TB_Pyk = nullptr;
    QMenu *TBSub_Pyk = nullptr;
    QMenu *m_select_Pyk = nullptr;
    QAction *TBSub_PykXiaoxue = nullptr;
    QAction *TBSub_PykChuzhong = nullptr;
    QAction *TBSub_PykGaozhong = nullptr;

    QAction *m_xtwh_pykwh = nullptr;
    QAction *m_xtwh_pylzwh = nullptr;

    QAction *m_file_search = nullptr;
    QAction *ToolButton_find = nullptr;
    TFindDialog *FindDialog = nullptr;

    QAction *m_select_replace = nullptr;
    // What the last replace changed, kept for its undo while the window lives.
    std::unique_ptr<TReplaceUndo> m_replaceUndo;

    QAction *m_select_compose = nullptr;
    QAction *BtnCompose = nullptr;
};

} // namespace tav
