/*
 * Builds the options dialog in code as five tabs, fills its controls from the shared Tuseroptions
 * and TPrinterSettings in FormCreate, and writes them back only in btnOKClick before accepting;
 * Cancel rejects and leaves the shared values as they were. The two font buttons edit local copies
 * of the teacher and date fonts, which OK copies over. TRadioGroup wraps a QButtonGroup whose ids
 * are the item indexes, so the options exchange plain integers with it. The theme colour is
 * applied each time the dialog is shown.
 */
#include "optionsform.h"

#include "dialogservice.h"
#include "formfont.h"
#include "mytheme.h"
#include "printersettings.h"
#include "settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tav {

bool ChooseFontSetting(TFontSetting &setting, QWidget *parent)
{
    // The setting is turned into a QFont for the dialog and read back from it only on OK; a
    // cancelled dialog leaves it unchanged.
    QFont font = setting.toQFont();
    if (!DialogService::getFont(&font, parent))
        return false;
    setting.setFromQFont(font);
    return true;
}

TRadioGroup::TRadioGroup(const QString &name, const QString &caption, const QStringList &items,
                         int columns, QWidget *parent)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    m_buttons = new QButtonGroup(this);
    auto *grid = new QGridLayout(this);
    // Rounds up: rows = ceil(items / columns), and columns must be at least 1. Five items in two
    // columns give three rows, two items in two columns give one row, two items in one column give
    // two rows.
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        // Buttons are named name_0, name_1, … and get their index as id, so checkedId() is the
        // item index.
        button->setObjectName(name + QLatin1Char('_') + QString::number(i));
        m_buttons->addButton(button, i);
        // Filled column by column: with three rows, items 0 to 2 go to column 0 and items 3 and 4
        // to column 1.
        grid->addWidget(button, i % rows, i / rows);
    }
}

int TRadioGroup::itemIndex() const
{
    // -1 while no button is checked; once setItemIndex has run on a non-empty group, one always
    // is.
    return m_buttons->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    const int count = int(m_buttons->buttons().size());
    // The index is clamped to the buttons there are: with two items, 5 chooses item 1 and -3
    // chooses item 0.
    if (QAbstractButton *button = m_buttons->button(qBound(0, index, count - 1)))
        button->setChecked(true);
}

namespace {

QCheckBox *checkBox(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Each page gets a QVBoxLayout; fontRow and the constructor cast page layouts to QVBoxLayout and
// rely on this.
QWidget *page(QTabWidget *pages, const QString &caption)
{
    auto *widget = new QWidget(pages);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    pages->addTab(widget, caption);
    return widget;
}

// A labelled "设置字体..." button.
QPushButton *fontRow(const char *name, const QString &label, const QString &hint, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label, parent));
    row->addStretch(1);
    auto *button = new QPushButton(QStringLiteral("设置字体..."), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setStatusTip(hint);
    row->addWidget(button);
    // parent must be a page made by page(), whose layout is a QVBoxLayout.
    static_cast<QVBoxLayout *>(parent->layout())->addLayout(row);
    return button;
}

} // namespace

