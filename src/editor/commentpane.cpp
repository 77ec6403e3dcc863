// The comment pane's controls: the editor, the formatting toolbars and the edit items, and how
// they follow the caret and the clipboard.
#include "commentpane.h"

#include "datamodule.h"
#include "fontsizecombobox.h"
#include "formattingtoolbar.h"
#include "formfont.h"
#include "recoverywriter.h"
#include "richedit.h"
#include "settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace tav {

namespace {

// Pastes from this size on go in pieces of kPasteChunk characters.
const qsizetype kChunkedPasteSize = 256 * 1024;
// A plain paste of 1 MB goes in as at least 32 pieces, more once pieces are cut at line ends;
// anything under 256 KB goes in at once through paste().
const qsizetype kPasteChunk = 32 * 1024;

// Every action on the bar is toggled, including those that FormattingToolbar added.
void SetToolbarItemsEnabled(QToolBar *bar, bool enable)
{
    for (QAction *a : bar->actions())
        a->setEnabled(enable);
}

// The attributes a format sets, carried over to a font setting; the others stay.
void MergeIntoFontSetting(TFontSetting &font, const QTextCharFormat &format)
{
    // Only properties the format actually sets are copied, so a format carrying just a size
    // changes only font.size. Bold means a weight of at least QFont::Bold, and the point size is
    // rounded, for example 10.5 becomes 11.
    if (format.hasProperty(QTextFormat::FontWeight))
        font.bold = format.fontWeight() >= QFont::Bold;
    if (format.hasProperty(QTextFormat::FontItalic))
        font.italic = format.fontItalic();
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) ||
        format.hasProperty(QTextFormat::FontUnderline))
        font.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        font.strikeOut = format.fontStrikeOut();
    // Only the first family is taken, and an empty family list leaves the name unchanged.
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty())
            font.name = families.first();
    }
    if (format.hasProperty(QTextFormat::FontPointSize))
        font.size = qRound(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        font.setQColor(format.foreground().color());
}

} // namespace

// Stacks, from top to bottom, the caption, the formatting dock, the top phrase bar, the editor and
// the end phrase bar, with only the editor stretching. The editor starts read-only; updateCommands
// unlocks it once a student is selected.
CommentPane::CommentPane(Tdm &data, Tuseroptions &options, const Selection &selection,
                         QLabel *caption, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_data(data), m_options(options), m_selection(selection),
      m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("Panel_py"));
    setAttribute(Qt::WA_StyledBackground, true);
    setMinimumWidth(120);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 2, 2);
    layout->setSpacing(2);

    caption->setParent(this);
    layout->addWidget(caption);

    // The dock stays empty until CreateToolbars fills it.
    TBDock1 = new QWidget(this);
    TBDock1->setObjectName(QStringLiteral("TBDock1"));
    TBDock1->setAttribute(Qt::WA_StyledBackground, true);
    layout->addWidget(TBDock1);

    m_items.phrasesTop = new QToolBar(this);
    m_items.phrasesTop->setObjectName(QStringLiteral("ToolBar7"));
    layout->addWidget(m_items.phrasesTop);

    TRichEdit *editor = new TRichEdit(this);
    m_items.editor = editor;
    editor->setObjectName(QStringLiteral("RTFPY"));
    editor->setReadOnly(true);
    layout->addWidget(editor, 1);

    m_items.phrasesEnd = new QToolBar(this);
    m_items.phrasesEnd->setObjectName(QStringLiteral("ToolBar4"));
    layout->addWidget(m_items.phrasesEnd);

    // Only the export of the whole class writes through this one.
    RTFTemp = new QTextEdit(this);
    RTFTemp->setObjectName(QStringLiteral("RTFTemp"));
    RTFTemp->hide();

    // The writer is asked for bytes only at call time. It gets nullopt unless the comment is
    // modified and a student is selected, which tells it there is nothing to write.
    m_drafts = new RecoveryWriter([this] { return &m_data.Conn; },
                                  [this]() -> std::optional<QByteArray> {
                                      if (!m_items.editor->modified() || !IsStudentSelected())
                                          return std::nullopt;
                                      return CommentBytes();
                                  },
                                  this);
    connect(editor->document(), &QTextDocument::contentsChanged, this, [this] {
        // Each change to an editable, modified comment of a selected student reports the current
        // class and student to the writer. Read-only phases, such as a chunked paste, report
        // nothing.
        if (m_items.editor->modified() && IsStudentSelected() && !m_items.editor->isReadOnly())
            m_drafts->Changed(m_selection.current().ClassId, m_selection.current().StudentId);
    });

    // The label is made without a parent and is not put in this pane's layout.
    m_items.address = new QLabel;
    m_items.address->setObjectName(QStringLiteral("PanelAddress"));
    m_items.address->setTextFormat(Qt::PlainText);
    m_items.address->setContentsMargins(10, 0, 6, 0);
    m_items.address->setToolTip(
        QStringLiteral("评语的称呼，由第一句有主语的句子决定；插入的句子随之改用同一称呼"));
    connect(editor, &QTextEdit::textChanged, this, &CommentPane::UpdateCommentAddress);
    // Called once here so the label is right before the first change of text.
    UpdateCommentAddress();
}

