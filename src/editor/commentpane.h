#pragma once

#include "addressform.h"
#include "commanditems.h"
#include "selection.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QProgressBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace tav {

class FormattingToolbar;
class RecoveryWriter;
class TRichEdit;
class Tdm;
struct Tuseroptions;

// The right side of the main window: the current student's comment in the editor, with its
// formatting toolbars, clipboard and undo items, save and refresh, and the draft that keeps
// unsaved edits safe. It loads and saves the comment of the current selection.
class CommentPane : public QWidget
{
    Q_OBJECT
public:
    // What the pane asks of the rest of the window.
    struct Hooks
    {
        std::function<void(const QString &)> showHint;
        // The caption follows the current selection.
        std::function<void()> showCaption;
        // The student's comments of earlier classes, as text.
        std::function<void(const QString &)> showEarlierComments;
        // The comment's form of address changed.
        std::function<void()> addressChanged;
        // A comment was stored.
        std::function<void()> saved;
        // Where a long paste shows its progress.
        std::function<QProgressBar *()> progressBar;
    };

    // The controls the window places, colours and gives hints to.
    struct Items
    {
        TRichEdit *editor = nullptr;    // RTFPY
        QToolBar *fontBar = nullptr;    // tbFont
        QToolBar *styleBar = nullptr;   // tbRTF1
        QToolBar *editBar = nullptr;    // tbRTF2
        QToolBar *phrasesTop = nullptr; // ToolBar7, above the editor
        QToolBar *phrasesEnd = nullptr; // ToolBar4, below it
        QFontComboBox *fontBox = nullptr;
        QComboBox *sizeBox = nullptr;
        QAction *save = nullptr;    // BitBtn_save
        QAction *refresh = nullptr; // BitBtn_refresh
        // The form of address, for the status bar.
        QLabel *address = nullptr; // PanelAddress
    };

    // caption goes above the toolbars.
    CommentPane(Tdm &data, Tuseroptions &options, const Selection &selection, QLabel *caption,
                Hooks hooks, QWidget *parent);

    // The formatting toolbars, made once the window's own toolbars exist; commentBar (save,
    // print, refresh, exports) is the window's and goes beside the edit items.
    void CreateToolbars(QToolBar *commentBar);
    const Items &items() const { return m_items; }
    // The hidden document the export of a whole class is assembled in.
    QTextEdit *ClassDocument() const { return RTFTemp; }
    RecoveryWriter *Drafts() const { return m_drafts; }

    // What the pane shows for a student, read before anything on screen changes.
    struct StudentView
    {
        QByteArray comment;
        QString earlier;
        QString conversionFailure;
    };
    // Throws when a read fails; nothing has changed then.
    StudentView ReadStudentView(const TStudentInfo &selection) const;
    // Shows what was read for the current selection; unsaved edits and their draft are given up.
    void ShowStudentView(const StudentView &view);
    void ShowCurrentStudent();
    // A stored comment or a draft into the editor, caret at the end, default font for typing.
    void LoadCommentIntoEditor(const QByteArray &bytes, QString *conversionFailure = nullptr);
    // The conversion library failed: said once a run, then in the status bar.
    void ReportConversionFailure(const QString &failure);

    // False when the teacher cancelled, or said Yes and the save failed; the caller then stops.
    bool AskToSaveComment();

    // The comment can be written in: a student is current and the editor is not read-only.
    bool FormattingAllowed() const;
    // Text in at the caret, or as a line of its own at the start; nothing while the comment
    // cannot be written in.
    void InsertAtCaret(const QString &text);
    void InsertAsFirstLine(const QString &text);

    // The clipboard and undo commands, as the items and the popup run them.
    void BtnCutClick();
    void BtnCopyClick();
    void BtnPasteClick();
    void BtnUndoClick();
    void BtnRedoClick();
    void pmFontClick();

    // The formatting and edit items follow the caret; all off while no student is current.
    void UpdateEditToolbar(bool enable);
    void UpdateEditToolbarKeepingModified(bool enable);
    // The controls are being filled: what they report is not the teacher's doing.
    bool Updating() const { return m_updating; }
    // The font boxes sized and showing the default comment font, once the window is shown.
    void ShowFontSetting();

    // Read-only without a student; first steps and the form of address follow the selection.
    void updateCommands(const CommandState &state);
    // What to do first, shown in the empty editor while there is nothing to write in.
    void UpdateFirstSteps();

    // The comment's form of address (你 or 该生); inserted text takes it when the setting says so
    // (and the status bar says when it changed the text).
    Address CommentAddress() const { return m_commentAddress; }
    QString InCommentAddress(const QString &text);

signals:
    // The current student's comment is on screen (drafts of an earlier run may be offered).
    void studentShown();

private:
    void BitBtn_saveClick();
    void BitBtn_refreshClick();
    // The save itself; false when it failed (the teacher was told).
    bool SaveComment();
    // The editor's content in the form a save writes.
    QByteArray CommentBytes() const;
    void UpdateCommentAddress();
    void CreateEditItems();
    void ConnectEditor();
    void ReadEarlierComments(const TStudentInfo &selection, StudentView *view) const;
    QString FirstStepsText() const;
    bool IsStudentSelected() const;
    // Plain text: the whole comment shows in the default comment font.
    void ApplyPlainFont();
    void ApplyPlainFontChoice(const QTextCharFormat &nameAndSize);
    void PasteInChunks(QString text);
    void UpdateUndoButtons();
    void RTFPYSelectionChange();
    void FitFontBox();

    Tdm &m_data;
    Tuseroptions &m_options;
    const Selection &m_selection;
    const Hooks m_hooks;
    Items m_items;
    QWidget *TBDock1 = nullptr;
    QTextEdit *RTFTemp = nullptr;
    FormattingToolbar *m_formatting = nullptr;
    QAction *BtnCut = nullptr;
    QAction *BtnCopy = nullptr;
    QAction *BtnPaste = nullptr;
    QAction *btnUndo = nullptr;
    QAction *BtnRedo = nullptr;
    RecoveryWriter *m_drafts = nullptr;
    bool m_updating = false;
    bool m_editToolbarEnabled = false;
    // The comment in the editor was stored as rich text: saving it as plain text asks first.
    bool m_shownRich = false;
    bool m_conversionFailureShown = false;
    Address m_commentAddress = Address::None;
};

} // namespace tav