TfrmOptions::TfrmOptions(Tuseroptions &options, TPrinterSettings &printer, const TMyTheme &theme,
                         QWidget *parent)
    : QDialog(parent), m_printer(printer), m_theme(theme), m_options(options)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("选项"));
    // The dialog cannot be resized, so the tabs have to fit this size.
    setFixedSize(359, 345);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    QWidget *system = page(PageControl1, QStringLiteral("系统设置"));
    CheckBox_savesettingswhenexit =
        checkBox("CheckBox_savesettingswhenexit", QStringLiteral("退出时保存设置(&S)"), system);
    CheckBox_examplemode =
        checkBox("CheckBox_examplemode", QStringLiteral("启动时进入评语例子选取模式(&X)"), system);
    CheckBox_displaytoolbarcaptions =
        checkBox("CheckBox_displaytoolbarcaptions", QStringLiteral("显示按钮文字"), system);
    CheckBox_showsavemessages =
        checkBox("CheckBox_showsavemessages", QStringLiteral("保存后显示提示(&M)"), system);
    CheckBox_showsavemessages->setToolTip(
        QStringLiteral("不选时，保存成功只在状态栏中说明，不再弹出需要按回车的提示框"));
    // The order of the list is the order on the page. All four are QCheckBox pointers, so the list
    // deduces one type and each converts to QWidget.
    for (QWidget *w : {CheckBox_savesettingswhenexit, CheckBox_examplemode,
                       CheckBox_displaytoolbarcaptions, CheckBox_showsavemessages})
        system->layout()->addWidget(w);
    static_cast<QVBoxLayout *>(system->layout())->addStretch(1);

    QWidget *editing = page(PageControl1, QStringLiteral("评语编辑设置"));
    RadioGroup_defaultstudentsortmode = new TRadioGroup(
        QStringLiteral("RadioGroup_defaultstudentsortmode"), QStringLiteral("默认学生排序方式："),
        {QStringLiteral("按学生名字"), QStringLiteral("按学生学号")}, 2, editing);
    RadioGroup_thewaytoidentifystudent =
        new TRadioGroup(QStringLiteral("RadioGroup_thewaytoidentifystudent"),
                        QStringLiteral("读取学生以前年度评语时，学生的识别方式："),
                        {QStringLiteral("按学生学号(适合学号制度完善的学校)"),
                         QStringLiteral("按学生名字(适合学号制度不完善的学校)")},
                        1, editing);
    cbPureTextOnly = checkBox("cbPureTextOnly", QStringLiteral("仅使用纯文本编辑"), editing);
    // The casts give the braced list one element type; without them, a TRadioGroup and a QCheckBox
    // pointer could not form one initializer list.
    for (QWidget *w : {static_cast<QWidget *>(RadioGroup_defaultstudentsortmode),
                       static_cast<QWidget *>(RadioGroup_thewaytoidentifystudent),
                       static_cast<QWidget *>(cbPureTextOnly)})
        editing->layout()->addWidget(w);
    // Added after the groups and the check box, so the font rows sit below them.
    SpeedButton_teacher = fontRow("SpeedButton_teacher", QStringLiteral("班主任签名默认字体："),
                                  QStringLiteral("设置班主任默认字体"), editing);
    SpeedButton_date = fontRow("SpeedButton_date", QStringLiteral("日期默认字体："),
                               QStringLiteral("设置日期默认字体"), editing);
    static_cast<QVBoxLayout *>(editing->layout())->addStretch(1);

    QWidget *printing = page(PageControl1, QStringLiteral("打印设置"));
    cbPreviewBeforePrint =
        checkBox("cbPreviewBeforePrint", QStringLiteral("先预览再打印"), printing);
    cbSavePrinterSettings =
        checkBox("cbSavePrinterSettings", QStringLiteral("保存打印机设置"), printing);
    printing->layout()->addWidget(cbPreviewBeforePrint);
    printing->layout()->addWidget(cbSavePrinterSettings);
    static_cast<QVBoxLayout *>(printing->layout())->addStretch(1);

    QWidget *other = page(PageControl1, QStringLiteral("其他"));
    CheckBox_hint_button = checkBox("CheckBox_hint_button", QStringLiteral("按钮提示信息"), other);
    CheckBox_hint_py = checkBox("CheckBox_hint_py", QStringLiteral("评语边框提示信息"), other);
    RadioGroup_wordselectmode =
        new TRadioGroup(QStringLiteral("RadioGroup_wordselectmode"), QStringLiteral("选例句方式"),
                        {QStringLiteral("单击"), QStringLiteral("双击")}, 2, other);
    // Beside the way sentences are picked: both say how a sentence goes into the comment.
    cbUnifyAddress = checkBox("cbUnifyAddress", QStringLiteral("插入时统一称呼(&U)"), other);
    cbUnifyAddress->setToolTip(
        QStringLiteral("插入的例句、范例和起草的评语改用评语已有的称呼（“你”或“该生”）"));
    for (QWidget *w :
         {static_cast<QWidget *>(CheckBox_hint_button), static_cast<QWidget *>(CheckBox_hint_py),
          static_cast<QWidget *>(RadioGroup_wordselectmode),
          static_cast<QWidget *>(cbUnifyAddress)})
        other->layout()->addWidget(w);
    static_cast<QVBoxLayout *>(other->layout())->addStretch(1);

    QWidget *backup = page(PageControl1, QStringLiteral("备份"));
    CheckBox_autobackup = checkBox("CheckBox_autobackup", QStringLiteral("自动备份(&A)"), backup);
    auto *backupHint =
        new QLabel(QStringLiteral("退出前（保存过评语时）以及恢复、删除班级、班级升级和压缩之前，"
                                  "评语库自动备份到数据目录的“自动备份”文件夹。保留最近 10 份，"
                                  "以及最近 12 个月中每月最新的一份。"),
                   backup);
    backupHint->setWordWrap(true);
    auto *folderLabel = new QLabel(QStringLiteral("同时备份到(&B)："), backup);
    Edit_backupfolder = new QLineEdit(backup);
    Edit_backupfolder->setObjectName(QStringLiteral("Edit_backupfolder"));
    Edit_backupfolder->setPlaceholderText(QStringLiteral("例如U盘或同步文件夹"));
    Edit_backupfolder->setClearButtonEnabled(true);
    // The buddy lets the label's mnemonic move focus to the folder edit.
    folderLabel->setBuddy(Edit_backupfolder);
    SpeedButton_backupfolder = new QPushButton(QStringLiteral("浏览(&W)..."), backup);
    SpeedButton_backupfolder->setObjectName(QStringLiteral("SpeedButton_backupfolder"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(Edit_backupfolder, 1);
    folderRow->addWidget(SpeedButton_backupfolder);
    auto *backupLayout = static_cast<QVBoxLayout *>(backup->layout());
    backupLayout->addWidget(CheckBox_autobackup);
    backupLayout->addWidget(backupHint);
    backupLayout->addSpacing(6);
    backupLayout->addWidget(folderLabel);
    backupLayout->addLayout(folderRow);
    backupLayout->addStretch(1);

    // The dialog's own OK and Cancel row, not the one from MakeOkExitButtons.
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    connect(SpeedButton_teacher, &QPushButton::clicked, this,
            &TfrmOptions::SpeedButton_teacherClick);
    connect(SpeedButton_date, &QPushButton::clicked, this, &TfrmOptions::SpeedButton_dateClick);
    connect(SpeedButton_backupfolder, &QPushButton::clicked, this,
            &TfrmOptions::SpeedButton_backupfolderClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmOptions::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOptions::btnCancelClick);

    // Runs last, when every control it fills already exists.
    FormCreate();
}

void TfrmOptions::FormCreate()
{
    ApplyDefaultFormFont(this);
    PageControl1->setCurrentIndex(0);
    const Tuseroptions &o = m_options;
    // The options are integers: any non-zero value checks the box, and OK writes back 1 or 0.
    CheckBox_savesettingswhenexit->setChecked(o.SaveSettingsWhenExit != 0);
    CheckBox_examplemode->setChecked(o.examplemode != 0);
    CheckBox_displaytoolbarcaptions->setChecked(o.displaytoolbarcaptions != 0);
    CheckBox_showsavemessages->setChecked(o.ShowSaveMessages != 0);
    // The two hint settings count as on only when they are exactly 1, as the main window reads
    // them.
    CheckBox_hint_button->setChecked(o.Showbuttonhint == 1);
    CheckBox_hint_py->setChecked(o.showpyhint == 1);
    // Any non-zero value chooses the second item; a stored 2 shows item 1 and is written back as 1
    // on OK.
    RadioGroup_thewaytoidentifystudent->setItemIndex(o.thewaytoidentifystudent != 0 ? 1 : 0);
    RadioGroup_wordselectmode->setItemIndex(o.wordselectmode != 0 ? 1 : 0);
    // Passed unchanged; setItemIndex clamps a value beyond the two items.
    RadioGroup_defaultstudentsortmode->setItemIndex(o.DefaultStudentSortMode);
    cbPureTextOnly->setChecked(o.PureTextOnly);
    cbUnifyAddress->setChecked(o.UnifyAddress);
    // The preview box is the inverse of PrintDirectly, and the save box shows AutoDetect.
    cbSavePrinterSettings->setChecked(m_printer.AutoDetect);
    cbPreviewBeforePrint->setChecked(!m_printer.PrintDirectly);
    // Copies, so a font chosen and then cancelled with the dialog's Cancel never reaches the
    // options.
    m_teacherFont = o.Teacherfont;
    m_dateFont = o.Datefont;
    CheckBox_autobackup->setChecked(o.AutoBackup != 0);
    // Shown with native separators; btnOKClick turns them back.
    Edit_backupfolder->setText(QDir::toNativeSeparators(o.AutoBackupFolder));
}

void TfrmOptions::showEvent(QShowEvent *event)
{
    // Applied on every show, before the base class shows the dialog.
    ApplyThemeColorToForm(this, m_theme);
    QDialog::showEvent(event);
}

void TfrmOptions::SpeedButton_teacherClick()
{
    // The result is ignored: a cancelled font dialog leaves the copy as it was.
    ChooseFontSetting(m_teacherFont, this);
}

void TfrmOptions::SpeedButton_dateClick()
{
    ChooseFontSetting(m_dateFont, this);
}

void TfrmOptions::SpeedButton_backupfolderClick()
{
    // Opens at the folder typed so far; an empty result is a cancel and keeps the text.
    const QString chosen = DialogService::getExistingDirectory(
        this, QStringLiteral("选择备份文件夹"), Edit_backupfolder->text().trimmed());
    if (!chosen.isEmpty())
        Edit_backupfolder->setText(QDir::toNativeSeparators(chosen));
}

void TfrmOptions::btnOKClick()
{
    Tuseroptions &o = m_options;
    o.SaveSettingsWhenExit = CheckBox_savesettingswhenexit->isChecked() ? 1 : 0;
    o.examplemode = CheckBox_examplemode->isChecked() ? 1 : 0;
    o.displaytoolbarcaptions = CheckBox_displaytoolbarcaptions->isChecked() ? 1 : 0;
    o.ShowSaveMessages = CheckBox_showsavemessages->isChecked() ? 1 : 0;
    o.Showbuttonhint = CheckBox_hint_button->isChecked() ? 1 : 0;
    o.showpyhint = CheckBox_hint_py->isChecked() ? 1 : 0;
    // 0 or 1 here, since FormCreate always checks one of the two buttons.
    o.DefaultStudentSortMode = quint8(RadioGroup_defaultstudentsortmode->itemIndex());
    o.thewaytoidentifystudent = RadioGroup_thewaytoidentifystudent->itemIndex();
    o.wordselectmode = RadioGroup_wordselectmode->itemIndex();
    o.PureTextOnly = cbPureTextOnly->isChecked();
    o.UnifyAddress = cbUnifyAddress->isChecked();
    m_printer.AutoDetect = cbSavePrinterSettings->isChecked();
    m_printer.PrintDirectly = !cbPreviewBeforePrint->isChecked();
    o.Teacherfont = m_teacherFont;
    o.Datefont = m_dateFont;
    o.AutoBackup = CheckBox_autobackup->isChecked() ? 1 : 0;
    const QString folder = Edit_backupfolder->text().trimmed();
    // An empty folder is stored as an empty QString; otherwise as forward slashes with ".", ".."
    // and trailing separators removed, so "D:\backup\..\copy\" becomes "D:/copy".
    o.AutoBackupFolder =
        folder.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // Every value is written before the dialog closes as accepted.
    accept();
}

void TfrmOptions::btnCancelClick()
{
    // Nothing is written back; the shared options stay as they were.
    reject();
}

} // namespace tav