bool CommentPane::IsStudentSelected() const
{
    return ::tav::IsStudentSelected(m_selection.current());
}

// Must run once, after the constructor. The edit actions and m_formatting exist only from here on,
// and UpdateEditToolbar and ConnectEditor rely on both.
void CommentPane::CreateToolbars(QToolBar *commentBar)
{
    auto *layout = new QVBoxLayout(TBDock1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    // The formatting commands and their plain-text rules are shared with the other comment
    // editors; this window adds line spacing and keeps the whole plain comment in one font.
    FormattingToolbar::Options options;
    options.lineSpacing = true;
    // While this pane is updating its controls (m_updating), the formatting toolbar is told the
    // window is busy.
    options.windowBusy = [this] { return m_updating; };
    m_formatting = new FormattingToolbar(m_items.editor, window(), std::move(options));
    m_items.fontBar = MakeToolBar(QStringLiteral("tbFont"), TBDock1);
    // The width comes from a long family name once theme and font are in place.
    m_items.fontBox = m_formatting->fontBox;
    m_items.sizeBox = m_formatting->sizeBox;
    m_formatting->addFontBoxes(m_items.fontBar);

    m_items.styleBar = MakeToolBar(QStringLiteral("tbRTF1"), TBDock1);
    m_formatting->addStyleItems(m_items.styleBar);

    m_items.editBar = MakeToolBar(QStringLiteral("tbRTF2"), TBDock1);
    CreateEditItems();
    AddItems(m_items.editBar, {BtnCut, BtnCopy, BtnPaste, btnUndo, BtnRedo});

    auto *row2 = new QWidget(TBDock1);
    row2->setObjectName(QStringLiteral("TBDock1Row2"));
    auto *row2Layout = new QHBoxLayout(row2);
    row2Layout->setContentsMargins(0, 0, 0, 0);
    row2Layout->setSpacing(2);
    row2Layout->addWidget(m_items.editBar);
    row2Layout->addWidget(commentBar);
    row2Layout->addStretch(1);

    layout->addWidget(m_items.fontBar);
    layout->addWidget(m_items.styleBar);
    layout->addWidget(row2);
    ConnectEditor();
}

void CommentPane::CreateEditItems()
{
    BtnCut = MakeAction(this, QStringLiteral("BtnCut"), QStringLiteral("剪切"),
                        QStringLiteral("剪切"), "cut");
    BtnCopy = MakeAction(this, QStringLiteral("BtnCopy"), QStringLiteral("复制"),
                         QStringLiteral("复制"), "copy");
    BtnPaste = MakeAction(this, QStringLiteral("BtnPaste"), QStringLiteral("粘贴"),
                          QStringLiteral("粘贴"), "paste");
    btnUndo = MakeAction(this, QStringLiteral("btnUndo"), QStringLiteral("撤消"),
                         QStringLiteral("撤消上一次操作"), "undo");
    BtnRedo = MakeAction(this, QStringLiteral("BtnRedo"), QStringLiteral("重做"),
                         QStringLiteral("重做"), "redo");
    m_items.save = MakeAction(this, QStringLiteral("BitBtn_save"), QStringLiteral("保存"),
                              QStringLiteral("保存（快捷键为:Ctrl+S）"), "save");
    m_items.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_items.refresh = MakeAction(this, QStringLiteral("BitBtn_refresh"), QStringLiteral("刷新"),
                                 QStringLiteral("刷新"), "refresh");
}

void CommentPane::ConnectEditor()
{
    TRichEdit *editor = m_items.editor;
    connect(m_formatting, &FormattingToolbar::plainFontChosen, this,
            &CommentPane::ApplyPlainFontChoice);
    connect(BtnCut, &QAction::triggered, this, &CommentPane::BtnCutClick);
    connect(BtnCopy, &QAction::triggered, this, &CommentPane::BtnCopyClick);
    connect(BtnPaste, &QAction::triggered, this, &CommentPane::BtnPasteClick);
    connect(btnUndo, &QAction::triggered, this, &CommentPane::BtnUndoClick);
    connect(BtnRedo, &QAction::triggered, this, &CommentPane::BtnRedoClick);
    connect(m_items.save, &QAction::triggered, this, &CommentPane::BitBtn_saveClick);
    connect(m_items.refresh, &QAction::triggered, this, &CommentPane::BitBtn_refreshClick);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &CommentPane::RTFPYSelectionChange);
    connect(editor, &QTextEdit::selectionChanged, this, &CommentPane::RTFPYSelectionChange);
    connect(editor, &TRichEdit::undoRedoChanged, this, &CommentPane::UpdateUndoButtons);
}

