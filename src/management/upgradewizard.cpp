/*
 * A three-page class upgrade wizard whose tab bar shows only the current page. Construction builds
 * every page, and then FormCreate loads the class tree and selects the first class. Through
 * tvClassChange, that selection copies the class into the disabled fields and into the editable
 * new fields. Each Next refreshes the summary on the last page from the old and new fields. The
 * upgrade button validates the new fields, makes a backup and runs UpgradeClass with a progress
 * callback. m_running is set around that run; it locks the buttons and makes reject ignore every
 * way of closing.
 */
#include "upgradewizard.h"

#include "autobackup.h"
#include "classtree.h"
#include "classupgrade.h"
#include "datamodule.h"
#include "formfont.h"
#include "formhelpers.h"
#include "messagebox.h"
#include "messagetexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// These helpers name each widget and set whether it is enabled. The first page's fields and the
// old fields are created disabled, and only the new fields are editable.
QLineEdit *newLine(QWidget *parent, const char *name, bool enabled)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEnabled(enabled);
    return edit;
}

QSpinBox *newYear(QWidget *parent, const char *name, bool enabled)
{
    QSpinBox *year = NewYearBox(parent);
    year->setObjectName(QString::fromLatin1(name));
    year->setEnabled(enabled);
    return year;
}

QComboBox *newTerm(QWidget *parent, const char *name, bool enabled)
{
    QComboBox *term = NewTermBox(parent);
    term->setObjectName(QString::fromLatin1(name));
    term->setEnabled(enabled);
    return term;
}

// Four fields of a class under a group caption.
QGroupBox *classGroup(QWidget *parent, const QString &caption, QLineEdit *name, QSpinBox *year,
                      QComboBox *term, QLineEdit *teacher)
{
    auto *group = new QGroupBox(caption, parent);
    // The widgets are moved into the group so that they sit beside their labels in the group's
    // form layout.
    for (QWidget *w : std::initializer_list<QWidget *>{name, year, term, teacher}) {
        w->setParent(group);
    }
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("班级名称："), name);
    form->addRow(QStringLiteral("年 度："), year);
    form->addRow(QStringLiteral("学 期："), term);
    form->addRow(QStringLiteral("班主任："), teacher);
    return group;
}

QPlainTextEdit *newMemo(QWidget *parent, const char *name, const QStringList &lines)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    // Read-only text, one entry per line, used for the help texts on the second and third pages.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    return memo;
}

} // namespace

TPagesDlg::TPagesDlg(Tdm &data, const TMyTheme &theme, QWidget *parent)
    : TManagementForm(theme, parent), m_data(data)
{
    setObjectName(QStringLiteral("PagesDlg"));
    setWindowTitle(QStringLiteral("班级升级向导"));
    createPages();
    FormCreate();
}

