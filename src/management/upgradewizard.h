#pragma once

#include "managementform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace tav {

class Tdm;

// The class upgrade wizard: pick a class, give it a new year and/or term (and perhaps a new
// name and teacher), confirm, and a new class is made with the same students and, if wished,
// their comments. The source class stays, so its comments remain earlier comments. The
// three pages are walked with Back and Next only.
class TPagesDlg : public TManagementForm
{
    Q_OBJECT
public:
    explicit TPagesDlg(Tdm &data, const TMyTheme &theme, QWidget *parent = nullptr);

    // The id of the class made, 0 while none was.
    qint32 NewClassId() const { return m_newClassId; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet4 = nullptr;
    QWidget *TabSheet5 = nullptr;
    QWidget *TabSheet6 = nullptr;

    QTreeWidget *tvClass = nullptr;
    QLineEdit *edit_classname = nullptr;
    QSpinBox *edit_year = nullptr;
    QComboBox *ComboBox_term = nullptr;
    QLineEdit *edit_teacher = nullptr;

    QLineEdit *Edit_classname_old = nullptr;
    QSpinBox *edit_year_old = nullptr;
    QComboBox *ComboBox_term_old = nullptr;
    QLineEdit *Edit_teacher_old = nullptr;
    QLineEdit *Edit_classname_new = nullptr;
    QSpinBox *edit_year_new = nullptr;
    QComboBox *ComboBox_term_new = nullptr;
    QLineEdit *Edit_teacher_new = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    QLabel *Label_classname_upgrade = nullptr;
    QLabel *Label_teacher_upgrade = nullptr;
    QLabel *Label_upgradesettings = nullptr;
    QCheckBox *CheckBox_copypy = nullptr;
    QPushButton *BitBtn_upgrade = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;

    QPushButton *BitBtn_back = nullptr;
    QPushButton *BitBtn_next = nullptr;
    QPushButton *btnCancel = nullptr;

    void tvClassChange();
    void BitBtn_backClick();
    void BitBtn_nextClick();
    void BitBtn_upgradeClick();
    void btnCancelClick();
    // Every way of closing ends here.
    void reject() override;

private:
    void createPages();
    QWidget *createClassPage();
    QWidget *createSettingsPage();
    QWidget *createUpgradePage();
    void FormCreate();
    void HideAllTabs();
    void showPage(int index);
    void rebuildSummary();
    void setProgress(int value);
    void setRunning(bool running);

    bool m_running = false;
    qint32 m_newClassId = 0;
    Tdm &m_data;
};

} // namespace tav
