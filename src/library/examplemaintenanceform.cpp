/*
 * Maintains the example comments stored in the library table remark_example. FillList reads the
 * rows, filtered by kind through the combo box, into tree nodes that carry each row's kind and id
 * in item roles. Picking a node loads its text into the shared editor, RTFPYChange mirrors each
 * edit into the node's label, and SaveExample writes the text and time back. Add, delete, save and
 * level changes each run as one statement in their own transaction. The flags m_treeEventsEnabled,
 * m_filling, m_loadOnSelect and m_updatingToolbar mute the handlers while the code itself rebuilds
 * the tree, refills the editor or sets the toolbar, and unsaved text is asked about before the
 * node or filter changes, before an add and before closing.
 */
#include "examplemaintenanceform.h"

#include "clock.h"
#include "datamodule.h"
#include "fontsizecombobox.h"
#include "formattingtoolbar.h"
#include "formfont.h"
#include "formhelpers.h"
#include "librarywidgets.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "mytheme.h"
#include "richedit.h"
#include "settings.h"
#include "stringhelpers.h"
#include "transaction.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Fixed width: "yyyy.MM.dd hh.mm.ss" gives 4+1+2+1+2+1+2+1+2+1+2 = 19 characters, which is
// DatePartLength, so every label has its date in the first 19 characters.
const QString ListDateFormat = QStringLiteral("yyyy.MM.dd hh.mm.ss");
// A save writes colons into the time; a reopened window shows dots again.
const QString SavedDateFormat = QStringLiteral("yyyy.MM.dd hh:mm:ss");
// Labels are split here: left(19) keeps only the date, and mid(19) keeps the blank and the text,
// as RTFPYChange and SaveExample do.
const int DatePartLength = 19;

// A label is one line: the date part, a blank, the text with its line breaks as blanks.
QString ExampleLabel(const QString &datePart, QString text)
{
    // CR LF pairs go first so each pair becomes one blank: "a\r\nb" gives "a b", where replacing
    // single characters first would give "a  b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return datePart + QLatin1Char(' ') + text;
}

// An invalid date gives 19 blanks, so the label still splits at DatePartLength.
QString DatePart(const QDateTime &rq)
{
    // A row without a date keeps the width of the date part, so the text still starts at 20.
    return rq.isValid() ? rq.toString(ListDateFormat) : QString(DatePartLength, QLatin1Char(' '));
}

// The stored text keeps CR LF line breaks.
QString StoredText(const QTextEdit *editor)
{
    // toPlainText separates lines with LF only, so each LF becomes CR LF: "a\nb" is stored as
    // "a\r\nb". Only plain text reaches the library.
    QString text = editor->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Undoes StoredText. CR LF is turned into LF first, then any lone CR, so "a\r\nb\rc" becomes
// "a\nb\nc". Doing the lone CR step first would turn each CR LF into two line breaks.
QString EditorText(QString stored)
{
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return stored;
}

// Every change is one statement in a transaction of its own on the library. An error rolls
// it back and is passed on; so is a statement that should have found its row and did not.
void WriteExample(Connection &library, const QString &sql, const QVariantList &values,
                  bool needsRow = false)
{
    // commit is the last step, so both a failing execute and the missing-row throw leave the
    // transaction uncommitted.
    Transaction transaction(library);
    Query query(&library);
    query.setSql(sql);
    // Values bind in list order, one per "?", so callers must list them in the order of the
    // placeholders.
    for (const QVariant &value : values)
        query.bind(value);
    if (query.execute() == 0 && needsRow)
        throw DbError(QStringLiteral("评语库中找不到数据！"));
    transaction.commit();
}

// Sets each action as well as the bar. RefreshEditToolbar first turns them all on this way and
// then narrows single actions such as cut and undo.
void SetBarEnabled(QToolBar *bar, bool enable)
{
    bar->setEnabled(enable);
    for (QAction *item : bar->actions())
        item->setEnabled(enable);
}

} // namespace

