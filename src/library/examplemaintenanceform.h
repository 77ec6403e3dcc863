#pragma once

#include "mytheme.h"
#include "settings.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFontComboBox;
class QMenu;
class QPushButton;
class QSplitter;
class QTextCharFormat;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

class Tdm;

class FormattingToolbar;

class TRichEdit;

// Example comment maintenance: every change is written to the active library at once by the
// command that makes it.
class TForm_xtwh_pylszwh : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_xtwh_pylszwh(Tdm &data, const TMyTheme &theme, const Tuseroptions &options,
                                QWidget *parent = nullptr);

    // Set by every successful save and level change; the main window then reloads its
    // example panels.
    bool ExamplesChanged() const { return m_examplesChanged; }
    // A node is selected and its text was edited since it was loaded or saved.
    bool IsExampleModified() const;

    QWidget *TBDock1 = nullptr;
    QToolBar *tbRTF = nullptr;
    QToolBar *ToolbarEdit2 = nullptr;
    QToolBar *tbFont = nullptr;
    QComboBox *cbPYType = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTreeWidget *tvPY = nullptr;
    TRichEdit *RTFPY = nullptr;
    QWidget *TBToolbar1 = nullptr;
    QPushButton *BitBtn_add = nullptr;
    QPushButton *BitBtn_delete = nullptr;
    QPushButton *BitBtn_refresh = nullptr;
    QPushButton *BitBtn_save = nullptr;
    QPushButton *BitBtn_cancel = nullptr;
    QMenu *pmPY = nullptr;
    QAction *pmToTopStudent = nullptr;
    QAction *pmToAverageStudent = nullptr;
    QAction *pmToLaggingStudent = nullptr;

    QAction *BtnCut = nullptr;
    QAction *BtnCopy = nullptr;
    QAction *BtnPaste = nullptr;
    QAction *btnUndo = nullptr;
    QAction *BtnRedo = nullptr;
    QAction *Btnfontbold = nullptr;
    QAction *BtnfontItalic = nullptr;
    QAction *BtnfontUnderline = nullptr;
    QAction *BtnSubScript = nullptr;
    QAction *BtnSuperScript = nullptr;
    QAction *BtnLeftAlign = nullptr;
    QAction *BtnCenterAlign = nullptr;
    QAction *BtnRightAlign = nullptr;
    QFontComboBox *FontComboBox = nullptr;
    QComboBox *FontSizeComboBox = nullptr;
    QToolButton *ColorComboBox = nullptr;

    QMenu *pmRTF = nullptr;
    QAction *pmCut = nullptr;
    QAction *pmCopy = nullptr;
    QAction *pmPaste = nullptr;
    QAction *pmUndo = nullptr;
    QAction *pmRedo = nullptr;
    QAction *pmFont = nullptr;

    void cbPYTypeChange(int index);
    void BitBtn_addClick();
    void BitBtn_deleteClick();
    void BitBtn_refreshClick() { LoadSelectedExample(); }
    bool BitBtn_saveClick();
    void BitBtn_cancelClick();
    void pmToTopStudentClick() { ChangeLevel(0); }
    void pmToAverageStudentClick() { ChangeLevel(1); }
    void pmToLaggingStudentClick() { ChangeLevel(2); }

    void BtnCutClick();
    void BtnCopyClick();
    void BtnPasteClick();
    void btnUndoClick();
    void BtnRedoClick();
    void pmRTFPopup();

    void LoadSelectedExample();
    void RefreshEditToolbar();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const TMyTheme m_theme;
    const Tuseroptions &m_options;
    // False only inside an add: selecting the new node must not load it.
    bool m_loadOnSelect = true;
    void CreateEditToolbars();
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void tvPYChanging(QTreeWidgetItem *leaving);
    void tvPYChange(QTreeWidgetItem *node);
    void RTFPYChange();
    bool SaveExample(QTreeWidgetItem *node);
    void ChangeLevel(int level);
    // Refills the list from a statement and returns the rows: 0 leaves the list as it was,
    // -1 means the statement failed (and was reported).
    int FillList(const QString &sql, const QVariant &level);
    // Takes a node out without the save question; the next node is shown.
    void RemoveNode(QTreeWidgetItem *node);
    void SetFilterSilently(int index);
    void SetCommandButtons(bool save, bool refresh, bool remove);
    // Empties the editor without counting it as an edit.
    void ClearEditor(bool enable);

    bool m_examplesChanged = false;
    bool m_treeEventsEnabled = true;
    bool m_updatingToolbar = false;
    FormattingToolbar *m_formatting = nullptr;
    bool m_filling = false; // the window itself is putting text into the editor
    int m_filter = 0;       // the filter the list shows
    Tdm &m_data;
};

} // namespace tav