void TPagesDlg::createPages()
{
    // Tabs are added in page order, and showPage indexes them 0 to 2.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // createUpgradePage must run before the auto-default loop and the connects below, which use
    // BitBtn_upgrade. Likewise tvClass comes from createClassPage.
    TabSheet4 = createClassPage();
    TabSheet5 = createSettingsPage();
    TabSheet6 = createUpgradePage();
    PageControl1->addTab(TabSheet4, QStringLiteral("选择班级"));
    PageControl1->addTab(TabSheet5, QStringLiteral("升级班级信息"));
    PageControl1->addTab(TabSheet6, QStringLiteral("升级"));

    BitBtn_back = new QPushButton(QStringLiteral("< 上一步(&B)"), this);
    BitBtn_back->setObjectName(QStringLiteral("BitBtn_back"));
    BitBtn_next = new QPushButton(QStringLiteral("下一步(&N) >"), this);
    BitBtn_next->setObjectName(QStringLiteral("BitBtn_next"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *button : {BitBtn_back, BitBtn_next, btnCancel, BitBtn_upgrade}) {
        // With auto-default off, no button becomes the dialog's default, so Enter does not press
        // Back, Next, Cancel or the upgrade button.
        button->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_back);
    buttons->addWidget(BitBtn_next);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(620, 430);

    // The lambda drops the current and previous items, and tvClassChange reads currentItem itself.
    connect(tvClass, &QTreeWidget::currentItemChanged, this, [this] { tvClassChange(); });
    connect(BitBtn_back, &QPushButton::clicked, this, &TPagesDlg::BitBtn_backClick);
    connect(BitBtn_next, &QPushButton::clicked, this, &TPagesDlg::BitBtn_nextClick);
    connect(BitBtn_upgrade, &QPushButton::clicked, this, &TPagesDlg::BitBtn_upgradeClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPagesDlg::btnCancelClick);
}

QWidget *TPagesDlg::createClassPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    tvClass = NewListTree(page, QStringLiteral("tvClass"));
    edit_classname = newLine(page, "edit_classname", false);
    edit_year = newYear(page, "edit_year", false);
    ComboBox_term = newTerm(page, "ComboBox_term", false);
    edit_teacher = newLine(page, "edit_teacher", false);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(tvClass, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(classGroup(page, QStringLiteral("当前班级信息"), edit_classname, edit_year,
                                ComboBox_term, edit_teacher));
    right->addStretch();
    layout->addLayout(right, 1);
    return page;
}

QWidget *TPagesDlg::createSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    Edit_classname_old = newLine(page, "Edit_classname_old", false);
    edit_year_old = newYear(page, "edit_year_old", false);
    ComboBox_term_old = newTerm(page, "ComboBox_term_old", false);
    Edit_teacher_old = newLine(page, "Edit_teacher_old", false);
    // Only the new fields are enabled; the old ones mirror the selected class.
    Edit_classname_new = newLine(page, "Edit_classname_new", true);
    edit_year_new = newYear(page, "edit_year_new", true);
    ComboBox_term_new = newTerm(page, "ComboBox_term_new", true);
    Edit_teacher_new = newLine(page, "Edit_teacher_new", true);
    Memo1 = newMemo(
        page, "Memo1",
        {QStringLiteral("通过修改班级的所属年度或学期来进行班级的“升级”。"),
         QStringLiteral("    如：把班级A(2000年度下学期)升级为班级B(2001年度上学期)，可修改年度为"
                        "“2001”，学期为“上学期”"),
         QStringLiteral("    班级升级的好处是可以避免重复录入学生的工作。上例中，A班的学生经升级后"
                        "B班中将自动拥有，且A班仍保留，以供今后查询之用。")});
    auto *groups = new QHBoxLayout;
    groups->addWidget(classGroup(page, QStringLiteral("需要升级的班级"), Edit_classname_old,
                                 edit_year_old, ComboBox_term_old, Edit_teacher_old));
    groups->addWidget(classGroup(page, QStringLiteral("升级后的班级"), Edit_classname_new,
                                 edit_year_new, ComboBox_term_new, Edit_teacher_new));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addWidget(Memo1, 1);
    return page;
}

QWidget *TPagesDlg::createUpgradePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet6"));
    auto label = [page](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, page);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        return l;
    };
    Label_classname_upgrade = label("Label_classname_upgrade");
    Label_teacher_upgrade = label("Label_teacher_upgrade");
    Label_upgradesettings = label("Label_upgradesettings");
    Label_upgradesettings->setStyleSheet(QStringLiteral("color: red;"));
    CheckBox_copypy = new QCheckBox(QStringLiteral("同时把的学生评语复制到升级后班级中"), page);
    CheckBox_copypy->setObjectName(QStringLiteral("CheckBox_copypy"));
    // Copying comments is on unless unchecked. Its state is read once, when the run starts.
    CheckBox_copypy->setChecked(true);
    BitBtn_upgrade = new QPushButton(QStringLiteral("升级啦！"), page);
    BitBtn_upgrade->setObjectName(QStringLiteral("BitBtn_upgrade"));
    Gauge1 = new QProgressBar(page);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    // Shown only once a run starts.
    Gauge1->hide();
    Memo2 =
        newMemo(page, "Memo2",
                {QStringLiteral("    选项“同时把的学生评语复制到升级后班级中”可同时把学生评语也复制"
                                "到升级后的班级中。如果您不需要此功能，请去除该选项的选择标志。"),
                 QStringLiteral("    说明：班级升级的另一个用途是纠正输错所属年度或学期的班级。"
                                "此时，你应在班级升级后删除原有班级即可！")});

    auto *run = new QHBoxLayout;
    run->addWidget(BitBtn_upgrade);
    run->addWidget(Gauge1, 1);
    run->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label("LabelConfirm", QStringLiteral("请确认您的升级设置：")));
    layout->addWidget(Label_classname_upgrade);
    layout->addWidget(Label_teacher_upgrade);
    layout->addWidget(Label_upgradesettings);
    layout->addWidget(CheckBox_copypy);
    layout->addWidget(label("LabelPress", QStringLiteral("如果您已确认，请点击“升级啦！”按钮")));
    layout->addLayout(run);
    layout->addWidget(Memo2, 1);
    return page;
}

