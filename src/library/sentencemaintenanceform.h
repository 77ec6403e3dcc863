#pragma once

#include "mytheme.h"
#include "settings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav {

class Tdm;

// Sentence library maintenance: the sentences of the active library, one category at a
// time, edited in a list and written back whole; exchanged with sentence text files.
// What the window keeps from one opening to the next while the program runs.
struct SentenceWindowMemory
{
    quint8 Category = 0; // the category in the list
};

class TForm_xtwh_pykwh : public QDialog
{
    Q_OBJECT
public:
    TForm_xtwh_pykwh(Tdm &data, SentenceWindowMemory &memory, const TMyTheme &theme,
                     const Tuseroptions &options, QWidget *parent = nullptr);

    // Set once the Save button's question was answered with OK; the main window then reloads
    // its panels.
    bool LibrarySaved() const { return m_librarySaved; }
    bool Modified() const { return m_modified; }

    QWidget *TBDock1 = nullptr;
    QWidget *TBDock2 = nullptr;
    QLabel *Label2 = nullptr;
    // Says a category was saved when the save messages are switched off.
    QLabel *lblStatus = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *cbFL = nullptr;
    QTreeWidget *tvPY = nullptr;
    QPlainTextEdit *Edit_py = nullptr;
    QMenu *pmPyType = nullptr;
    QAction *m_raise = nullptr;
    QAction *m_Normal = nullptr;
    QAction *m_down = nullptr;
    QPushButton *BitBtn_add = nullptr;
    QPushButton *BitBtn_delete = nullptr;
    QPushButton *BitBtn_clear = nullptr;
    QPushButton *BitBtn_undo = nullptr;
    QPushButton *BitBtn_save = nullptr;
    QPushButton *BitBtn_input = nullptr;
    QPushButton *BitBtn_output = nullptr;
    QPushButton *BitBtn_cancel = nullptr;
    QTimer *Timer1 = nullptr;

    void cbFLChange(int index);
    void Edit_pyChange();
    void m_raiseClick() { SetSelectedTone(0); }
    void m_NormalClick() { SetSelectedTone(1); }
    void m_downClick() { SetSelectedTone(2); }
    void BitBtn_addClick();
    void BitBtn_deleteClick();
    void BitBtn_clearClick();
    void BitBtn_undoClick();
    void BitBtn_saveClick();
    void BitBtn_inputClick();
    void BitBtn_outputClick();
    void BitBtn_cancelClick();
    void Timer1Timer();

    void LoadCategory(int category);
    bool SaveCategory(int category);
    // Appends the sentences of a text file, as the import does after its file dialog.
    void ImportFile(const QString &path);

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SentenceWindowMemory &m_memory;
    const TMyTheme m_theme;
    // Read at each save: the setting in force then applies.
    const Tuseroptions &m_options;
    // False while the window itself fills the edit box.
    bool m_editEchoEnabled = false;
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void tvPYChanging(QTreeWidgetItem *leaving);
    void tvPYChange(QTreeWidgetItem *node);
    void SetEditButtonsEnabled(bool enable);
    void SetSelectedTone(int tone);
    void ShowInEditBox(QTreeWidgetItem *node);
    void SetCategoryBoxSilently(int index);
    QStringList Sentences() const;

    bool m_modified = false;
    bool m_librarySaved = false;
    bool m_shown = false;
    int m_loadedRows = 0;
    Tdm &m_data;
};

} // namespace tav
