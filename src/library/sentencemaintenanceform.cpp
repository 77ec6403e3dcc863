/*
 * Edits the sentences of one remark category at a time: a category box filled from remark_type, a
 * list of that category's remark_library rows, and a one-line editor that writes straight into the
 * current list node. Edits stay in the list until a save. A save deletes every row of the category
 * and inserts the list again in order, numbering pyid from 1, all inside one transaction.
 * m_modified records unsaved changes, and changing category, undoing and closing all ask before
 * they drop them. The current node shows the editing image in place of its tone image.
 */
#include "sentencemaintenanceform.h"

#include "datamodule.h"
#include "dialogservice.h"
#include "formfont.h"
#include "formhelpers.h"
#include "librarywidgets.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "mytheme.h"
#include "outputfolder.h"
#include "safefile.h"
#include "sentencefile.h"
#include "settings.h"
#include "transaction.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace tav {

namespace {

// Shown in the list for a sentence whose text is blank, and given to every new node.
const QString Placeholder = QStringLiteral("请输入文字");

// A sentence is one line: Enter does not break it and pasted line breaks are dropped.
class SentenceEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The ignored key goes on to the parent widgets, so Enter never inserts a line break here.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    // Pasting and dropping both come through here. Only the plain text is taken, with CR and LF
    // removed, so a pasted block of lines becomes one sentence.
    void insertFromMimeData(const QMimeData *source) override
    {
        QString text = source->text();
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        textCursor().insertText(text);
    }
};

// The window is disabled for the length of a load or a save, and back on every path.
struct DisabledWhile
{
    explicit DisabledWhile(QWidget *w) : widget(w) { widget->setEnabled(false); }
    ~DisabledWhile() { widget->setEnabled(true); }
    QWidget *widget;
};

// Categories 7 and 8 show a fixed tone, 2 and 0, whatever the stored lx; other categories show lx.
// Example: category 7 with lx 1 shows tone 2. A save writes the node's tone back as lx, so that
// row is then stored with lx 2.
int DisplayTone(int category, int lx)
{
    if (category == 7)
        return 2;
    if (category == 8)
        return 0;
    return lx;
}

// Creates a detached node with the text, its tone under KindRole, its id under IdRole and its tone
// image; the caller adds it to the tree. New and imported sentences pass id -1.
QTreeWidgetItem *NewSentenceNode(const QString &text, int tone, int libraryId)
{
    auto *node = new QTreeWidgetItem(QStringList(text));
    node->setData(0, KindRole, tone);
    node->setData(0, IdRole, libraryId);
    ShowKindIcon(node);
    return node;
}

} // namespace