bool CommentPane::FormattingAllowed() const
{
    return !m_items.editor->isReadOnly() && IsStudentSelected();
}

void CommentPane::InsertAtCaret(const QString &text)
{
    // Nothing happens while the editor is read-only, when no student is selected, or when the text
    // is empty. The text goes in at the caret and replaces any selection.
    if (!FormattingAllowed() || text.isEmpty())
        return;
    QTextCursor cursor = m_items.editor->textCursor();
    cursor.insertText(text);
    m_items.editor->setTextCursor(cursor);
}

void CommentPane::InsertAsFirstLine(const QString &text)
{
    if (!FormattingAllowed())
        return;
    // The teacher's caret and selection stay on the same text, now one line lower.
    QTextCursor caret = m_items.editor->textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    QTextCursor cursor(m_items.editor->document());
    // One edit block, so a single undo removes the new line.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(text);
    cursor.insertBlock();
    cursor.endEditBlock();
    // The shift is the inserted text plus one for the new block: inserting 我们 (2 characters) gives
    // 3, so a caret at 5 moves to 8.
    const int shift = cursor.position();
    caret.setPosition(anchor + shift);
    caret.setPosition(position + shift, QTextCursor::KeepAnchor);
    m_items.editor->setTextCursor(caret);
}

// Plain text: the name or size chosen becomes the whole comment's font.
void CommentPane::ApplyPlainFontChoice(const QTextCharFormat &nameAndSize)
{
    // Only what the chosen format sets changes the stored comment font in the options; the whole
    // editor then takes it.
    MergeIntoFontSetting(m_options.pyfont, nameAndSize);
    ApplyPlainFont();
    m_items.editor->viewport()->update();
}

void CommentPane::ApplyPlainFont()
{
    // The text carries no font of its own in plain mode, so the editor's font is what shows.
    TRichEdit *editor = m_items.editor;
    // The font goes to both the widget and the document default, and the colour goes through the
    // palette's Text role, since plain text holds no format of its own.
    editor->setFont(m_options.pyfont.toQFont());
    editor->document()->setDefaultFont(m_options.pyfont.toQFont());
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, m_options.pyfont.qcolor());
    editor->setPalette(palette);
}

void CommentPane::pmFontClick()
{
    m_formatting->chooseFont();
}

void CommentPane::BtnCutClick()
{
    m_items.editor->cut();
}

void CommentPane::BtnCopyClick()
{
    m_items.editor->copy();
}

void CommentPane::BtnPasteClick()
{
    TRichEdit *editor = m_items.editor;
    QTextCursor cursor = editor->textCursor();
    // The selection is removed before either paste path, so a chunked paste inserts at a plain
    // caret.
    cursor.removeSelectedText();
    editor->setTextCursor(cursor);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // The paste counts as plain when the clipboard has text and either the editor is in plain-text
    // mode or the clipboard offers neither HTML nor RTF. Only such text of at least 256 KB, on a
    // writable editor, takes the chunked path.
    const bool plain =
        mime && mime->hasText() &&
        (editor->plainTextMode() || (!mime->hasHtml() && TRichEdit::RtfOf(mime).isEmpty()));
    if (plain && !editor->isReadOnly() && mime->text().size() >= kChunkedPasteSize) {
        PasteInChunks(mime->text());
        return;
    }
    editor->paste();
}

void CommentPane::PasteInChunks(QString text)
{
    // Megabytes of text take the editor seconds to take in: feed it in pieces, painting in
    // between, so the window never hangs. Input waits meanwhile; it is one undo step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TRichEdit *editor = m_items.editor;
    QProgressBar *progress = m_hooks.progressBar();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While the editor is read-only, the contentsChanged handler reports no draft for each piece.
    editor->setReadOnly(true);
    progress->setRange(0, int(text.size()));
    progress->setValue(0);
    progress->show();
    QTextCursor cursor = editor->textCursor();
    bool first = true;
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype end = qMin(text.size(), pos + kPasteChunk);
        if (end < text.size()) {
            // Each piece ends after the last line break in its 32 K window: a break at index 30000
            // ends the first piece at 30001. A window without a break is cut at 32768 characters,
            // and the last piece takes the rest.
            const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), end - 1);
            if (lineEnd >= pos)
                end = lineEnd + 1;
        }
        // The first piece opens an edit block and every later one joins it, so a single undo
        // removes the whole paste.
        if (first)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        cursor.insertText(text.mid(pos, end - pos));
        cursor.endEditBlock();
        first = false;
        pos = end;
        progress->setValue(int(pos));
        // Painting and timers run between pieces, while keystrokes and clicks wait until the loop
        // ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    progress->hide();
    // Read-only is lifted without condition, which BtnPasteClick allows by entering only on a
    // writable editor.
    editor->setReadOnly(false);
    editor->setTextCursor(cursor);
    QApplication::restoreOverrideCursor();
}