void TPagesDlg::FormCreate()
{
    ApplyDefaultFormFont(this);
    showPage(0);
    edit_classname->clear();
    edit_teacher->clear();
    // Placeholders for when no class is selected. Selecting the first class below overwrites them.
    edit_year->setValue(CurrentYear());
    ComboBox_term->setCurrentIndex(0);
    Query query(&m_data.Conn);
    FillClassTree(query, tvClass);
    if (tvClass->topLevelItemCount() > 0) {
        // This emits currentItemChanged, so tvClassChange fills every field set from the first
        // class.
        tvClass->setCurrentItem(tvClass->topLevelItem(0));
    } else {
        // Nothing to upgrade: only Cancel is left.
        BitBtn_back->setEnabled(false);
        BitBtn_next->setEnabled(false);
    }
}

void TPagesDlg::HideAllTabs()
{
    for (int i = 0; i < PageControl1->count(); ++i) {
        PageControl1->setTabVisible(i, false);
    }
}

// Only the active page's tab shows, so the pages are walked with Back and Next alone.
void TPagesDlg::showPage(int index)
{
    PageControl1->setCurrentIndex(index);
    HideAllTabs();
    PageControl1->setTabVisible(index, true);
    // Back and Next follow the page index alone: page 0 has no Back and the last page has no Next.
    BitBtn_back->setEnabled(index > 0);
    BitBtn_next->setEnabled(index < PageControl1->count() - 1);
}

void TPagesDlg::tvClassChange()
{
    const QTreeWidgetItem *node = tvClass->currentItem();
    // currentItem may be null, and the fields then keep their previous values.
    if (!node) {
        return;
    }
    const TClassInfo info = GetNodeClassInfo(node);
    // The first page shows the node's display text, while the old and new fields take the stored
    // ClassName.
    edit_classname->setText(node->text(0));
    Edit_classname_old->setText(info.ClassName);
    Edit_classname_new->setText(info.ClassName);
    // rebuildSummary overwrites this on Next.
    Label_classname_upgrade->setText(node->text(0));
    for (QSpinBox *year : {edit_year, edit_year_old, edit_year_new}) {
        year->setValue(info.ClassYear);
    }
    for (QComboBox *term : {ComboBox_term, ComboBox_term_old, ComboBox_term_new}) {
        // Terms are numbered from 1 and the boxes from 0, so Term 2 selects index 1.
        term->setCurrentIndex(int(info.Term) - 1);
    }
    for (QLineEdit *teacher : {edit_teacher, Edit_teacher_old, Edit_teacher_new}) {
        teacher->setText(info.Teacher);
    }
}

void TPagesDlg::BitBtn_backClick()
{
    if (PageControl1->currentIndex() > 0) {
        showPage(PageControl1->currentIndex() - 1);
    }
    PageControl1->setFocus();
}

void TPagesDlg::BitBtn_nextClick()
{
    if (PageControl1->currentIndex() < PageControl1->count() - 1) {
        showPage(PageControl1->currentIndex() + 1);
    }
    // Runs on every Next, so edits made after going back are reflected when the last page is
    // reached again.
    rebuildSummary();
    PageControl1->setFocus();
}

void TPagesDlg::rebuildSummary()
{
    const auto arrow = QStringLiteral(" —> ");
    QString settings;
    // Example: 2000 to 2001 with the same term gives "年    度：2000 —> 2001  " and nothing for the
    // term.
    if (edit_year_old->value() != edit_year_new->value()) {
        settings = QStringLiteral("年    度：") + QString::number(edit_year_old->value()) + arrow +
                   QString::number(edit_year_new->value()) + QStringLiteral("  ");
    }
    if (ComboBox_term_old->currentIndex() != ComboBox_term_new->currentIndex()) {
        settings += QStringLiteral("学期：") + ComboBox_term_old->currentText() + arrow +
                    ComboBox_term_new->currentText();
    }
    // A class is upgraded into another year or term; a new name or teacher alone is no upgrade.
    BitBtn_upgrade->setEnabled(!settings.isEmpty());
    // With no change of year or term, the upgrade button is off and the red label says the setting
    // cannot be upgraded.
    if (settings.isEmpty()) {
        settings = QStringLiteral("班级升级信息配置不正确，无法升级，请返回重新配置！");
    }
    Label_upgradesettings->setText(settings);

    auto change = [&arrow](const QString &caption, const QLineEdit *from, const QLineEdit *to) {
        QString text = caption + from->text();
        // Compared with blanks trimmed, so "A " and "A" count as unchanged and get no arrow. The
        // text shown is untrimmed.
        if (TrimBlanks(from->text()) != TrimBlanks(to->text())) {
            text += arrow + to->text();
        }
        return text;
    };
    Label_classname_upgrade->setText(
        change(QStringLiteral("班级名称："), Edit_classname_old, Edit_classname_new));
    Label_teacher_upgrade->setText(
        change(QStringLiteral("班主任："), Edit_teacher_old, Edit_teacher_new));
}