TForm_xtwh_pykwh::TForm_xtwh_pykwh(Tdm &data, SentenceWindowMemory &memory, const TMyTheme &theme,
                                   const Tuseroptions &options, QWidget *parent)
    : QDialog(parent), m_memory(memory), m_theme(theme), m_options(options), m_data(data)
{
    setObjectName(QStringLiteral("Form_xtwh_pykwh"));
    setWindowTitle(QStringLiteral("评语例句维护"));
    resize(640, 480);

    TBDock1 = new QWidget(this);
    TBDock1->setObjectName(QStringLiteral("TBDock1"));
    auto *typeLabel = new QLabel(QStringLiteral("评语类型(&T)："), TBDock1);
    cbFL = new QComboBox(TBDock1);
    cbFL->setObjectName(QStringLiteral("cbFL"));
    cbFL->setMaxVisibleItems(9);
    cbFL->setMinimumWidth(140);
    typeLabel->setBuddy(cbFL);
    Label3 = new QLabel(
        QStringLiteral("警告：修改数据后按保存按钮保存方为有效！否则可能白辛苦哦！"), TBDock1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: #c00000;"));
    Label2 = new QLabel(QStringLiteral("单击鼠标右键可显示菜单"), TBDock1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #0000c0;"));
    auto *top = new QGridLayout(TBDock1);
    top->setContentsMargins(10, 6, 10, 6);
    top->addWidget(typeLabel, 0, 0);
    top->addWidget(cbFL, 0, 1);
    // Both banner labels lie in the same place; the timer shows one at a time.
    top->addWidget(Label3, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(Label2, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    top->setColumnStretch(2, 1);

    tvPY = NewListTree(this, QStringLiteral("tvPY"));
    tvPY->setToolTip(QStringLiteral("单击鼠标右键可显示快捷菜单！"));
    tvPY->setUniformRowHeights(true);

    Edit_py = new SentenceEdit(this);
    Edit_py->setObjectName(QStringLiteral("Edit_py"));
    Edit_py->setTabChangesFocus(true);
    // Height fixed at three line spacings plus 12 pixels, so a long sentence wraps inside a small
    // box.
    Edit_py->setFixedHeight(Edit_py->fontMetrics().lineSpacing() * 3 + 12);

    pmPyType = new QMenu(this);
    pmPyType->setObjectName(QStringLiteral("pmPyType"));
    // Each item's image number is the tone it sets: 0, 1 and 2.
    m_raise = AddPopupItem(pmPyType, "m_raise", QStringLiteral("更改为“表扬”(&A)"), 0);
    m_Normal = AddPopupItem(pmPyType, "m_Normal", QStringLiteral("更改为“一般”(&M)"), 1);
    m_down = AddPopupItem(pmPyType, "m_down", QStringLiteral("更改为“批评”(&L)"), 2);

    TBDock2 = new QWidget(this);
    TBDock2->setObjectName(QStringLiteral("TBDock2"));
    BitBtn_add = NewCommandButton(TBDock2, "BitBtn_add", QStringLiteral("添加(&A)"));
    BitBtn_delete = NewCommandButton(TBDock2, "BitBtn_delete", QStringLiteral("删除(&D)"));
    BitBtn_clear = NewCommandButton(TBDock2, "BitBtn_clear", QStringLiteral("全部清除(&C)"));
    BitBtn_undo = NewCommandButton(TBDock2, "BitBtn_undo", QStringLiteral("撤消所有修改(&U)"));
    BitBtn_save = NewCommandButton(TBDock2, "BitBtn_save", QStringLiteral("保存(&S)"));
    BitBtn_input = NewCommandButton(TBDock2, "BitBtn_input", QStringLiteral("导入(&I)"));
    BitBtn_output = NewCommandButton(TBDock2, "BitBtn_output", QStringLiteral("导出(&O)"));
    BitBtn_cancel = NewCommandButton(TBDock2, "BitBtn_cancel", QStringLiteral("退出(&X)"));
    LayOutButtonRow(TBDock2,
                    {BitBtn_add, BitBtn_delete, BitBtn_clear, BitBtn_undo, BitBtn_save,
                     BitBtn_input, BitBtn_output},
                    BitBtn_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(TBDock1);
    auto *middle = new QVBoxLayout;
    // The edit box keeps the window's width less 10 pixels on each side.
    middle->setContentsMargins(10, 0, 10, 0);
    middle->addWidget(tvPY, 1);
    middle->addWidget(Edit_py);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setStyleSheet(QStringLiteral("color: #006000;"));
    middle->addWidget(lblStatus);
    layout->addLayout(middle, 1);
    layout->addWidget(TBDock2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);

    connect(cbFL, &QComboBox::currentIndexChanged, this, &TForm_xtwh_pykwh::cbFLChange);
    // currentItemChanged carries both nodes. One handler first restores the tone image of the node
    // left behind, then marks and shows the new one.
    connect(tvPY, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                tvPYChanging(previous);
                tvPYChange(current);
            });
    // A click on a node moves the keyboard to the edit box, so typing changes that sentence at
    // once.
    connect(tvPY, &QTreeWidget::itemClicked, this, [this] {
        if (tvPY->currentItem())
            Edit_py->setFocus();
    });
    InstallListPopup(tvPY, pmPyType);
    connect(Edit_py, &QPlainTextEdit::textChanged, this, &TForm_xtwh_pykwh::Edit_pyChange);
    connect(m_raise, &QAction::triggered, this, &TForm_xtwh_pykwh::m_raiseClick);
    connect(m_Normal, &QAction::triggered, this, &TForm_xtwh_pykwh::m_NormalClick);
    connect(m_down, &QAction::triggered, this, &TForm_xtwh_pykwh::m_downClick);
    connect(BitBtn_add, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_addClick);
    connect(BitBtn_delete, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_deleteClick);
    connect(BitBtn_clear, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_clearClick);
    connect(BitBtn_undo, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_undoClick);
    connect(BitBtn_save, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_saveClick);
    connect(BitBtn_input, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_inputClick);
    connect(BitBtn_output, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_outputClick);
    connect(BitBtn_cancel, &QPushButton::clicked, this, &TForm_xtwh_pykwh::BitBtn_cancelClick);
    connect(Timer1, &QTimer::timeout, this, &TForm_xtwh_pykwh::Timer1Timer);
    // The key every editor saves with; it asks first, as the button does.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &TForm_xtwh_pykwh::BitBtn_saveClick);
    BitBtn_save->setToolTip(QStringLiteral("保存（快捷键为:Ctrl+S）"));

    // Runs once the widgets exist; the data is read later, at the first show.
    FormCreate();
}

void TForm_xtwh_pykwh::FormCreate()
{
    m_modified = false;
    m_librarySaved = false;
    ApplyDefaultFormFont(this);
}

void TForm_xtwh_pykwh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show fills the category box and loads. Later shows keep the list and any
    // unsaved edits.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TForm_xtwh_pykwh::FormShow()
{
    for (QWidget *w : {static_cast<QWidget *>(this), TBDock1, TBDock2})
        ApplyThemeColorToForm(w, m_theme);
    // Starts with the warning banner; the timer swaps it with the hint every five seconds.
    Label2->hide();
    Label3->show();
    Timer1->start();

    Query query(&m_data.ADOConn);
    QStringList names;
    try {
        query.setSql(QStringLiteral("select * from remark_type order by fl"));
        query.open();
        for (query.first(); !query.eof(); query.next())
            names << query.fieldByName(QStringLiteral("name")).asString();
    } catch (const DbError &) {
        // A failed read is treated like an empty table: both leave nothing to choose, so editing
        // is switched off.
        names.clear();
    }
    if (names.isEmpty()) {
        MessageBox::show(QStringLiteral("评语库定义错误！"), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        Edit_py->setEnabled(false);
        SetEditButtonsEnabled(false);
        return;
    }
    {
        // Filling the box quietly keeps cbFLChange from running before the first load, which
        // follows directly for index 0.
        const QSignalBlocker quiet(cbFL);
        cbFL->addItems(names);
        cbFL->setCurrentIndex(0);
    }
    LoadCategory(0);
}

void TForm_xtwh_pykwh::SetEditButtonsEnabled(bool enable)
{
    BitBtn_add->setEnabled(enable);
    BitBtn_delete->setEnabled(enable);
    BitBtn_save->setEnabled(enable);
}

void TForm_xtwh_pykwh::LoadCategory(int category)
{
    // The category is recorded first, even if the read below fails, because the category box and
    // undo compare against it.
    m_memory.Category = quint8(category);
    {
        // Cleared quietly, so no selection handler runs for the nodes being removed.
        const QSignalBlocker quiet(tvPY);
        tvPY->clear();
    }
    lblStatus->clear();
    m_modified = false;
    // The guard covers the read and the filling of the list, including the return after a failed
    // read.
    DisabledWhile disabled(this);

    QList<QTreeWidgetItem *> nodes;
    Query query(&m_data.ADOConn);
    try {
        query.setSql(QStringLiteral("select * from remark_library where fl=? order by lx,remark"));
        query.bind(category);
        query.open();
        // recordCount only sizes the reservation; the loop walks the rows itself.
        m_loadedRows = query.recordCount();
        nodes.reserve(m_loadedRows);
        for (query.first(); !query.eof(); query.next()) {
            const int lx = query.fieldByName(QStringLiteral("lx")).asInteger();
            nodes << NewSentenceNode(query.fieldByName(QStringLiteral("remark")).asString(),
                                     DisplayTone(category, lx),
                                     query.fieldByName(QStringLiteral("pyid")).asInteger());
        }
    } catch (const DbError &e) {
        // An empty list saved over a category that could not be read would erase it.
        qDeleteAll(nodes);
        MessageBox::show(MessageTexts::ReadLibraryFailed + e.message(), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        Edit_py->setEnabled(false);
        SetEditButtonsEnabled(false);
        return;
    }

    if (!nodes.isEmpty()) {
        {
            const QSignalBlocker quiet(tvPY);
            // Added quietly, so no handler runs for each node. The setCurrentItem call below then
            // raises a single change and shows the first sentence.
            tvPY->addTopLevelItems(nodes);
        }
        Edit_py->setEnabled(true);
        // The window is still disabled here, so ShowInEditBox fills and enables the edit box but
        // does not focus it.
        tvPY->setCurrentItem(nodes.first());
    } else {
        // An empty category leaves the edit box cleared and disabled. The add button, enabled
        // below, still gives a first sentence.
        ShowInEditBox(nullptr);
        MessageBox::show(QStringLiteral("评语库中没有该类型的评语！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
    }
    SetEditButtonsEnabled(true);
}

void TForm_xtwh_pykwh::ShowInEditBox(QTreeWidgetItem *node)
{
    // Setting the text would otherwise fire Edit_pyChange, which writes the text back to the
    // current node and marks the list modified.
    m_editEchoEnabled = false;
    if (node) {
        Edit_py->setPlainText(node->text(0));
        Edit_py->setEnabled(true);
        // A disabled window cannot take focus, so focusing is skipped while a load or save is
        // running.
        if (isEnabled())
            Edit_py->setFocus();
    } else {
        Edit_py->clear();
        Edit_py->setEnabled(false);
    }
    m_editEchoEnabled = true;
}

void TForm_xtwh_pykwh::tvPYChanging(QTreeWidgetItem *leaving)
{
    // ShowKindIcon ignores a null node, such as the previous node on the first selection.
    ShowKindIcon(leaving);
}

void TForm_xtwh_pykwh::tvPYChange(QTreeWidgetItem *node)
{
    // Image 3 marks the node being edited; tvPYChanging puts its tone image back when the
    // selection moves.
    if (node)
        node->setIcon(0, LibraryImage(3));
    ShowInEditBox(node);
}

void TForm_xtwh_pykwh::Edit_pyChange()
{
    if (!m_editEchoEnabled)
        return;
    if (QTreeWidgetItem *node = tvPY->currentItem()) {
        const QString text = Edit_py->toPlainText();
        // A blank edit leaves the placeholder in the list, so the row stays visible and clickable.
        // The node's text is what a save stores, so a blank sentence is saved as the placeholder.
        node->setText(0, TrimBlanks(text).isEmpty() ? Placeholder : text);
    }
    m_modified = true;
}

// Changes only the tone stored on the current node and its image, and a later save writes that
// tone. The node then shows its tone image instead of the editing image until the selection moves.
void TForm_xtwh_pykwh::SetSelectedTone(int tone)
{
    QTreeWidgetItem *node = tvPY->currentItem();
    if (!node)
        return;
    node->setData(0, KindRole, tone);
    ShowKindIcon(node);
    m_modified = true;
}

void TForm_xtwh_pykwh::BitBtn_addClick()
{
    // A new sentence gets tone 0 and id -1. The save does not use the id, because it numbers the
    // rows afresh.
    auto *node = NewSentenceNode(Placeholder, 0, -1);
    tvPY->addTopLevelItem(node);
    // Selecting the node runs tvPYChange, which puts the placeholder into the edit box. The quiet
    // clear below empties the box again, and the node keeps the placeholder until the first
    // keystroke.
    tvPY->setCurrentItem(node);
    m_editEchoEnabled = false;
    Edit_py->clear();
    Edit_py->setFocus();
    m_editEchoEnabled = true;
    // An added sentence is a change worth asking about when the window closes.
    m_modified = true;
}

void TForm_xtwh_pykwh::BitBtn_deleteClick()
{
    QTreeWidgetItem *node = tvPY->currentItem();
    if (!node)
        return;
    {
        // The selection moves on quietly; the next node is shown below.
        const QSignalBlocker quiet(tvPY);
        delete node;
    }
    m_modified = true;
    QTreeWidgetItem *now = tvPY->currentItem();
    if (now) {
        tvPY->setCurrentItem(now); // selects it as well
        // The blocked deletion raised no change signal, and setting the item that is already
        // current raises none either. So the editing image and the edit box are set here by hand.
        now->setIcon(0, LibraryImage(3));
    }
    ShowInEditBox(now);
}

void TForm_xtwh_pykwh::BitBtn_clearClick()
{
    const auto answer = MessageBox::show(
        QStringLiteral(
            "您真的要删除该类型的所有评语吗？\n\r注意：只有在保存后，您所有的操作才真正生效！"),
        QStringLiteral("确认"), MessageBox::Icon::Question, MessageBox::Buttons::OkCancel,
        MessageBox::Result::Cancel);
    if (answer != MessageBox::Result::Ok)
        return;
    {
        const QSignalBlocker quiet(tvPY);
        // Only the list is cleared. The stored rows remain until a save replaces the category with
        // the empty list.
        tvPY->clear();
    }
    ShowInEditBox(nullptr);
    m_modified = true;
}

void TForm_xtwh_pykwh::BitBtn_undoClick()
{
    // Reverting throws work away: Enter alone must not do it.
    const auto answer = MessageBox::show(QStringLiteral("确信要撤消所有修改吗？"),
                                         QStringLiteral("确认"), MessageBox::Icon::Question,
                                         MessageBox::Buttons::OkCancel, MessageBox::Result::Cancel);
    if (answer == MessageBox::Result::Ok)
        LoadCategory(m_memory.Category);
}

// Puts the box back without calling cbFLChange again.
void TForm_xtwh_pykwh::SetCategoryBoxSilently(int index)
{
    const QSignalBlocker quiet(cbFL);
    cbFL->setCurrentIndex(index);
}

void TForm_xtwh_pykwh::cbFLChange(int index)
{
    // Index -1 means the box has no current item. The index of the category already loaded needs
    // no reload.
    if (index < 0 || index == m_memory.Category)
        return;
    if (m_modified) {
        const auto answer = MessageBox::show(
            QStringLiteral("评语库已修改，是否保存？"), QStringLiteral("询问"),
            MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel, MessageBox::Result::Yes);
        // Cancel, or a save that failed, keeps the loaded category and its edits, and the box is
        // set back to it. No drops the edits and loads the new category.
        if (answer == MessageBox::Result::Cancel ||
            (answer == MessageBox::Result::Yes && !SaveCategory(m_memory.Category))) {
            SetCategoryBoxSilently(m_memory.Category);
            return;
        }
    }
    LoadCategory(index);
}

void TForm_xtwh_pykwh::BitBtn_saveClick()
{
    const auto answer = MessageBox::show(QStringLiteral("确信要保存吗？"), QStringLiteral("确认"),
                                         MessageBox::Icon::Question, MessageBox::Buttons::OkCancel);
    if (answer != MessageBox::Result::Ok)
        return;
    // The box's current index is the loaded category, because the box only stays on a new index
    // after that index has been loaded.
    SaveCategory(cbFL->currentIndex());
    m_librarySaved = true;
}

QStringList TForm_xtwh_pykwh::Sentences() const
{
    QStringList list;
    list.reserve(tvPY->topLevelItemCount());
    for (int i = 0; i < tvPY->topLevelItemCount(); ++i)
        list << tvPY->topLevelItem(i)->text(0);
    return list;
}

bool TForm_xtwh_pykwh::SaveCategory(int category)
{
    DisabledWhile disabled(this);
    const int count = tvPY->topLevelItemCount();
    // Apostrophes are replaced in the nodes themselves before the write, so the list shows the
    // replaced text even if the write then fails.
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *node = tvPY->topLevelItem(i);
        node->setText(0, SentenceFile::ReplaceApostrophes(node->text(0)));
    }

    Connection &library = m_data.ADOConn;
    try {
        // The delete and all the inserts run in one transaction, and commit is reached only when
        // every statement has succeeded.
        Transaction transaction(library);
        Query query(&library);
        query.setSql(QStringLiteral("delete from remark_library where fl=?"));
        query.bind(category);
        query.execute();
        for (int i = 0; i < count; ++i) {
            const QTreeWidgetItem *node = tvPY->topLevelItem(i);
            query.setSql(
                QStringLiteral("insert into remark_library(pyid,lx,remark,fl) values(?,?,?,?)"));
            // pyid is the row's position counted from 1, so stored ids follow the list order. The
            // IdRole value read at load is not written.
            query.bind(i + 1).bind(node->data(0, KindRole).toInt()).bind(node->text(0));
            query.bind(category);
            query.execute();
        }
        transaction.commit();
    } catch (const DbError &e) {
        MessageBox::show(QStringLiteral("保存失败！:(\n\r\n\r") + e.message(),
                         QStringLiteral("系统信息"), MessageBox::Icon::Error);
        return false;
    }
    m_modified = false;
    // With save messages off, success shows only in the status line, with the category name and
    // the number of rows written.
    if (m_options.ShowSaveMessages != 0) {
        MessageBox::show(MessageTexts::Saved, QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
    } else {
        lblStatus->setText(
            QStringLiteral("保存成功！（%1，%2 条）").arg(cbFL->itemText(category)).arg(count));
    }
    // The edit box shows the sentence as stored, apostrophes replaced.
    if (QTreeWidgetItem *node = tvPY->currentItem())
        ShowInEditBox(node);
    return true;
}

namespace {
// The sentence files' dialogs open where the teacher's outputs went last.
QString OutputsFolder()
{
    try {
        return OutputFolder::LastDir();
    } catch (const std::exception &) {
        return QString(); // no documents folder: the dialog chooses
    }
}
} // namespace

void TForm_xtwh_pykwh::BitBtn_outputClick()
{
    const QString path = DialogService::getSaveFileName(
        this, QStringLiteral("导出评语"), OutputsFolder(),
        QStringLiteral("文本文件(*.TXT) (*.txt *.TXT)"), QStringLiteral(".TXT"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    // Only a successful write becomes the remembered folder.
    if (SentenceFile::Write(path, Sentences(), &error)) {
        OutputFolder::Remember(path);
        MessageBox::show(QStringLiteral("数据导出成功！"), QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
    } else {
        MessageBox::show(QStringLiteral("数据导出失败！\n") + FileNotWrittenText(path, error),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
    }
}

void TForm_xtwh_pykwh::BitBtn_inputClick()
{
    const QString path =
        DialogService::getOpenFileName(this, QStringLiteral("导入评语"), OutputsFolder(),
                                       QStringLiteral("文本文件(*.TXT) (*.txt *.TXT)"));
    if (!path.isEmpty())
        ImportFile(path);
}

namespace {

// Where the reading stopped, so the teacher can mend that line: its number and how it begins.
QString ImportErrorPlace(const SentenceFile::Content &content)
{
    // Without a line number, only the error text is shown, or nothing when that text is empty.
    if (content.errorLine <= 0)
        return content.errorText.isEmpty() ? QString() : QStringLiteral("\n") + content.errorText;
    const int shown = 20;
    QString begins = content.errorText.left(shown);
    if (content.errorText.size() > shown)
        begins += QStringLiteral("……");
    return QStringLiteral("\n第 %1 行：%2").arg(content.errorLine).arg(begins);
}

} // namespace

void TForm_xtwh_pykwh::ImportFile(const QString &path)
{
    const SentenceFile::Content content = SentenceFile::Read(path);
    // Undecodable lines are reported by number, with the incomplete-read note added when reading
    // also stopped early. The sentences that were read are added below in every case.
    if (!content.badLines.isEmpty()) {
        QStringList numbers;
        for (const int line : content.badLines)
            numbers << QString::number(line);
        MessageBox::show(QStringLiteral("文件中第 %1 行不是有效的 UTF-8 文字，这些行没有导入；"
                                        "其余的句子已导入。")
                                 .arg(numbers.join(QStringLiteral("、"))) +
                             (content.complete ? QString()
                                               : QStringLiteral("\n另外，数据导入时有错误发生，"
                                                                "可能有部分数据没有导入！") +
                                                     ImportErrorPlace(content)),
                         QStringLiteral("警告"), MessageBox::Icon::Warning);
    } else if (content.complete) {
        MessageBox::show(QStringLiteral("数据导入成功！"), QStringLiteral("系统信息"),
                         MessageBox::Icon::Information);
    } else {
        MessageBox::show(QStringLiteral("数据导入是有错误发生，可能有部分数据没有导入！") +
                             ImportErrorPlace(content),
                         QStringLiteral("警告"), MessageBox::Icon::Warning);
    }

    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(content.sentences.size());
    for (const QString &sentence : content.sentences)
        nodes << NewSentenceNode(sentence, 1, -1);
    {
        const QSignalBlocker quiet(tvPY);
        tvPY->addTopLevelItems(nodes);
    }
    // Adding any sentence counts as a change. So does a replaced apostrophe in any node, old or
    // new, since the scan covers the whole list.
    bool changed = !nodes.isEmpty();
    for (int i = 0; i < tvPY->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tvPY->topLevelItem(i);
        const QString text = node->text(0);
        if (text.contains(QLatin1Char('\''))) {
            node->setText(0, SentenceFile::ReplaceApostrophes(text));
            changed = true;
        }
    }
    if (changed)
        m_modified = true;
    // The selection moves to the last row, so the imported block ends in view.
    if (const int count = tvPY->topLevelItemCount()) {
        QTreeWidgetItem *last = tvPY->topLevelItem(count - 1);
        // setCurrentItem on the node that is already current raises no change signal, so in that
        // case the edit box is refreshed directly.
        if (tvPY->currentItem() == last)
            tvPYChange(last); // the edit box follows a replaced apostrophe
        else
            tvPY->setCurrentItem(last);
        tvPY->scrollToItem(last);
    }
}

void TForm_xtwh_pykwh::BitBtn_cancelClick()
{
    close();
}

bool TForm_xtwh_pykwh::FormCloseQuery()
{
    // Unsaved changes are dropped only after an explicit OK; Cancel keeps the window open.
    if (!m_modified)
        return true;
    return MessageBox::show(QStringLiteral("评语库已修改，确信要不保存退出吗？"),
                            QStringLiteral("询问"), MessageBox::Icon::Question,
                            MessageBox::Buttons::OkCancel) == MessageBox::Result::Ok;
}

void TForm_xtwh_pykwh::reject()
{
    // Esc, the close box and the exit button all end here.
    if (FormCloseQuery()) {
        // The banner timer stops only when the window really closes.
        Timer1->stop();
        QDialog::reject();
    }
}

void TForm_xtwh_pykwh::Timer1Timer()
{
    // Label2 is set from Label3's new state, so after each tick exactly one of the two is visible,
    // whatever they showed before.
    Label3->setHidden(!Label3->isHidden());
    Label2->setHidden(!Label3->isHidden());
}

} // namespace tav
