#pragma once

#include "fontsetting.h"
#include "mytheme.h"

#include <QDialog>
#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tav {

struct Tuseroptions;

struct TPrinterSettings;

// Runs the font dialog on a font setting; false when the teacher cancelled. The setting keeps
// its colour, which the dialog does not show.
bool ChooseFontSetting(TFontSetting &setting, QWidget *parent);

// A titled group of radio buttons with one chosen item, laid out in columns.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &name, const QString &caption, const QStringList &items, int columns,
                QWidget *parent);
    int itemIndex() const;
    // An index past either end chooses the nearest item.
    void setItemIndex(int index);

private:
    QButtonGroup *m_buttons = nullptr;
};

// The options dialog: the settings of config.dat and two printer settings. It works on the
// program-wide values and writes them only on OK.
class TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    TfrmOptions(Tuseroptions &options, TPrinterSettings &printer, const TMyTheme &theme,
                QWidget *parent = nullptr);

    void SpeedButton_teacherClick();
    void SpeedButton_dateClick();
    void SpeedButton_backupfolderClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTabWidget *PageControl1 = nullptr;
    QCheckBox *CheckBox_savesettingswhenexit = nullptr;
    QCheckBox *CheckBox_examplemode = nullptr;
    QCheckBox *CheckBox_displaytoolbarcaptions = nullptr;
    QCheckBox *CheckBox_showsavemessages = nullptr;
    TRadioGroup *RadioGroup_defaultstudentsortmode = nullptr;
    TRadioGroup *RadioGroup_thewaytoidentifystudent = nullptr;
    QCheckBox *cbPureTextOnly = nullptr;
    QCheckBox *cbUnifyAddress = nullptr;
    QPushButton *SpeedButton_teacher = nullptr;
    QPushButton *SpeedButton_date = nullptr;
    QCheckBox *cbPreviewBeforePrint = nullptr;
    QCheckBox *cbSavePrinterSettings = nullptr;
    QCheckBox *CheckBox_hint_button = nullptr;
    QCheckBox *CheckBox_hint_py = nullptr;
    TRadioGroup *RadioGroup_wordselectmode = nullptr;
    QCheckBox *CheckBox_autobackup = nullptr;
    QLineEdit *Edit_backupfolder = nullptr;
    QPushButton *SpeedButton_backupfolder = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    TPrinterSettings &m_printer;
    const TMyTheme m_theme;
    Tuseroptions &m_options;
    void FormCreate();

    // What the two font dialogs hold: copies of the settings until OK takes them over.
    TFontSetting m_teacherFont;
    TFontSetting m_dateFont;
};

} // namespace tav
