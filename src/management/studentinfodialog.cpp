/*
 * Runs the student information dialog: a list of the current class's students beside a name field,
 * a number field and a rich-text comment editor. Each show reloads the list and shows its first
 * student. Moving to another student, or closing, first settles unsaved edits through
 * settleShownStudent. A save checks the number, then writes name, number and comment in one
 * transaction, and updates the shared selection when the saved student was its current one.
 * UpdatingToolbar is raised around every fill the code makes itself, so the selection handler and
 * the formatting toolbar ignore the signals those fills cause.
 */
#include "studentinfodialog.h"

#include "datamodule.h"
#include "entermoveson.h"
#include "fontsizecombobox.h"
#include "formattingtoolbar.h"
#include "formfont.h"
#include "formhelpers.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "mytheme.h"
#include "richedit.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "selection.h"
#include "settings.h"
#include "stringhelpers.h"
#include "transaction.h"
#include "wincolor.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tav {

namespace {

// Each list node keeps its student's number under this role in column 0, and nodeId reads it back;
// a node with no number set reads as 0.
constexpr int StudentIdRole = Qt::UserRole;

qint32 nodeId(const QTreeWidgetItem *node)
{
    return node->data(0, StudentIdRole).toInt();
}

// A comment the main window stored as plain text has no RTF header: it comes in as text.
void readRemark(const QByteArray &bytes, QTextDocument *doc)
{
    // Empty bytes clear the editor. Bytes that ReadRtf rejects are decoded from GBK as plain text,
    // with CRLF line ends turned into LF and one trailing newline dropped.
    if (bytes.isEmpty()) {
        doc->clear();
    } else if (!ReadRtf(bytes, doc)) {
        QString text = FromGbk(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // For example "good\r\nwork\r\n" becomes "good\nwork\n" and then "good\nwork", so the
        // editor gets no empty last paragraph.
        if (text.endsWith(QLatin1Char('\n'))) {
            text.chop(1);
        }
        doc->setPlainText(text);
    }
}

} // namespace

TForm_bjgl_xsgl::TForm_bjgl_xsgl(Tdm &data, const TMyTheme &theme, const Tuseroptions &options,
                                 Selection &selection, QWidget *parent)
    : TManagementForm(theme, parent), m_selection(selection), m_options(options), m_data(data)
{
    setObjectName(QStringLiteral("Form_bjgl_xsgl"));
    setWindowTitle(QStringLiteral("学生信息管理"));
    // A close box only: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The order matters: the toolbars are placed in TBDock1 and bound to RTFPY, both made by
    // createControls, and FormCreate then sets the font boxes that the toolbars made.
    createControls();
    createToolbars();
    FormCreate();
}

void TForm_bjgl_xsgl::createControls()
{
    gbStudent = new QGroupBox(QStringLiteral("学生"), this);
    gbStudent->setObjectName(QStringLiteral("gbStudent"));
    tvStudent = NewListTree(gbStudent, QStringLiteral("tvStudent"));
    auto *studentLayout = new QVBoxLayout(gbStudent);
    studentLayout->addWidget(tvStudent);

    gbRemark = new QGroupBox(QStringLiteral("评语"), this);
    gbRemark->setObjectName(QStringLiteral("gbRemark"));
    edtName = new QLineEdit(gbRemark);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtID = new QLineEdit(gbRemark);
    edtID->setObjectName(QStringLiteral("edtID"));
    AcceptDigitsOnly(edtID);
    auto *nameLabel = new QLabel(QStringLiteral("名字："), gbRemark);
    nameLabel->setBuddy(edtName);
    auto *idLabel = new QLabel(QStringLiteral("学号："), gbRemark);
    idLabel->setBuddy(edtID);
    auto *strip = new QHBoxLayout;
    strip->addWidget(nameLabel);
    strip->addWidget(edtName, 2);
    strip->addSpacing(12);
    strip->addWidget(idLabel);
    strip->addWidget(edtID, 1);

    TBDock1 = new QWidget(gbRemark);
    TBDock1->setObjectName(QStringLiteral("TBDock1"));
    RTFPY = new TRichEdit(gbRemark);
    RTFPY->setObjectName(QStringLiteral("RTFPY"));
    RTFPY->setFrameShape(QFrame::StyledPanel);
    auto *remarkLayout = new QVBoxLayout(gbRemark);
    remarkLayout->addLayout(strip);
    remarkLayout->addWidget(TBDock1);
    remarkLayout->addWidget(RTFPY, 1);

    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnRefresh = new QPushButton(QStringLiteral("刷新(&R)"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnClose = new QPushButton(QStringLiteral("退出(&X)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // No auto-default button means that pressing Enter in a field presses none of these three.
    for (QPushButton *button : {btnSave, btnRefresh, btnClose}) {
        button->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnClose);

    auto *panes = new QHBoxLayout;
    panes->addWidget(gbStudent, 2);
    panes->addWidget(gbRemark, 5);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    // Tall enough for most of a class of forty in the list, where the screen has the room.
    int height = 680;
    // For example, 700 pixels of available screen height gives min(680, 640) = 640; 520 pixels
    // gives 460, which the floor raises to 500.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        height = qMin(height, screen->availableGeometry().height() - 60);
    resize(880, qMax(500, height));

    auto *enter = new EnterMovesOn(this);
    enter->watch(edtName);
    enter->watch(edtID);

    // Every change of the current node goes through tvStudentChange, which may refuse it. Fills
    // made under a QSignalBlocker bypass it.
    connect(tvStudent, &QTreeWidget::currentItemChanged, this, &TForm_bjgl_xsgl::tvStudentChange);
    connect(btnSave, &QPushButton::clicked, this, &TForm_bjgl_xsgl::btnSaveClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TForm_bjgl_xsgl::btnRefreshClick);
    connect(btnClose, &QPushButton::clicked, this, &TForm_bjgl_xsgl::btnCloseClick);
    // Cursor, selection and undo/redo changes all refresh the edit buttons. The handler ignores
    // them while UpdatingToolbar is set.
    connect(RTFPY, &QTextEdit::cursorPositionChanged, this, &TForm_bjgl_xsgl::RTFPYSelectionChange);
    connect(RTFPY, &QTextEdit::selectionChanged, this, &TForm_bjgl_xsgl::RTFPYSelectionChange);
    connect(RTFPY, &TRichEdit::undoRedoChanged, this, &TForm_bjgl_xsgl::RTFPYSelectionChange);
}

void TForm_bjgl_xsgl::createToolbars()
{
    // Makes a toolbar action with its icon from the resources and its objectName set; a null
    // handler leaves it unconnected.
    auto action = [this](const char *name, const QString &caption, const char *icon,
                         void (TForm_bjgl_xsgl::*handler)()) {
        auto *a = new QAction(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(icon))),
                              caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(caption);
        if (handler) {
            connect(a, &QAction::triggered, this, handler);
        }
        return a;
    };
    BtnCut = action("BtnCut", QStringLiteral("剪切"), "cut", &TForm_bjgl_xsgl::BtnCutClick);
    BtnCopy = action("BtnCopy", QStringLiteral("复制"), "copy", &TForm_bjgl_xsgl::BtnCopyClick);
    BtnPaste = action("BtnPaste", QStringLiteral("粘贴"), "paste", &TForm_bjgl_xsgl::BtnPasteClick);
    btnUndo = action("btnUndo", QStringLiteral("撤消"), "undo", &TForm_bjgl_xsgl::btnUndoClick);
    btnUndo->setToolTip(QStringLiteral("撤消上一次操作"));
    BtnRedo = action("BtnRedo", QStringLiteral("重做"), "redo", &TForm_bjgl_xsgl::BtnRedoClick);
    FormattingToolbar::Options options;
    // The lambda reads the flag each time it is called, so the toolbar always sees the current
    // value of UpdatingToolbar.
    options.windowBusy = [this] { return UpdatingToolbar; };
    m_formatting = new FormattingToolbar(RTFPY, this, std::move(options));
    // These members only point at the actions and boxes that m_formatting built.
    Btnfontbold = m_formatting->bold;
    BtnfontItalic = m_formatting->italic;
    BtnfontUnderline = m_formatting->underline;
    BtnLeftAlign = m_formatting->alignLeft;
    BtnCenterAlign = m_formatting->alignCenter;
    BtnRightAlign = m_formatting->alignRight;
    BtnSubScript = m_formatting->subscript;
    BtnSuperScript = m_formatting->superscript;
    FontComboBox = m_formatting->fontBox;
    FontSizeComboBox = m_formatting->sizeBox;
    ColorComboBox = m_formatting->colorButton;

    tbEditor = new QToolBar(TBDock1);
    tbEditor->setObjectName(QStringLiteral("tbEditor"));
    tbEditor->setIconSize(QSize(16, 16));
    tbEditor->addActions({BtnCut, BtnCopy, BtnPaste, btnUndo, BtnRedo});
    tbEditor->addSeparator();
    m_formatting->addStyleItems(tbEditor);

    tbFont = new QToolBar(TBDock1);
    tbFont->setObjectName(QStringLiteral("tbFont"));
    tbFont->setIconSize(QSize(16, 16));
    m_formatting->addFontBoxes(tbFont);

    // In a layout a toolbar would fold its last items away behind an extension button.
    for (QToolBar *bar : {tbEditor, tbFont}) {
        bar->setMinimumWidth(bar->sizeHint().width());
    }
    auto *dock = new QHBoxLayout(TBDock1);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(2);
    dock->addWidget(tbEditor);
    dock->addWidget(tbFont);
    dock->addStretch();

    PMRicheditPY = new QMenu(this);
    PMRicheditPY->setObjectName(QStringLiteral("PMRicheditPY"));
    auto item = [this](const char *name, const QString &caption,
                       void (TForm_bjgl_xsgl::*handler)()) {
        QAction *a = PMRicheditPY->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    pmCut = item("pmCut", QStringLiteral("剪切(&T)"), &TForm_bjgl_xsgl::BtnCutClick);
    pmCopy = item("pmCopy", QStringLiteral("复制(&C)"), &TForm_bjgl_xsgl::BtnCopyClick);
    pmPaste = item("pmPaste", QStringLiteral("粘贴(&P)"), &TForm_bjgl_xsgl::BtnPasteClick);
    PMRicheditPY->addSeparator();
    pmUndo = item("pmUndo", QStringLiteral("撤消(&U)"), &TForm_bjgl_xsgl::btnUndoClick);
    pmRedo = item("pmRedo", QStringLiteral("恢复(&R)"), &TForm_bjgl_xsgl::BtnRedoClick);
    PMRicheditPY->addSeparator();
    pmSelFont = PMRicheditPY->addAction(QStringLiteral("选定文本字体(&S)"));
    pmSelFont->setObjectName(QStringLiteral("pmSelFont"));
    connect(pmSelFont, &QAction::triggered, m_formatting, &FormattingToolbar::chooseFont);
    // The context menu pops up at the point the editor passes with its right-button signal.
    connect(RTFPY, &TRichEdit::rightButtonPressed, PMRicheditPY,
            [this](const QPoint &at) { PMRicheditPY->popup(at); });
}

void TForm_bjgl_xsgl::FormCreate()
{
    // UpdatingToolbar stays true after construction and is cleared only at the end of FormShow.
    // Nothing the toolbars do before the first show changes the editor.
    UpdatingToolbar = true;
    SetVerdanaFormFont(this);
    ApplyThemeColors();
    applyCommentFont();
    // The font boxes start on the configured comment font and size, matching what applyCommentFont
    // gave the editor.
    FontComboBox->setCurrentFont(m_options.pyfont.toQFont());
    FontSizeComboBox->setEditText(FontSizeText(m_options.pyfont.size));
}

// A comment written here looks and is stored like one written in the main window: in the
// default comment font and colour.
void TForm_bjgl_xsgl::applyCommentFont()
{
    // The default font covers text typed into an empty document. The current char format also
    // carries the colour, which a default font cannot.
    RTFPY->document()->setDefaultFont(m_options.pyfont.toQFont());
    QTextCharFormat format;
    format.setFont(m_options.pyfont.toQFont());
    format.setForeground(m_options.pyfont.qcolor());
    RTFPY->setCurrentCharFormat(format);
}

void TForm_bjgl_xsgl::ApplyThemeColors()
{
    // Only the toolbars, the formatting boxes and the editor's background take the theme here; the
    // dialog as a whole takes it from the base FormShow on each show.
    for (QWidget *w : std::initializer_list<QWidget *>{tbFont, tbEditor, FontComboBox,
                                                       FontSizeComboBox, ColorComboBox}) {
        ApplyThemeColorToForm(w, theme());
    }
    QPalette palette = RTFPY->palette();
    palette.setColor(QPalette::Base, WinColor(theme().ClientColor));
    RTFPY->setPalette(palette);
}

void TForm_bjgl_xsgl::FormShow()
{
    // The list is emptied with its signals blocked and m_shown cleared first, so tvStudentChange
    // neither prompts about a student from the last showing nor keeps a pointer to a deleted node.
    UpdatingToolbar = true;
    {
        const QSignalBlocker quiet(tvStudent);
        tvStudent->clear();
        m_shown = nullptr;
    }
    TManagementForm::FormShow();
    // LoadStudents makes the first node current with signals live, so showStudent has filled the
    // fields by the time UpdateEnabledState reads m_shown.
    LoadStudents();
    UpdateEnabledState();
    UpdatingToolbar = false;
}

void TForm_bjgl_xsgl::LoadStudents()
{
    Query query(&m_data.Conn);
    // Sort mode 0 orders by name, and any other value orders by number.
    query.setSql(m_options.DefaultStudentSortMode == 0
                     ? QStringLiteral("select * from student where classid=? order by name")
                     : QStringLiteral("select * from student where classid=? order by id"));
    query.bind(m_selection.current().ClassId);
    query.open();
    {
        // Nodes are added with signals blocked; only the final setCurrentItem reaches
        // tvStudentChange. An empty class leaves m_shown null and the editing controls disabled.
        const QSignalBlocker quiet(tvStudent);
        for (query.first(); !query.eof(); query.next()) {
            auto *node = new QTreeWidgetItem(
                tvStudent, QStringList{query.fieldByName(QStringLiteral("name")).asString()});
            node->setData(0, StudentIdRole, query.fieldByName(QStringLiteral("id")).asInteger());
        }
    }
    if (tvStudent->topLevelItemCount() > 0) {
        tvStudent->setCurrentItem(tvStudent->topLevelItem(0));
    }
}

void TForm_bjgl_xsgl::UpdateEnabledState()
{
    // With no shown student, every field, the Save and Refresh buttons, the formatting boxes and
    // each toolbar action are switched off. With one, all are switched on before
    // RefreshEditToolbar narrows the edit buttons again.
    const bool any = m_shown != nullptr;
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtName, edtID, RTFPY, btnSave, btnRefresh, FontComboBox,
                                          FontSizeComboBox, ColorComboBox}) {
        w->setEnabled(any);
    }
    for (QToolBar *bar : {tbEditor, tbFont}) {
        for (QAction *a : bar->actions()) {
            a->setEnabled(any);
        }
    }
    RefreshEditToolbar();
}

void TForm_bjgl_xsgl::RefreshEditToolbar()
{
    // The rollback restores the flag's earlier value rather than false, so a caller that had
    // already raised it keeps it raised.
    const QScopedValueRollback updating(UpdatingToolbar, true);
    const bool on = RTFPY->isEnabled();
    const bool selection = RTFPY->textCursor().hasSelection();
    BtnCut->setEnabled(on && selection);
    BtnCopy->setEnabled(on && selection);
    BtnPaste->setEnabled(on && RTFPY->canPasteNow());
    btnUndo->setEnabled(on && RTFPY->canUndoStep());
    BtnRedo->setEnabled(on && RTFPY->canRedoStep());

    m_formatting->refresh(on);
}

void TForm_bjgl_xsgl::RTFPYSelectionChange()
{
    if (UpdatingToolbar) {
        return;
    }
    // The modified flag is saved around the refresh and put back, so moving the cursor or
    // selecting text never by itself marks the student as edited.
    const bool wasModified = RTFPY->modified();
    RefreshEditToolbar();
    RTFPY->setModified(wasModified);
}

bool TForm_bjgl_xsgl::IsStudentModified() const
{
    if (!m_shown) {
        return false;
    }
    // The node holds the stored name and number, because the load and each save keep it equal to
    // the database row; the fields are compared against it.
    if (TrimBlanks(edtName->text()) != m_shown->text(0) || RTFPY->modified()) {
        return true;
    }
    // A number that is not one yet is a change: the save then says what is wrong with it.
    bool isNumber = false;
    const qint32 number = TrimBlanks(edtID->text()).toInt(&isNumber);
    // For example, an empty number field or "12a" counts as modified, while "007" against a stored
    // 7 does not.
    return !isNumber || number != nodeId(m_shown);
}

// The shown student may be left: unchanged, saved, or dropped by the teacher's answer.
bool TForm_bjgl_xsgl::settleShownStudent()
{
    if (!IsStudentModified()) {
        return true;
    }
    // Yes is the default answer. No, or any answer other than Yes or Cancel, lets the caller go on
    // without saving.
    const auto answer = MessageBox::show(MessageTexts::StudentInfoModified, QStringLiteral("提示"),
                                         MessageBox::Icon::Question,
                                         MessageBox::Buttons::YesNoCancel, MessageBox::Result::Yes);
    switch (answer) {
    case MessageBox::Result::Cancel:
        return false;
    case MessageBox::Result::Yes:
        // A failed save keeps the teacher on the student, edits and all.
        return saveShownStudent();
    default:
        return true;
    }
}

void TForm_bjgl_xsgl::tvStudentChange(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Only a move away from the shown student can be refused. On refusal the previous node is made
    // current again with signals blocked, so this handler does not run for the restore.
    if (previous && previous == m_shown && !settleShownStudent()) {
        const QSignalBlocker quiet(tvStudent);
        tvStudent->setCurrentItem(previous);
        return;
    }
    showStudent(current);
}

void TForm_bjgl_xsgl::showStudent(QTreeWidgetItem *node)
{
    // m_shown is set before the fields are cleared. The clearing runs with UpdatingToolbar raised,
    // so the emptied editor does not refresh the toolbars through RTFPYSelectionChange.
    m_shown = node;
    {
        const QScopedValueRollback updating(UpdatingToolbar, true);
        edtName->clear();
        edtID->clear();
        RTFPY->clear();
    }
    // A null node, as after an empty load, leaves the fields empty and disabled.
    UpdateEnabledState();
    if (!node) {
        return;
    }
    fillFields();
}

void TForm_bjgl_xsgl::fillFields()
{
    const QScopedValueRollback updating(UpdatingToolbar, true);
    // Name and number come from the node; only the comment is read from the database.
    edtName->setText(m_shown->text(0));
    edtID->setText(QString::number(nodeId(m_shown)));
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    Query query(&m_data.Conn);
    // LoadRemark puts this student's stored comment for the class into the buffer, and an empty
    // result is handled as no comment.
    LoadRemark(query, stored, nodeId(m_shown), m_selection.current().ClassId);
    readRemark(stored.data(), RTFPY->document());
    // The undo history is dropped, so undo cannot go back into the previous student's comment or
    // into the blank editor.
    RTFPY->document()->clearUndoRedoStacks();
    RTFPY->moveCursor(QTextCursor::Start);
    if (stored.data().isEmpty())
        applyCommentFont(); // a stored comment keeps its own fonts
    // The load counts as unmodified, so IsStudentModified reports only edits made after it.
    RTFPY->setModified(false);
    RefreshEditToolbar();
}

void TForm_bjgl_xsgl::btnSaveClick()
{
    saveShownStudent();
}

bool TForm_bjgl_xsgl::saveShownStudent()
{
    QTreeWidgetItem *node = m_shown;
    if (!node) {
        return false;
    }
    const QString name = TrimBlanks(edtName->text());
    const QString numberText = TrimBlanks(edtID->text());
    bool isNumber = false;
    const qint32 newId = numberText.toInt(&isNumber);
    // An empty or non-numeric number is refused before anything is written, and focus goes back to
    // the number field.
    if (!isNumber) {
        MessageBox::show(MessageTexts::InvalidStudentNumber.arg(numberText), QStringLiteral("错误"),
                         MessageBox::Icon::Error);
        edtID->setFocus();
        return false;
    }
    const qint32 oldId = nodeId(node);
    const qint32 classId = m_selection.current().ClassId;
    Tdm &data = m_data;
    Query query(&data.Conn);
    // The duplicate check runs only when the number changes. For example, renumbering 5 to 8 is
    // refused while another student of the class has 8, and keeping 5 skips the query.
    if (newId != oldId) {
        query.setSql(QStringLiteral("select * from student where classid=? and id=?"));
        query.bind(classId).bind(newId);
        query.open();
        if (query.recordCount() > 0) {
            MessageBox::show(MessageTexts::StudentNumberInUse, QStringLiteral("提示"),
                             MessageBox::Icon::Information);
            edtID->setFocus();
            return false;
        }
    }

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // The comment is written as RTF whatever form it was read in, and the buffer is rewound so
    // that it is handed on from its first byte.
    stream.write(WriteRtf(RTFPY->document()));
    stream.seek(0);
    try {
        // A DbError at any step skips commit(), shows the message and returns false, leaving the
        // node, the fields and the selection as they were.
        Transaction transaction(data.Conn);
        query.setSql(QStringLiteral("update student set name=?,id=? where id=? and classid=?"));
        query.bind(name).bind(newId).bind(oldId).bind(classId);
        query.execute();
        // The comment moves with the number; one left under the new number by a student who
        // is gone gives way.
        for (const qint32 id : {oldId, newId}) {
            // With an unchanged number the same delete runs twice, and the second one finds
            // nothing.
            query.setSql(QStringLiteral("delete from remark where classid=? and id=?"));
            query.bind(classId).bind(id);
            query.execute();
        }
        SaveRemark(query, stream, newId, classId);
        transaction.commit();
    } catch (const DbError &e) {
        MessageBox::show(QStringLiteral("保存失败！ 错误信息：") + e.message(),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    MessageBox::show(MessageTexts::Saved, QStringLiteral("系统信息"),
                     MessageBox::Icon::Information);
    // Only after a committed save are the modified flag, the node and the fields updated, so
    // IsStudentModified then reports no change.
    RTFPY->setModified(false);
    RTFPY->setFocus();

    node->setText(0, name);
    node->setData(0, StudentIdRole, newId);
    // The fields get the trimmed name and the parsed number back; for example "007" is shown again
    // as 7.
    edtName->setText(name);
    edtID->setText(QString::number(newId));
    // Set also when nothing but the comment changed: the main window shows the stored one.
    // Number 0 is no student to it.
    if (IsStudentSelected(m_selection.current()) && oldId == m_selection.current().StudentId) {
        TStudentInfo saved = m_selection.current();
        saved.StudentId = newId;
        saved.StudentName = name;
        m_selection.set(saved);
    }
    return true;
}

void TForm_bjgl_xsgl::btnRefreshClick()
{
    // Refresh reloads the shown student as stored and drops unsaved edits without asking.
    if (m_shown) {
        fillFields();
    }
}

void TForm_bjgl_xsgl::btnCloseClick()
{
    close();
}

bool TForm_bjgl_xsgl::FormCloseQuery()
{
    return settleShownStudent();
}

// Exit, Esc and the close box all end here.
void TForm_bjgl_xsgl::reject()
{
    // A refusal here (Cancel, or Yes followed by a failed save) keeps the dialog open.
    if (FormCloseQuery()) {
        TManagementForm::reject();
    }
}

// ---------------------------------------------------------------- editor and toolbars

void TForm_bjgl_xsgl::BtnCutClick()
{
    RTFPY->cut();
}

void TForm_bjgl_xsgl::BtnCopyClick()
{
    RTFPY->copy();
}

void TForm_bjgl_xsgl::BtnPasteClick()
{
    QTextCursor cursor = RTFPY->textCursor();
    // The selection is deleted through a copy of the cursor, which is set back before pasting so
    // the paste lands where the selection was.
    cursor.removeSelectedText();
    RTFPY->setTextCursor(cursor);
    RTFPY->paste();
}

void TForm_bjgl_xsgl::btnUndoClick()
{
    RTFPY->undoStep();
}

void TForm_bjgl_xsgl::BtnRedoClick()
{
    RTFPY->redoStep();
}

} // namespace tav