void TPagesDlg::setProgress(int value)
{
    Gauge1->setValue(value);
    // Paint the gauge; the teacher's input waits until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TPagesDlg::setRunning(bool running)
{
    // m_running is what reject and BitBtn_upgradeClick check.
    m_running = running;
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn_upgrade, CheckBox_copypy, BitBtn_back,
                                                       btnCancel}) {
        // Back comes on again when the run ends, while Next stays off either way.
        w->setEnabled(!running);
    }
    // The run starts on the last page, where Next is off.
    BitBtn_next->setEnabled(false);
}

void TPagesDlg::BitBtn_upgradeClick()
{
    // Prevents a second run while one is still in progress.
    if (m_running) {
        return;
    }
    if (MessageBox::show(QStringLiteral("确信要升级吗？"), QStringLiteral("确认"),
                         MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
                         MessageBox::Result::Ok) != MessageBox::Result::Ok) {
        return;
    }
    // Checked after the confirmation but before anything is locked, so a missing selection leaves
    // the dialog as it was.
    const QTreeWidgetItem *node = tvClass->currentItem();
    if (!node) {
        return;
    }
    setRunning(true);
    Gauge1->show();
    // 1 and 10 mark the start; later values come from UpgradeClass through the callback.
    setProgress(1);
    const TClassInfo source = GetNodeClassInfo(node);
    setProgress(10);

    TClassInfo target;
    target.ClassName = TrimBlanks(Edit_classname_new->text());
    target.ClassYear = edit_year_new->value();
    // Converts the box index back to the 1-based term, the reverse of tvClassChange.
    target.Term = quint8(ComboBox_term_new->currentIndex() + 1);
    target.Teacher = TrimBlanks(Edit_teacher_new->text());
    // Name and teacher must be non-blank after trimming, and the year must lie within 1900 to
    // 3000. For example, a teacher of only spaces fails here.
    if (target.ClassName.isEmpty() || target.ClassYear < 1900 || target.ClassYear > 3000 ||
        target.Teacher.isEmpty()) {
        setRunning(false);
        // The trimmed name and teacher replace what was typed, and the year goes back to the
        // current year before the message.
        Edit_classname_new->setText(target.ClassName);
        Edit_teacher_new->setText(target.Teacher);
        edit_year_new->setValue(CurrentYear());
        MessageBox::show(MessageTexts::ClassInfoIncomplete, QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }

    // The backup is taken only after validation has passed and before any change to the data.
    m_data.Backups.before(AutoBackup::Occasion::ClassUpgrade);
    Tdm &data = m_data;
    Query query(&data.Conn);
    try {
        // Kept for NewClassId. On DbError it is not assigned and keeps its previous value.
        m_newClassId =
            UpgradeClass(data.Conn, query, source.ClassId, target, CheckBox_copypy->isChecked(),
                         [this](int value) { setProgress(value); });
    } catch (const DbError &e) {
        // Unlocked before the message, so after a failed run the wizard can be tried again or
        // cancelled.
        setRunning(false);
        MessageBox::show(QStringLiteral("班级升级失败！") + e.message(), QStringLiteral("系统异常"),
                         MessageBox::Icon::Error);
        return;
    }
    setRunning(false);
    MessageBox::show(QStringLiteral("班级升级成功！"), QStringLiteral("恭喜"),
                     MessageBox::Icon::Information);
    // accept rather than reject, so the caller sees success and can read NewClassId.
    accept();
}

void TPagesDlg::btnCancelClick()
{
    // Goes through the overridden reject, so Cancel gets the same m_running check as Esc and the
    // close box.
    reject();
}

// Cancel, Esc and the close box: not while an upgrade runs, its transaction is still open.
void TPagesDlg::reject()
{
    if (!m_running) {
        TManagementForm::reject();
    }
}

} // namespace tav