void CommentPane::BtnUndoClick()
{
    m_items.editor->undoStep();
}

void CommentPane::BtnRedoClick()
{
    m_items.editor->redoStep();
}

void CommentPane::UpdateEditToolbar(bool enable)
{
    // m_updating stays set for the whole update, and the rollback restores its earlier value on
    // return.
    const QScopedValueRollback updating(m_updating, true);
    // With no student selected, every bar is disabled whatever the caller asked.
    if (!IsStudentSelected())
        enable = false;
    SetToolbarItemsEnabled(m_items.fontBar, enable);
    SetToolbarItemsEnabled(m_items.styleBar, enable);
    SetToolbarItemsEnabled(m_items.editBar, enable);
    // Kept so that UpdateUndoButtons, which also runs on undoRedoChanged, follows the same enabled
    // state.
    m_editToolbarEnabled = enable;
    UpdateUndoButtons();
    const QTextCursor cursor = m_items.editor->textCursor();
    BtnCut->setEnabled(cursor.hasSelection());
    BtnCopy->setEnabled(cursor.hasSelection());
    BtnPaste->setEnabled(m_items.editor->canPasteNow());

    m_formatting->refresh(enable);
}

void CommentPane::UpdateEditToolbarKeepingModified(bool enable)
{
    // The modified flag is saved before the update and put back afterwards, so refreshing the
    // toolbars never changes it.
    const bool wasModified = m_items.editor->modified();
    UpdateEditToolbar(enable);
    m_items.editor->setModified(wasModified);
}

void CommentPane::UpdateUndoButtons()
{
    BtnRedo->setEnabled(m_editToolbarEnabled && m_items.editor->canRedoStep());
    btnUndo->setEnabled(m_editToolbarEnabled && m_items.editor->canUndoStep());
}

void CommentPane::RTFPYSelectionChange()
{
    // Caret and selection moves caused by the update itself come back here and return at once.
    if (m_updating)
        return;
    // Refreshing the controls may touch the modified flag; restoring it means that moving the
    // caret never marks the comment as changed.
    const bool wasModified = m_items.editor->modified();
    {
        const QScopedValueRollback updating(m_updating, true);
        UpdateEditToolbar(true);
    }
    m_items.editor->setModified(wasModified);
}

void CommentPane::ShowFontSetting()
{
    FitFontBox();
    const QScopedValueRollback updating(m_updating, true);
    QFontComboBox *fontBox = m_items.fontBox;
    // Index 1 is chosen first as a fallback, and an exact match of the stored family then replaces
    // it.
    if (fontBox->count() > 1)
        fontBox->setCurrentIndex(1);
    const int fontIndex = fontBox->findText(m_options.pyfont.name, Qt::MatchExactly);
    if (fontIndex >= 0)
        fontBox->setCurrentIndex(fontIndex);
    // The size box shows the stored size as text rather than selecting an item.
    m_items.sizeBox->setEditText(FontSizeText(m_options.pyfont.size));
}

void CommentPane::FitFontBox()
{
    // Just wide enough for a long family name such as the usual CJK fonts carry, so that the
    // size and colour boxes still fit beside it in the pane's designed width.
    QFontComboBox *fontBox = m_items.fontBox;
    const QFontMetrics metrics = fontBox->fontMetrics();
    QStyleOptionComboBox option;
    option.initFrom(fontBox);
    const QSize text(metrics.horizontalAdvance(QStringLiteral("WenQuanYi Micro Hei")),
                     metrics.height());
    // The style turns the sample text's size into the full combo box width, including its frame
    // and arrow.
    fontBox->setFixedWidth(
        fontBox->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, fontBox).width());
}

void CommentPane::updateCommands(const CommandState &state)
{
    UpdateFirstSteps();
    SetEnabled({m_items.save, m_items.refresh}, state.studentSelected);
    // The editor is writable exactly when a student is selected, and save and refresh follow the
    // same state.
    m_items.editor->setReadOnly(!state.studentSelected);
    // A student may come or go without the comment's text changing (two empty comments).
    UpdateCommentAddress();
}

} // namespace tav
