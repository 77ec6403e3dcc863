// Writing the comment: stock phrases, character and paragraph formatting, clipboard and undo, and
// keeping the formatting toolbars in line with the editor.
#include "appcontext.h"
#include "clock.h"
#include "formattingtoolbar.h"
#include "mainform.h"
#include "messagebox.h"
#include "settings.h"
#include "statuspanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

namespace tav {

namespace {

// Pastes from this size on go in pieces of kPasteChunk characters.
const qsizetype kChunkedPasteSize = 256 * 1024;
const qsizetype kPasteChunk = 32 * 1024;

} // namespace

// Each stock phrase has a popup item (pm*) and a function-key item (FastText*) that share one
// handler. Cut, copy, paste, undo and redo are likewise shared between the toolbar and the popup.
void Tmainform::ConnectFormatting()
{
    connect(pmInsertStudentName, &QAction::triggered, this, &Tmainform::pmInsertStudentNameClick);
    connect(pmInsertStudentname2, &QAction::triggered, this, &Tmainform::pmInsertStudentname2Click);
    connect(pmInsert1, &QAction::triggered, this, &Tmainform::pmInsert1Click);
    connect(pmInsert2, &QAction::triggered, this, &Tmainform::pmInsert2Click);
    connect(pmInsert3, &QAction::triggered, this, &Tmainform::pmInsert3Click);
    connect(pmInsert4, &QAction::triggered, this, &Tmainform::pmInsert4Click);
    connect(pmInsert5, &QAction::triggered, this, &Tmainform::pmInsert5Click);
    connect(pmInsertTeacherName, &QAction::triggered, this, &Tmainform::pmInsertTeacherNameClick);
    connect(pmInsertCurrentDate, &QAction::triggered, this, &Tmainform::pmInsertCurrentDateClick);
    connect(FastText1, &QAction::triggered, this, &Tmainform::pmInsertStudentNameClick);
    connect(FastText2, &QAction::triggered, this, &Tmainform::pmInsertStudentname2Click);
    connect(FastText3, &QAction::triggered, this, &Tmainform::pmInsert1Click);
    connect(FastText4, &QAction::triggered, this, &Tmainform::pmInsert2Click);
    connect(FastText5, &QAction::triggered, this, &Tmainform::pmInsert3Click);
    connect(FastText11, &QAction::triggered, this, &Tmainform::pmInsert4Click);
    connect(FastText12, &QAction::triggered, this, &Tmainform::pmInsert5Click);
    connect(FastText13, &QAction::triggered, this, &Tmainform::pmInsertTeacherNameClick);
    connect(FastText14, &QAction::triggered, this, &Tmainform::pmInsertCurrentDateClick);

    connect(m_formatting, &FormattingToolbar::plainFontChosen, this,
            &Tmainform::ApplyPlainFontChoice);
    connect(BtnCut, &QAction::triggered, this, &Tmainform::BtnCutClick);
    connect(BtnCopy, &QAction::triggered, this, &Tmainform::BtnCopyClick);
    connect(BtnPaste, &QAction::triggered, this, &Tmainform::BtnPasteClick);
    connect(btnUndo, &QAction::triggered, this, &Tmainform::BtnUndoClick);
    connect(BtnRedo, &QAction::triggered, this, &Tmainform::BtnRedoClick);
    connect(pmCut, &QAction::triggered, this, &Tmainform::BtnCutClick);
    connect(pmCopy, &QAction::triggered, this, &Tmainform::BtnCopyClick);
    connect(pmPaste, &QAction::triggered, this, &Tmainform::BtnPasteClick);
    connect(pmUndo, &QAction::triggered, this, &Tmainform::BtnUndoClick);
    connect(pmRedo, &QAction::triggered, this, &Tmainform::BtnRedoClick);
    connect(pmPasteSpecial, &QAction::triggered, this, &Tmainform::pmPasteSpecialClick);
    connect(pmFont, &QAction::triggered, this, &Tmainform::pmFontClick);
    connect(PMRicheditPY, &QMenu::aboutToShow, this, &Tmainform::PMRicheditPYPopup);
    // The popup's enabling is for the popup only: the function keys must keep working.
    connect(PMRicheditPY, &QMenu::aboutToHide, this, [this] {
        // Re-enables every function-key item that PMRicheditPYPopup may have turned off.
        for (QAction *a : pmShortKey->actions())
            a->setEnabled(true);
    });

    // Moving the caret and changing the selection both refresh the toolbars.
    connect(RTFPY, &QTextEdit::cursorPositionChanged, this, &Tmainform::RTFPYSelectionChange);
    connect(RTFPY, &QTextEdit::selectionChanged, this, &Tmainform::RTFPYSelectionChange);
    connect(RTFPY, &TRichEdit::rightButtonPressed, this, &Tmainform::RTFPYMouseDown);
    connect(RTFPY, &TRichEdit::undoRedoChanged, this, &Tmainform::UpdateUndoButtons);
}

bool Tmainform::FormattingAllowed() const
{
    return !RTFPY->isReadOnly() && IsStudentSelected();
}

void Tmainform::InsertAtCaret(const QString &text)
{
    // Does nothing when the editor is read-only, no student is current, or the text is empty.
    if (!FormattingAllowed() || text.isEmpty())
        return;
    QTextCursor cursor = RTFPY->textCursor();
    // insertText replaces any selection and leaves the caret after the inserted text.
    cursor.insertText(text);
    RTFPY->setTextCursor(cursor);
}

void Tmainform::InsertAsFirstLine(const QString &text)
{
    if (!FormattingAllowed())
        return;
    // The teacher's caret and selection stay on the same text, now one line lower.
    QTextCursor caret = RTFPY->textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    // A cursor separate from the caret, so the insertion does not move the teacher's selection.
    // The edit block makes it a single undo step.
    QTextCursor cursor(RTFPY->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(text);
    cursor.insertBlock();
    cursor.endEditBlock();
    // The shift is the text length plus one for the new block. For the 5-character "张三同学：" it is
    // 6, so a caret at 10 moves to 16.
    const int shift = cursor.position();
    caret.setPosition(anchor + shift);
    caret.setPosition(position + shift, QTextCursor::KeepAnchor);
    RTFPY->setTextCursor(caret);
}

void Tmainform::pmInsertStudentNameClick()
{
    InsertAsFirstLine(CurrentSelection().StudentName + QStringLiteral("同学："));
}

void Tmainform::pmInsertStudentname2Click()
{
    InsertAsFirstLine(CurrentSelection().StudentName + QStringLiteral("："));
}

void Tmainform::pmInsert1Click()
{
    InsertAtCaret(QStringLiteral("该生"));
}
void Tmainform::pmInsert2Click()
{
    InsertAtCaret(QStringLiteral("你"));
}
void Tmainform::pmInsert3Click()
{
    InsertAtCaret(QStringLiteral("你是"));
}
void Tmainform::pmInsert4Click()
{
    InsertAtCaret(QStringLiteral("老师"));
}
void Tmainform::pmInsert5Click()
{
    InsertAtCaret(QStringLiteral("希望"));
}
void Tmainform::pmInsertTeacherNameClick()
{
    InsertAtCaret(CurrentSelection().Teacher);
}

void Tmainform::pmInsertCurrentDateClick()
{
    // Month and day are written without leading zeros.
    const QDate today = Clock::now().date();
    InsertAtCaret(
        QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
}

namespace {
// The attributes a format sets, carried over to a font setting; the others stay.
void MergeIntoFontSetting(TFontSetting &font, const QTextCharFormat &format)
{
    if (format.hasProperty(QTextFormat::FontWeight))
        font.bold = format.fontWeight() >= QFont::Bold;
    if (format.hasProperty(QTextFormat::FontItalic))
        font.italic = format.fontItalic();
    // Either underline property carries the underline over.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) ||
        format.hasProperty(QTextFormat::FontUnderline))
        font.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        font.strikeOut = format.fontStrikeOut();
    // Only the first family of the list is kept.
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty())
            font.name = families.first();
    }
    // The point size is rounded to whole points, e.g. 10.5 gives 11.
    if (format.hasProperty(QTextFormat::FontPointSize))
        font.size = qRound(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        font.setQColor(format.foreground().color());
}
} // namespace

// Plain text: the name or size chosen becomes the whole comment's font.
void Tmainform::ApplyPlainFontChoice(const QTextCharFormat &nameAndSize)
{
    // The choice is stored in the options' comment font, then shown on the whole editor.
    MergeIntoFontSetting(m_context.options.pyfont, nameAndSize);
    ApplyPlainFont();
    // Repaints the text, which carries no font of its own.
    RTFPY->viewport()->update();
}

void Tmainform::BtnfontboldClick()
{
    // The formatting toolbar applies the bold state. The button only reports it.
    m_formatting->setBold(Btnfontbold->isChecked());
}

void Tmainform::ColorComboBoxColorSelected(const QColor &color)
{
    m_formatting->chooseColor(color);
}

void Tmainform::ApplyPlainFont()
{
    // The text carries no font of its own in plain mode, so the editor's font is what shows.
    RTFPY->setFont(m_context.options.pyfont.toQFont());
    // Sets both the widget font and the document's default font.
    RTFPY->document()->setDefaultFont(m_context.options.pyfont.toQFont());
    QPalette palette = RTFPY->palette();
    // The colour goes through the palette, since plain text carries no colour of its own.
    palette.setColor(QPalette::Text, m_context.options.pyfont.qcolor());
    RTFPY->setPalette(palette);
}

void Tmainform::pmFontClick()
{
    m_formatting->chooseFont();
}

void Tmainform::BtnCutClick()
{
    RTFPY->cut();
}
void Tmainform::BtnCopyClick()
{
    RTFPY->copy();
}

void Tmainform::BtnPasteClick()
{
    QTextCursor cursor = RTFPY->textCursor();
    // Any selection is removed first, whichever way the paste then goes.
    cursor.removeSelectedText();
    RTFPY->setTextCursor(cursor);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // Counts as plain when the editor is in plain mode, or when the clipboard holds text but
    // neither HTML nor RTF.
    const bool plain =
        mime && mime->hasText() &&
        (RTFPY->plainTextMode() || (!mime->hasHtml() && TRichEdit::RtfOf(mime).isEmpty()));
    // Only large plain pastes into an editable editor go in chunks. Everything else goes through
    // the editor's own paste.
    if (plain && !RTFPY->isReadOnly() && mime->text().size() >= kChunkedPasteSize) {
        PasteInChunks(mime->text());
        return;
    }
    RTFPY->paste();
}

void Tmainform::PasteInChunks(QString text)
{
    // Megabytes of text take the editor seconds to take in: feed it in pieces, painting in
    // between, so the window never hangs. Input waits meanwhile; it is one undo step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // "\r\n" is replaced first, so each Windows line end becomes one line break, not two.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read-only keeps the text unchanged between chunks. It is lifted at the end unconditionally,
    // which relies on the read-only check made before this is called.
    RTFPY->setReadOnly(true);
    m_status->startProgress(int(text.size()));
    QTextCursor cursor = RTFPY->textCursor();
    bool first = true;
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype end = qMin(text.size(), pos + kPasteChunk);
        if (end < text.size()) {
            // A chunk is cut back to just after its last line break, so chunks end at line ends.
            // For example, with a break at 30000 in the first 32768 characters, the chunk ends at
            // 30001. A chunk with no break is cut at kPasteChunk.
            const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), end - 1);
            if (lineEnd >= pos)
                end = lineEnd + 1;
        }
        // The first chunk opens the edit block and later ones join it, so the whole paste undoes
        // in one step.
        if (first)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        cursor.insertText(text.mid(pos, end - pos));
        cursor.endEditBlock();
        first = false;
        pos = end;
        m_status->setProgress(int(pos));
        // Painting and timers run, but keys and clicks wait until the paste is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_status->endProgress();
    RTFPY->setReadOnly(false);
    RTFPY->setTextCursor(cursor);
    QApplication::restoreOverrideCursor();
}