// Builds the widgets and layouts, connects every signal, and only then calls FormCreate. That way
// the first selection in the filled list already reaches the handlers and loads its text.
TForm_xtwh_pylszwh::TForm_xtwh_pylszwh(Tdm &data, const TMyTheme &theme,
                                       const Tuseroptions &options, QWidget *parent)
    : QDialog(parent), m_theme(theme), m_options(options), m_data(data)
{
    setObjectName(QStringLiteral("Form_xtwh_pylszwh"));
    setWindowTitle(QStringLiteral("评语范例维护"));
    resize(760, 520);

    // The shared editor: the same undo limit and the same paste as the other comment editors;
    // made first, as its toolbars act on it.
    RTFPY = new TRichEdit(this);
    RTFPY->setObjectName(QStringLiteral("RTFPY"));
    RTFPY->setFrameShape(QFrame::StyledPanel);
    RTFPY->setTabChangesFocus(true);

    // The dock must exist before CreateEditToolbars, which makes it the parent of all three
    // toolbars it builds.
    TBDock1 = new QWidget(this);
    TBDock1->setObjectName(QStringLiteral("TBDock1"));
    CreateEditToolbars();
    auto *dock = new QHBoxLayout(TBDock1);
    dock->setContentsMargins(4, 2, 4, 2);
    dock->addWidget(tbRTF);
    dock->addWidget(ToolbarEdit2);
    dock->addWidget(tbFont);
    dock->addStretch(1);

    auto *left = new QWidget(this);
    cbPYType = new QComboBox(left);
    cbPYType->setObjectName(QStringLiteral("cbPYType"));
    // Index 0 lists every example and index n (1 to 3) lists kind n-1. cbPYTypeChange and
    // BitBtn_addClick both rely on this mapping.
    cbPYType->addItems({QStringLiteral("显示全部评语例子"), QStringLiteral("“优生”评语例子"),
                        QStringLiteral("“中等生”评语例子"), QStringLiteral("“后进生”评语例子")});
    tvPY = NewListTree(left, QStringLiteral("tvPY"));
    tvPY->setUniformRowHeights(true);
    tvPY->setToolTip(QStringLiteral("单击鼠标右键可更改评语例子的类型"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(cbPYType);
    leftLayout->addWidget(tvPY, 1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(left);
    Splitter1->addWidget(RTFPY);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({256, 500});

    pmPY = new QMenu(this);
    pmPY->setObjectName(QStringLiteral("pmPY"));
    pmToTopStudent = AddPopupItem(pmPY, "pmToTopStudent", QStringLiteral("更改为”优生“(&A)"), 0);
    pmToAverageStudent =
        AddPopupItem(pmPY, "pmToAverageStudent", QStringLiteral("更改为“中等生”(&M)"), 1);
    pmToLaggingStudent =
        AddPopupItem(pmPY, "pmToLaggingStudent", QStringLiteral("更改为“后进生”(L)"), 2);

    TBToolbar1 = new QWidget(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    BitBtn_add = NewCommandButton(TBToolbar1, "BitBtn_add", QStringLiteral("添加(&A)"));
    BitBtn_delete = NewCommandButton(TBToolbar1, "BitBtn_delete", QStringLiteral("删除(&D)"));
    BitBtn_refresh = NewCommandButton(TBToolbar1, "BitBtn_refresh", QStringLiteral("刷新(&R)"));
    BitBtn_save = NewCommandButton(TBToolbar1, "BitBtn_save", QStringLiteral("保存(&S)"));
    BitBtn_cancel = NewCommandButton(TBToolbar1, "BitBtn_cancel", QStringLiteral("关闭(&C)"));
    LayOutButtonRow(TBToolbar1, {BitBtn_add, BitBtn_delete, BitBtn_refresh, BitBtn_save},
                    BitBtn_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(TBDock1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(TBToolbar1);

    // Ctrl+S saves from the editor, whatever window has the keyboard shortcut map.
    RTFPY->installEventFilter(this);

    connect(cbPYType, &QComboBox::currentIndexChanged, this, &TForm_xtwh_pylszwh::cbPYTypeChange);
    // Ignored while FillList rebuilds the tree. At this point the editor still holds the text of
    // the previous node, because tvPYChange loads the new one only at the end, so
    // SaveExample(previous) stores the right text.
    connect(tvPY, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                if (!m_treeEventsEnabled)
                    return;
                // Answering No drops the unsaved edit: the handler goes on and loads the newly
                // picked node over it.
                if (previous && RTFPY->document()->isModified()) {
                    const auto answer =
                        MessageBox::show(MessageTexts::ExampleModifiedSave, QStringLiteral("提示"),
                                         MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
                                         MessageBox::Result::Yes);
                    // A failed save keeps the teacher on the text that is not stored yet.
                    if (answer == MessageBox::Result::Yes && !SaveExample(previous)) {
                        // The blocker keeps the reselection from running this handler again, which
                        // would ask the question a second time.
                        const QSignalBlocker quiet(tvPY);
                        tvPY->setCurrentItem(previous);
                        return;
                    }
                }
                // Gives the node being left its kind icon back before the new node is marked and
                // loaded.
                tvPYChanging(previous);
                tvPYChange(current);
            });
    InstallListPopup(tvPY, pmPY);
    connect(RTFPY, &TRichEdit::rightButtonPressed, this, [this](const QPoint &globalPos) {
        pmRTFPopup();
        pmRTF->popup(globalPos);
    });
    // Skipped while RefreshEditToolbar is itself setting actions, so a refresh never starts
    // another refresh.
    connect(RTFPY, &TRichEdit::undoRedoChanged, this, [this] {
        if (tvPY->currentItem() && !m_updatingToolbar)
            RefreshEditToolbar();
    });
    connect(RTFPY, &QTextEdit::textChanged, this, &TForm_xtwh_pylszwh::RTFPYChange);
    // Cut and copy depend on the selection, so the toolbar is recomputed on every selection or
    // cursor move, guarded the same way.
    for (auto signal : {&QTextEdit::selectionChanged, &QTextEdit::cursorPositionChanged}) {
        connect(RTFPY, signal, this, [this] {
            if (tvPY->currentItem() && !m_updatingToolbar)
                RefreshEditToolbar();
        });
    }
    connect(pmToTopStudent, &QAction::triggered, this, &TForm_xtwh_pylszwh::pmToTopStudentClick);
    connect(pmToAverageStudent, &QAction::triggered, this,
            &TForm_xtwh_pylszwh::pmToAverageStudentClick);
    connect(pmToLaggingStudent, &QAction::triggered, this,
            &TForm_xtwh_pylszwh::pmToLaggingStudentClick);
    connect(BitBtn_add, &QPushButton::clicked, this, &TForm_xtwh_pylszwh::BitBtn_addClick);
    connect(BitBtn_delete, &QPushButton::clicked, this, &TForm_xtwh_pylszwh::BitBtn_deleteClick);
    connect(BitBtn_refresh, &QPushButton::clicked, this, &TForm_xtwh_pylszwh::BitBtn_refreshClick);
    connect(BitBtn_save, &QPushButton::clicked, this, &TForm_xtwh_pylszwh::BitBtn_saveClick);
    connect(BitBtn_cancel, &QPushButton::clicked, this, &TForm_xtwh_pylszwh::BitBtn_cancelClick);

    // Runs after all connections, so selecting the first row in FormCreate loads its text through
    // the tree handler.
    FormCreate();
}

void TForm_xtwh_pylszwh::CreateEditToolbars()
{
    // Adds an action with its image and caption to the given bar and names it, so it can be found
    // by object name.
    auto tool = [this](QToolBar *bar, const char *name, const QString &caption,
                       const QString &image, bool checkable = false) {
        QAction *item = bar->addAction(LibraryToolImage(image), caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(checkable);
        return item;
    };
    tbRTF = new QToolBar(TBDock1);
    tbRTF->setObjectName(QStringLiteral("tbRTF"));
    BtnCut = tool(tbRTF, "BtnCut", QStringLiteral("剪切"), QStringLiteral("cut"));
    BtnCopy = tool(tbRTF, "BtnCopy", QStringLiteral("复制"), QStringLiteral("copy"));
    BtnPaste = tool(tbRTF, "BtnPaste", QStringLiteral("粘贴"), QStringLiteral("paste"));
    btnUndo = tool(tbRTF, "btnUndo", QStringLiteral("撤消"), QStringLiteral("undo"));
    BtnRedo = tool(tbRTF, "BtnRedo", QStringLiteral("重做"), QStringLiteral("redo"));

    // windowBusy reads m_updatingToolbar each time it is called rather than copying it, so the
    // formatting bar sees when RefreshEditToolbar is setting buttons.
    FormattingToolbar::Options options;
    options.colorHint = QStringLiteral("字体颜色");
    options.windowBusy = [this] { return m_updatingToolbar; };
    options.icon = LibraryToolImage;
    m_formatting = new FormattingToolbar(RTFPY, this, std::move(options));
    // The formatting bar owns these controls; the form keeps them under its own member names.
    Btnfontbold = m_formatting->bold;
    BtnfontItalic = m_formatting->italic;
    BtnfontUnderline = m_formatting->underline;
    BtnSubScript = m_formatting->subscript;
    BtnSuperScript = m_formatting->superscript;
    BtnLeftAlign = m_formatting->alignLeft;
    BtnCenterAlign = m_formatting->alignCenter;
    BtnRightAlign = m_formatting->alignRight;
    FontComboBox = m_formatting->fontBox;
    FontSizeComboBox = m_formatting->sizeBox;
    ColorComboBox = m_formatting->colorButton;
    ToolbarEdit2 = new QToolBar(TBDock1);
    ToolbarEdit2->setObjectName(QStringLiteral("ToolbarEdit2"));
    m_formatting->addStyleItems(ToolbarEdit2);
    tbFont = new QToolBar(TBDock1);
    tbFont->setObjectName(QStringLiteral("tbFont"));
    m_formatting->addFontBoxes(tbFont);

    pmRTF = new QMenu(this);
    pmRTF->setObjectName(QStringLiteral("pmRTF"));
    auto popupItem = [this](const char *name, const QString &caption) {
        QAction *item = pmRTF->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    pmCut = popupItem("pmCut", QStringLiteral("剪切(&T)"));
    pmCopy = popupItem("pmCopy", QStringLiteral("复制(&C)"));
    pmPaste = popupItem("pmPaste", QStringLiteral("粘贴(&P)"));
    pmRTF->addSeparator();
    pmUndo = popupItem("pmUndo", QStringLiteral("撤消(&U)"));
    pmRedo = popupItem("pmRedo", QStringLiteral("恢复(&R)"));
    pmRTF->addSeparator();
    pmFont = popupItem("pmFont", QStringLiteral("字体..."));

    connect(BtnCut, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnCutClick);
    connect(BtnCopy, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnCopyClick);
    connect(BtnPaste, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnPasteClick);
    connect(btnUndo, &QAction::triggered, this, &TForm_xtwh_pylszwh::btnUndoClick);
    connect(BtnRedo, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnRedoClick);
    connect(pmCut, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnCutClick);
    connect(pmCopy, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnCopyClick);
    connect(pmPaste, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnPasteClick);
    connect(pmUndo, &QAction::triggered, this, &TForm_xtwh_pylszwh::btnUndoClick);
    // The popup's restore item redoes, as the toolbar's redo does.
    connect(pmRedo, &QAction::triggered, this, &TForm_xtwh_pylszwh::BtnRedoClick);
    // The popup's font item opens the same font chooser as the formatting bar.
    connect(pmFont, &QAction::triggered, m_formatting, &FormattingToolbar::chooseFont);
}

// Only key presses on the editor are examined. Ctrl+S is consumed so the editor never receives it;
// every other key goes on to the base filter. Only the Control bit is tested, so Ctrl with Shift
// and S saves as well.
bool TForm_xtwh_pylszwh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RTFPY && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier)) {
            BitBtn_saveClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Resets the flags and gives the editor the font and text colour from the user options. The editor
// stays disabled unless the list has rows. FillList returns -1 after showing its own error, and 0
// when no rows exist; only the 0 case shows the "no examples" note here.
void TForm_xtwh_pylszwh::FormCreate()
{
    ApplyDefaultFormFont(this);
    m_updatingToolbar = false;
    m_examplesChanged = false;
    m_treeEventsEnabled = true;
    RTFPY->setFont(m_options.pyfont.toQFont());
    QPalette palette = RTFPY->palette();
    palette.setColor(QPalette::Text, m_options.pyfont.qcolor());
    RTFPY->setPalette(palette);
    RTFPY->document()->setModified(false);
    RTFPY->setEnabled(false);

    const int rows = FillList(
        QStringLiteral("select * from remark_example order by lx,rq desc,exampleid desc"), {});
    if (rows <= 0) {
        if (rows == 0)
            MessageBox::show(MessageTexts::NoExamples, QStringLiteral("系统信息"),
                             MessageBox::Icon::Information);
        SetCommandButtons(false, false, false);
        RefreshEditToolbar();
        return;
    }
    // Making the first row current fires currentItemChanged with no previous node, so its text
    // loads without any save question.
    tvPY->setCurrentItem(tvPY->topLevelItem(0));
    RTFPY->setEnabled(true);
    RTFPY->document()->setModified(false);
    RefreshEditToolbar();
}

void TForm_xtwh_pylszwh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Runs on every show, so the theme colours are applied to the form and both button areas each time
// it opens.
void TForm_xtwh_pylszwh::FormShow()
{
    for (QWidget *w : {static_cast<QWidget *>(this), TBDock1, TBToolbar1})
        ApplyThemeColorToForm(w, m_theme);
}

void TForm_xtwh_pylszwh::SetCommandButtons(bool save, bool refresh, bool remove)
{
    BitBtn_save->setEnabled(save);
    BitBtn_refresh->setEnabled(refresh);
    BitBtn_delete->setEnabled(remove);
}

// Builds every node before touching the tree. On a read error the new nodes are deleted and the
// tree keeps its old rows; with zero rows the function also returns before clearing, so the shown
// list is left unchanged.
int TForm_xtwh_pylszwh::FillList(const QString &sql, const QVariant &level)
{
    Query query(&m_data.ADOConn);
    QList<QTreeWidgetItem *> nodes;
    try {
        query.setSql(sql);
        // Callers pass an empty QVariant when the statement has no "?", so nothing is bound.
        if (level.isValid())
            query.bind(level);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            auto *node = new QTreeWidgetItem(QStringList(
                ExampleLabel(DatePart(query.fieldByName(QStringLiteral("rq")).asDateTime()),
                             query.fieldByName(QStringLiteral("remark")).asString())));
            node->setData(0, KindRole, query.fieldByName(QStringLiteral("lx")).asInteger());
            node->setData(0, IdRole, query.fieldByName(QStringLiteral("exampleid")).asInteger());
            ShowKindIcon(node);
            nodes << node;
        }
    } catch (const DbError &e) {
        qDeleteAll(nodes);
        MessageBox::show(MessageTexts::ReadLibraryFailed + e.message(), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return -1;
    }
    if (nodes.isEmpty())
        return 0;
    // The blocker stops selection signals and the flag guards RTFPYChange, so clearing and
    // refilling never count as a node change or an edit. Callers then make the first row current
    // themselves.
    m_treeEventsEnabled = false;
    {
        const QSignalBlocker quiet(tvPY);
        tvPY->clear();
        tvPY->addTopLevelItems(nodes);
    }
    m_treeEventsEnabled = true;
    return int(nodes.size());
}

bool TForm_xtwh_pylszwh::IsExampleModified() const
{
    // Modified only counts while a node is current; with no node there is nothing to save into.
    return tvPY->currentItem() && RTFPY->document()->isModified();
}

void TForm_xtwh_pylszwh::tvPYChanging(QTreeWidgetItem *leaving)
{
    ShowKindIcon(leaving);
}

// The current row gets its own icon here, and tvPYChanging gives it the kind icon back when it is
// left. With m_loadOnSelect false, as during an add, the row's text is not read from the library.
void TForm_xtwh_pylszwh::tvPYChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    node->setIcon(0, LibraryImage(3));
    if (m_loadOnSelect)
        LoadSelectedExample();
}

// Reads the current node's row by id. m_filling makes the textChanged from setPlainText count as a
// load rather than an edit. When the row is missing or the read fails, found stays false and the
// editor ends up disabled.
void TForm_xtwh_pylszwh::LoadSelectedExample()
{
    // Passing the current enabled state keeps the editor as it is while it is being cleared.
    ClearEditor(RTFPY->isEnabled());
    m_filling = true;
    QTreeWidgetItem *node = tvPY->currentItem();
    bool found = false;
    if (node) {
        Query query(&m_data.ADOConn);
        try {
            query.setSql(QStringLiteral("select * from remark_example where exampleid=?"));
            query.bind(node->data(0, IdRole).toInt());
            query.open();
            if (query.recordCount() > 0) {
                query.first();
                RTFPY->setPlainText(
                    EditorText(query.fieldByName(QStringLiteral("remark")).asString()));
                found = true;
            } else {
                MessageBox::show(QStringLiteral("评语库中找不到数据！"), QStringLiteral("异常"),
                                 MessageBox::Icon::Error);
            }
        } catch (const DbError &e) {
            MessageBox::show(MessageTexts::ReadLibraryFailed + e.message(), QStringLiteral("错误"),
                             MessageBox::Icon::Error);
        }
    }
    m_filling = false;
    RTFPY->document()->setModified(false);
    RTFPY->setEnabled(found);
    // Save and refresh are turned off only after a good load, since the freshly loaded text
    // matches the library.
    if (found) {
        BitBtn_save->setEnabled(false);
        BitBtn_refresh->setEnabled(false);
    }
    RefreshEditToolbar();
}

// The cleared text is not an edit: m_filling hides the clear from RTFPYChange, and the modified
// mark is reset only after the flag is cleared.
void TForm_xtwh_pylszwh::ClearEditor(bool enable)
{
    m_filling = true;
    RTFPY->setEnabled(enable);
    RTFPY->clear();
    // Formatting is for display only: the next text starts plain, not in the last format used.
    RTFPY->setCurrentCharFormat(QTextCharFormat());
    m_filling = false;
    RTFPY->document()->setModified(false);
}

// Edits made while the list is rebuilt, while text is being filled in, or while the editor is
// disabled are not user changes, so they are ignored.
void TForm_xtwh_pylszwh::RTFPYChange()
{
    if (!m_treeEventsEnabled || m_filling || !RTFPY->isEnabled())
        return;
    BitBtn_save->setEnabled(true);
    BitBtn_refresh->setEnabled(true);
    // Keeps the date and rebuilds the text part: typing "Good\nwork" turns the label into the
    // date, a blank and "Good work".
    if (QTreeWidgetItem *node = tvPY->currentItem())
        node->setText(0, ExampleLabel(node->text(0).left(DatePartLength), RTFPY->toPlainText()));
}

// The blocker keeps the restore from running cbPYTypeChange again.
void TForm_xtwh_pylszwh::SetFilterSilently(int index)
{
    const QSignalBlocker quiet(cbPYType);
    cbPYType->setCurrentIndex(index);
}

// m_filter holds the last filter that was accepted. If the user declines, or the save fails, the
// combo box goes back to m_filter and the list is not reloaded.
void TForm_xtwh_pylszwh::cbPYTypeChange(int index)
{
    if (IsExampleModified()) {
        const auto answer =
            MessageBox::show(MessageTexts::ExampleModifiedSave, QStringLiteral("提示"),
                             MessageBox::Icon::Question, MessageBox::Buttons::OkCancel);
        // The filter goes back with the list, so an add never takes a level not shown.
        if (answer != MessageBox::Result::Ok || !BitBtn_saveClick()) {
            SetFilterSilently(m_filter);
            return;
        }
    }
    m_filter = index;
    ClearEditor(false);

    // Any index of 0 or less, including -1 for no selection, lists every example. Otherwise the
    // kind is index-1, so index 3 lists kind 2.
    const int rows =
        index <= 0
            ? FillList(QStringLiteral(
                           "select * from remark_example order by lx,rq desc, exampleid desc"),
                       {})
            : FillList(QStringLiteral("select * from remark_example where lx=? "
                                      "order by rq desc, exampleid desc"),
                       index - 1);
    if (rows > 0) {
        tvPY->setCurrentItem(tvPY->topLevelItem(0));
        RTFPY->setEnabled(true);
    } else {
        if (rows == 0)
            MessageBox::show(MessageTexts::NoExamples, QStringLiteral("系统信息"),
                             MessageBox::Icon::Information);
        SetCommandButtons(false, false, false);
    }
    RTFPY->document()->setModified(false);
}

// Asks about unsaved text first; cancelling or a failed save stops the add. The new id is the
// largest stored id plus 1, or 1 when that read fails.
void TForm_xtwh_pylszwh::BitBtn_addClick()
{
    if (IsExampleModified()) {
        const auto answer =
            MessageBox::show(QStringLiteral("已有被评语修改，保存吗？"), QStringLiteral("提示"),
                             MessageBox::Icon::Question, MessageBox::Buttons::OkCancel);
        if (answer != MessageBox::Result::Ok || !BitBtn_saveClick())
            return;
    }
    Query query(&m_data.ADOConn);
    qint32 id = 1;
    try {
        query.setSql(QStringLiteral("select max(exampleid) as maxid from remark_example"));
        query.open();
        query.first();
        id = query.fieldByName(QStringLiteral("maxid")).asInteger() + 1;
    } catch (const DbError &) {
        id = 1;
    }
    const int filter = cbPYType->currentIndex();
    // The kind follows the filter: filter 2 gives kind 1, and "show all" (0) gives kind 0.
    const int level = filter >= 1 && filter <= 3 ? filter - 1 : 0;
    const QDateTime now = Clock::now();

    // Loading is off while the new node is made current, because its row is not in the library yet
    // and the read would report it missing.
    m_loadOnSelect = false;
    auto *node = new QTreeWidgetItem(
        QStringList(now.toString(ListDateFormat) + QStringLiteral(" 请输入评语内容...")));
    node->setData(0, KindRole, level);
    node->setData(0, IdRole, id);
    ShowKindIcon(node);
    // The node is inserted at the row shown at the top of the view, so it appears at the top of
    // the visible part; with an empty view it is appended.
    QTreeWidgetItem *top = tvPY->itemAt(0, 0);
    tvPY->insertTopLevelItem(top ? tvPY->indexOfTopLevelItem(top) : tvPY->topLevelItemCount(),
                             node);
    tvPY->setCurrentItem(node);
    m_loadOnSelect = true;

    // The row is written only after the node is shown; a failed insert removes the node again
    // through RemoveNode.
    try {
        WriteExample(m_data.ADOConn,
                     QStringLiteral("insert into remark_example(exampleid,lx,remark,rq) "
                                    "values(?,?,'',?)"),
                     {id, level, now});
    } catch (const DbError &) {
        RemoveNode(node);
        MessageBox::show(QStringLiteral("添加记录失败!"), QStringLiteral("系统异常"),
                         MessageBox::Icon::Error);
        return;
    }
    BitBtn_delete->setEnabled(true);
    ClearEditor(true);
    RTFPY->setFocus();
    RefreshEditToolbar();
}

// Returns whether the save worked, so a node change, a filter change and an add can go on only
// after a good save.
bool TForm_xtwh_pylszwh::BitBtn_saveClick()
{
    return SaveExample(tvPY->currentItem());
}

// needsRow is true, so an update that matches no row counts as a failure and is reported like any
// other save error.
bool TForm_xtwh_pylszwh::SaveExample(QTreeWidgetItem *node)
{
    if (!node)
        return false;
    const QDateTime at = Clock::now();
    try {
        WriteExample(m_data.ADOConn,
                     QStringLiteral("update remark_example set remark=?, rq=? where exampleid=?"),
                     {StoredText(RTFPY), at, node->data(0, IdRole).toInt()}, true);
    } catch (const DbError &e) {
        MessageBox::show(MessageTexts::SaveFailed + e.message(), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return false;
    }
    BitBtn_save->setEnabled(false);
    // The date part becomes the save time in the colon format, and mid(19) keeps the blank and the
    // text after it.
    node->setText(0, at.toString(SavedDateFormat) + node->text(0).mid(DatePartLength));
    RTFPY->document()->setModified(false);
    RTFPY->setFocus();
    m_examplesChanged = true;
    MessageBox::show(MessageTexts::Saved, QStringLiteral("系统信息"),
                     MessageBox::Icon::Information);
    return true;
}

// The modified mark is cleared before the delete, and the blocker hides the selection change it
// causes. Because of that, the node that becomes current is loaded by calling tvPYChange directly.
void TForm_xtwh_pylszwh::RemoveNode(QTreeWidgetItem *node)
{
    RTFPY->document()->setModified(false);
    {
        const QSignalBlocker quiet(tvPY);
        delete node;
    }
    if (QTreeWidgetItem *now = tvPY->currentItem()) {
        tvPY->setCurrentItem(now); // selects it as well
        tvPYChange(now);
        return;
    }
    // With no node left, the editor and every command button are switched off.
    BitBtn_delete->setEnabled(false);
    ClearEditor(false);
    SetCommandButtons(false, false, false);
    RefreshEditToolbar();
}

// The node is removed only after the library delete succeeds; on failure it stays in the list.
void TForm_xtwh_pylszwh::BitBtn_deleteClick()
{
    QTreeWidgetItem *node = tvPY->currentItem();
    if (!node)
        return;
    try {
        WriteExample(m_data.ADOConn, QStringLiteral("delete from remark_example where exampleid=?"),
                     {node->data(0, IdRole).toInt()});
    } catch (const DbError &) {
        MessageBox::show(QStringLiteral("记录删除意外失败!"), QStringLiteral("系统异常"),
                         MessageBox::Icon::Error);
        return;
    }
    RemoveNode(node);
}

// The new kind is written first. The node's kind and icon change only when the write succeeds.
void TForm_xtwh_pylszwh::ChangeLevel(int level)
{
    QTreeWidgetItem *node = tvPY->currentItem();
    if (!node)
        return;
    try {
        WriteExample(m_data.ADOConn,
                     QStringLiteral("update remark_example set lx=? where exampleid=?"),
                     {level, node->data(0, IdRole).toInt()});
    } catch (const DbError &e) {
        // The node keeps the level the library still holds.
        MessageBox::show(MessageTexts::SaveFailed + e.message(), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        return;
    }
    m_examplesChanged = true;
    node->setData(0, KindRole, level);
    ShowKindIcon(node);
    BitBtn_save->setEnabled(true);
    BitBtn_refresh->setEnabled(true);
}

// The old flag value is saved and restored rather than reset to false, so a call nested inside
// another refresh leaves the outer call still marked busy.
void TForm_xtwh_pylszwh::RefreshEditToolbar()
{
    // With no current node, every editing action is switched off.
    if (!tvPY->currentItem()) {
        SetBarEnabled(tbRTF, false);
        tbFont->setEnabled(false);
        m_formatting->refresh(false);
        return;
    }
    const bool wasUpdating = m_updatingToolbar;
    m_updatingToolbar = true;
    tbFont->setEnabled(false);
    SetBarEnabled(tbRTF, true);
    const bool selected = RTFPY->textCursor().hasSelection();
    BtnCut->setEnabled(selected);
    BtnCopy->setEnabled(selected);
    BtnPaste->setEnabled(RTFPY->canPaste());
    m_formatting->refresh(true);
    btnUndo->setEnabled(RTFPY->canUndoStep());
    BtnRedo->setEnabled(RTFPY->canRedoStep());
    m_updatingToolbar = wasUpdating;
}

void TForm_xtwh_pylszwh::BtnCutClick()
{
    RTFPY->cut();
}

void TForm_xtwh_pylszwh::BtnCopyClick()
{
    RTFPY->copy();
}

// textCursor returns a copy, so the cursor with its selection removed must be set back before
// paste inserts at its position.
void TForm_xtwh_pylszwh::BtnPasteClick()
{
    QTextCursor cursor = RTFPY->textCursor();
    cursor.removeSelectedText();
    RTFPY->setTextCursor(cursor);
    RTFPY->paste();
}

void TForm_xtwh_pylszwh::btnUndoClick()
{
    RTFPY->undoStep();
}

void TForm_xtwh_pylszwh::BtnRedoClick()
{
    RTFPY->redoStep();
}

// Runs just before the popup opens and sets each item from the same checks the toolbar uses.
void TForm_xtwh_pylszwh::pmRTFPopup()
{
    const bool selected = RTFPY->textCursor().hasSelection();
    pmCut->setEnabled(selected);
    pmCopy->setEnabled(selected);
    pmPaste->setEnabled(RTFPY->canPaste());
    pmUndo->setEnabled(RTFPY->canUndoStep());
    pmRedo->setEnabled(RTFPY->canRedoStep());
}

void TForm_xtwh_pylszwh::BitBtn_cancelClick()
{
    close();
}

// No is the default answer, so an unsaved example is kept unless the user chooses to leave.
bool TForm_xtwh_pylszwh::FormCloseQuery()
{
    if (!IsExampleModified())
        return true;
    return MessageBox::show(MessageTexts::ExamplesUnsavedLeave, QStringLiteral("确认"),
                            MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
                            MessageBox::Result::No) == MessageBox::Result::Yes;
}

// QDialog sends both Esc and a close request to reject, so the close button and BitBtn_cancelClick
// also pass through the unsaved-text question.
void TForm_xtwh_pylszwh::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

} // namespace tav
