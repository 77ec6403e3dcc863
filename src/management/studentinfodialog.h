#pragma once

#include "managementform.h"
#include "records.h"
#include "settings.h"

#include <QColor>

class QAction;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextCharFormat;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tav {

class Tdm;

class FormattingToolbar;
class Selection;
class TRichEdit;

// Student information: the students of the current class, each with its name, its number
// and its comment for this class in an editor of its own. A save writes all three at once;
// the main window follows when its current student was saved.
class TForm_bjgl_xsgl : public TManagementForm
{
    Q_OBJECT
public:
    explicit TForm_bjgl_xsgl(Tdm &data, const TMyTheme &theme, const Tuseroptions &options,
                             Selection &selection, QWidget *parent = nullptr);

    QGroupBox *gbStudent = nullptr;
    QTreeWidget *tvStudent = nullptr;
    QGroupBox *gbRemark = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtID = nullptr;
    QWidget *TBDock1 = nullptr;
    QToolBar *tbEditor = nullptr;
    QToolBar *tbFont = nullptr;
    TRichEdit *RTFPY = nullptr;
    QMenu *PMRicheditPY = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnClose = nullptr;

    QAction *BtnCut = nullptr;
    QAction *BtnCopy = nullptr;
    QAction *BtnPaste = nullptr;
    QAction *btnUndo = nullptr;
    QAction *BtnRedo = nullptr;
    QAction *Btnfontbold = nullptr;
    QAction *BtnfontItalic = nullptr;
    QAction *BtnfontUnderline = nullptr;
    QAction *BtnLeftAlign = nullptr;
    QAction *BtnCenterAlign = nullptr;
    QAction *BtnRightAlign = nullptr;
    QAction *BtnSubScript = nullptr;
    QAction *BtnSuperScript = nullptr;
    QFontComboBox *FontComboBox = nullptr;
    QComboBox *FontSizeComboBox = nullptr;
    QToolButton *ColorComboBox = nullptr;

    QAction *pmCut = nullptr;
    QAction *pmCopy = nullptr;
    QAction *pmPaste = nullptr;
    QAction *pmUndo = nullptr;
    QAction *pmRedo = nullptr;
    QAction *pmSelFont = nullptr;

    // The shown student's fields or comment differ from what is stored.
    bool IsStudentModified() const;

    void btnSaveClick();
    void btnRefreshClick();
    void btnCloseClick();
    // Every way of closing ends here.
    void reject() override;

    void BtnCutClick();
    void BtnCopyClick();
    void BtnPasteClick();
    void btnUndoClick();
    void BtnRedoClick();

protected:
    void FormShow() override;

private:
    void FormCreate();
    void createControls();
    void createToolbars();
    void LoadStudents();
    void UpdateEnabledState();
    void ApplyThemeColors();
    void RefreshEditToolbar();
    void RTFPYSelectionChange();
    void tvStudentChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    // The prompt before leaving the shown student: false keeps the teacher where they are.
    bool FormCloseQuery();
    bool settleShownStudent();
    void showStudent(QTreeWidgetItem *node);
    // The shown student as stored: name, number and comment, nothing modified.
    void fillFields();
    void applyCommentFont();
    // Writes the shown student; false when nothing was written.
    bool saveShownStudent();

    Selection &m_selection;
    const Tuseroptions &m_options;
    // The student whose name, number and comment are in the fields and the editor.
    QTreeWidgetItem *m_shown = nullptr;
    FormattingToolbar *m_formatting = nullptr;
    Tdm &m_data;
    // True while the window fills itself, loads a student or sets the toolbars from the editor:
    // the formatting handlers then change nothing.
    bool UpdatingToolbar = false;
};

} // namespace tav