void Tmainform::BtnUndoClick()
{
    RTFPY->undoStep();
}
void Tmainform::BtnRedoClick()
{
    RTFPY->redoStep();
}

void Tmainform::SetToolbarItemsEnabled(QToolBar *bar, bool enable)
{
    // Every action on the bar follows, separators included.
    for (QAction *a : bar->actions())
        a->setEnabled(enable);
}

void Tmainform::UpdateEditToolbar(bool enable)
{
    // UpdatingControls stays set for the whole update and is restored on leaving. This stops
    // RTFPYSelectionChange from starting another refresh meanwhile.
    const QScopedValueRollback updating(UpdatingControls, true);
    // Without a student the toolbars are always off, whatever the caller asked.
    if (!IsStudentSelected())
        enable = false;
    SetToolbarItemsEnabled(tbFont, enable);
    SetToolbarItemsEnabled(tbRTF1, enable);
    SetToolbarItemsEnabled(tbRTF2, enable);
    // Remembered for UpdateUndoButtons, which also runs on its own whenever undo or redo
    // availability changes.
    m_editToolbarEnabled = enable;
    UpdateUndoButtons();
    const QTextCursor cursor = RTFPY->textCursor();
    // Cut, copy and paste follow the selection and the clipboard even when the toolbars are off.
    BtnCut->setEnabled(cursor.hasSelection());
    BtnCopy->setEnabled(cursor.hasSelection());
    BtnPaste->setEnabled(RTFPY->canPasteNow());

    m_formatting->refresh(enable);
}

void Tmainform::UpdateUndoButtons()
{
    BtnRedo->setEnabled(m_editToolbarEnabled && RTFPY->canRedoStep());
    btnUndo->setEnabled(m_editToolbarEnabled && RTFPY->canUndoStep());
}

void Tmainform::RTFPYSelectionChange()
{
    // Ignored while a refresh is already running.
    if (UpdatingControls)
        return;
    // The editor's modified flag is kept as it was across the toolbar refresh.
    const bool wasModified = RTFPY->modified();
    {
        const QScopedValueRollback updating(UpdatingControls, true);
        UpdateEditToolbar(true);
    }
    RTFPY->setModified(wasModified);
}

void Tmainform::PMRicheditPYPopup()
{
    const bool student = IsStudentSelected();
    QList<QAction *> all = PMRicheditPY->actions();
    all += pmShortKey->actions();
    // Every popup and function-key item first follows whether a student is current. The clipboard,
    // undo and font items are then narrowed further below.
    for (QAction *a : std::as_const(all))
        a->setEnabled(student);
    if (!student)
        return;
    const bool selection = RTFPY->textCursor().hasSelection();
    pmCut->setEnabled(selection);
    pmCopy->setEnabled(selection);
    pmPaste->setEnabled(RTFPY->canPasteNow());
    pmUndo->setEnabled(RTFPY->canUndoStep());
    pmRedo->setEnabled(RTFPY->canRedoStep());
    // In plain mode the font item is on only if the font dialog is allowed there.
    pmFont->setEnabled(!RTFPY->plainTextMode() || FormattingToolbar::AllowedInPlainText(
                                                      FormattingToolbar::Command::FontDialog));
    FormattingToolbar::ShowPlainTextHint(pmFont, RTFPY->plainTextMode());
}

void Tmainform::RTFPYMouseDown(const QPoint &globalPos)
{
    // Opens the popup where the right button was pressed, in screen coordinates.
    PMRicheditPY->popup(globalPos);
}

} // namespace tav
