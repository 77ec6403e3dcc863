// Writing the comment: stock phrases, character and paragraph formatting, clipboard and undo, and
// keeping the formatting toolbars in line with the editor.
#include "clock.h"
#include "dialogservice.h"
#include "formfont.h"
#include "mainform.h"
#include "messagebox.h"
#include "richtexthelpers.h"
#include "settings.h"
#include "textcolormenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace tav {

namespace {

const QString kPlainTextHint = QStringLiteral("纯文本评语不保存格式");
// Pastes from this size on go in pieces of kPasteChunk characters.
const qsizetype kChunkedPasteSize = 256 * 1024;
const qsizetype kPasteChunk = 32 * 1024;

// The caret paragraph's spacing in lines: its own multiple, or what its rule amounts to.
double CurrentSpacingInLines(const QTextEdit *editor)
{
    const QTextBlockFormat current = editor->textCursor().blockFormat();
    return SpacingRuleOf(current) == LineSpacingRule::Multiple ? SpacingValueOf(current)
                                                               : GetLineSpacingInLines(editor);
}

} // namespace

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

    connect(Btnfontbold, &QAction::triggered, this, &Tmainform::BtnfontboldClick);
    connect(BtnfontItalic, &QAction::triggered, this, &Tmainform::BtnfontItalicClick);
    connect(BtnfontUnderline, &QAction::triggered, this, &Tmainform::BtnfontUnderlineClick);
    connect(BtnSubScript, &QAction::triggered, this, &Tmainform::BtnSubScriptClick);
    connect(BtnSuperScript, &QAction::triggered, this, &Tmainform::BtnSuperScriptClick);
    connect(BtnLeftAlign, &QAction::triggered, this, &Tmainform::BtnLeftAlignClick);
    connect(BtnCenterAlign, &QAction::triggered, this, &Tmainform::BtnCenterAlignClick);
    connect(BtnRightAlign, &QAction::triggered, this, &Tmainform::BtnRightAlignClick);
    connect(btnLineSpacing, &QAction::triggered, this, &Tmainform::btnLineSpacingClick);
    connect(btnDoubleLineSpacing, &QAction::triggered, this, &Tmainform::btnDoubleLineSpacingClick);
    connect(btnIncLineSpacing, &QAction::triggered, this, &Tmainform::btnIncLineSpacingClick);
    connect(btnDecLineSpacing, &QAction::triggered, this, &Tmainform::btnDecLineSpacingClick);
    connect(FontComboBox, &QComboBox::activated, this, &Tmainform::FontComboBoxSelect);
    connect(FontSizeComboBox, &QComboBox::editTextChanged, this,
            &Tmainform::FontSizeComboBoxChange);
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
        for (QAction *a : pmShortKey->actions())
            a->setEnabled(true);
    });

    connect(RTFPY, &QTextEdit::cursorPositionChanged, this, &Tmainform::RTFPYSelectionChange);
    connect(RTFPY, &QTextEdit::selectionChanged, this, &Tmainform::RTFPYSelectionChange);
    connect(RTFPY, &TRichEdit::rightButtonPressed, this, &Tmainform::RTFPYMouseDown);
    connect(RTFPY, &TRichEdit::undoRedoChanged, this, &Tmainform::UpdateUndoButtons);

    // The colour button: a palette, the automatic colour and a dialog for any other.
    AttachTextColorMenu(
        ColorComboBox, this, [this] { return m_textColor; },
        [this](const QColor &color) { ColorComboBoxColorSelected(color); });
    connect(ColorComboBox, &QToolButton::clicked, this, &Tmainform::ColorComboBoxClick);
}

bool Tmainform::FormattingAllowed() const
{
    return !RTFPY->isReadOnly() && IsStudentSelected();
}

void Tmainform::InsertAtCaret(const QString &text)
{
    if (!FormattingAllowed() || text.isEmpty())
        return;
    QTextCursor cursor = RTFPY->textCursor();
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
    QTextCursor cursor(RTFPY->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(text);
    cursor.insertBlock();
    cursor.endEditBlock();
    const int shift = cursor.position();
    caret.setPosition(anchor + shift);
    caret.setPosition(position + shift, QTextCursor::KeepAnchor);
    RTFPY->setTextCursor(caret);
}

void Tmainform::pmInsertStudentNameClick()
{
    InsertAsFirstLine(StudentInfo.StudentName + QStringLiteral("同学："));
}

void Tmainform::pmInsertStudentname2Click()
{
    InsertAsFirstLine(StudentInfo.StudentName + QStringLiteral("："));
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
    InsertAtCaret(StudentInfo.Teacher);
}

void Tmainform::pmInsertCurrentDateClick()
{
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
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) ||
        format.hasProperty(QTextFormat::FontUnderline))
        font.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        font.strikeOut = format.fontStrikeOut();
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

// A toolbar that is only being brought in line with the caret changes nothing.
void Tmainform::MergeFromToolbar(const QTextCharFormat &format)
{
    if (UpdatingControls)
        return;
    ApplyCharFormat(format);
}

// Character formatting from the toolbars and the font dialog goes into the comment's text. A
// plain comment stores no formats: there only the font name and size apply, to the whole
// comment through its font (pyfont); style and colour would be lost at the save and are off.
void Tmainform::ApplyCharFormat(const QTextCharFormat &format)
{
    if (!RTFPY->plainTextMode()) {
        RTFPY->mergeCurrentCharFormat(format);
        return;
    }
    QTextCharFormat nameAndSize;
    if (format.hasProperty(QTextFormat::FontFamilies))
        nameAndSize.setFontFamilies(format.fontFamilies().toStringList());
    if (format.hasProperty(QTextFormat::FontPointSize))
        nameAndSize.setFontPointSize(format.fontPointSize());
    if (nameAndSize.properties().isEmpty())
        return;
    MergeIntoFontSetting(UserOptions.pyfont, nameAndSize);
    ApplyPlainFont();
    RTFPY->viewport()->update();
}

void Tmainform::AlignFromToolbar(Qt::Alignment alignment, QAction *button)
{
    // A plain comment stores no paragraph format: nothing to show that would be lost.
    if (UpdatingControls || RTFPY->plainTextMode())
        return;
    RTFPY->setAlignment(alignment);
    button->setChecked(true);
}

void Tmainform::BtnfontboldClick()
{
    QTextCharFormat format;
    format.setFontWeight(Btnfontbold->isChecked() ? QFont::Bold : QFont::Normal);
    MergeFromToolbar(format);
}

void Tmainform::BtnfontItalicClick()
{
    QTextCharFormat format;
    format.setFontItalic(BtnfontItalic->isChecked());
    MergeFromToolbar(format);
}

void Tmainform::BtnfontUnderlineClick()
{
    QTextCharFormat format;
    format.setFontUnderline(BtnfontUnderline->isChecked());
    MergeFromToolbar(format);
}

void Tmainform::BtnLeftAlignClick()
{
    AlignFromToolbar(Qt::AlignLeft | Qt::AlignAbsolute, BtnLeftAlign);
}

void Tmainform::BtnCenterAlignClick()
{
    AlignFromToolbar(Qt::AlignHCenter, BtnCenterAlign);
}

void Tmainform::BtnRightAlignClick()
{
    AlignFromToolbar(Qt::AlignRight | Qt::AlignAbsolute, BtnRightAlign);
}

void Tmainform::SetLineSpacing(int rule, double lines)
{
    if (RTFPY->plainTextMode())
        return;
    QTextBlockFormat format;
    SetSpacing(format, LineSpacingRule(rule), lines);
    QTextCursor cursor = RTFPY->textCursor();
    cursor.mergeBlockFormat(format);
}

void Tmainform::btnLineSpacingClick()
{
    if (UpdatingControls)
        return;
    SetLineSpacing(int(LineSpacingRule::Single), 0);
}

void Tmainform::btnDoubleLineSpacingClick()
{
    if (UpdatingControls)
        return;
    SetLineSpacing(int(LineSpacingRule::Double), 0);
}

void Tmainform::btnIncLineSpacingClick()
{
    if (UpdatingControls)
        return;
    SetLineSpacing(int(LineSpacingRule::Multiple), CurrentSpacingInLines(RTFPY) + 1);
}

void Tmainform::btnDecLineSpacingClick()
{
    if (UpdatingControls)
        return;
    double lines = CurrentSpacingInLines(RTFPY);
    if (lines > 1)
        lines -= 1;
    SetLineSpacing(int(LineSpacingRule::Multiple), qMax(1.0, lines));
}

void Tmainform::FontComboBoxSelect()
{
    if (UpdatingControls)
        return;
    RTFPY->setFocus();
    const QString family = FontComboBox->currentText();
    QTextCharFormat format;
    format.setFontFamilies({family});
    ApplyCharFormat(format);
}

void Tmainform::ApplyFontSize(const QString &text)
{
    int size = 0;
    if (!ParseFontSize(text, &size))
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    ApplyCharFormat(format);
}

void Tmainform::ApplyPlainFont()
{
    // The text carries no font of its own in plain mode, so the editor's font is what shows.
    RTFPY->setFont(UserOptions.pyfont.toQFont());
    RTFPY->document()->setDefaultFont(UserOptions.pyfont.toQFont());
    QPalette palette = RTFPY->palette();
    palette.setColor(QPalette::Text, UserOptions.pyfont.qcolor());
    RTFPY->setPalette(palette);
}

void Tmainform::FontSizeComboBoxChange()
{
    if (UpdatingControls)
        return;
    // Typing is in progress: a text that is not a size yet is left alone.
    ApplyFontSize(FontSizeComboBox->currentText());
}

void Tmainform::FontSizeComboBoxDropDown()
{
    const QScopedValueRollback updating(UpdatingControls, true);
    FillFontSizes(FontComboBox->currentIndex() >= 0 ? FontComboBox->currentText() : QString(),
                  FontSizeComboBox);
}

void Tmainform::ColorComboBoxColorSelected(const QColor &color)
{
    m_textColor = color;
    ColorComboBox->setIcon(ColorSwatch(color));
    ColorComboBoxClick();
}

void Tmainform::ColorComboBoxClick()
{
    if (UpdatingControls)
        return;
    RTFPY->setFocus();
    if (RTFPY->isReadOnly() || RTFPY->plainTextMode())
        return;
    QTextCursor cursor = RTFPY->textCursor();
    if (!m_textColor.isValid()) {
        // The automatic colour: the text takes the editor's own colour again.
        QTextCharFormat format = cursor.charFormat();
        if (cursor.hasSelection()) {
            QTextCharFormat clear;
            clear.setForeground(RTFPY->palette().text());
            cursor.mergeCharFormat(clear);
        }
        format.clearForeground();
        RTFPY->setCurrentCharFormat(format);
        return;
    }
    QTextCharFormat format;
    format.setForeground(m_textColor);
    ApplyCharFormat(format);
}

void Tmainform::pmFontClick()
{
    if (RTFPY->plainTextMode())
        return;
    const bool wasModified = RTFPY->modified();
    QFont font = RTFPY->currentCharFormat().font().resolve(RTFPY->document()->defaultFont());
    if (!DialogService::getFont(&font, this))
        return;
    QTextCharFormat format;
    format.setFont(font);
    ApplyCharFormat(format);
    if (!wasModified)
        RTFPY->setModified(false);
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
    cursor.removeSelectedText();
    RTFPY->setTextCursor(cursor);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const bool plain =
        mime && mime->hasText() &&
        (RTFPY->plainTextMode() || (!mime->hasHtml() && TRichEdit::RtfOf(mime).isEmpty()));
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
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RTFPY->setReadOnly(true);
    ProgressBar->setRange(0, int(text.size()));
    ProgressBar->setValue(0);
    ProgressBar->show();
    QTextCursor cursor = RTFPY->textCursor();
    bool first = true;
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype end = qMin(text.size(), pos + kPasteChunk);
        if (end < text.size()) {
            const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), end - 1);
            if (lineEnd >= pos)
                end = lineEnd + 1;
        }
        if (first)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        cursor.insertText(text.mid(pos, end - pos));
        cursor.endEditBlock();
        first = false;
        pos = end;
        ProgressBar->setValue(int(pos));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ProgressBar->hide();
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
    for (QAction *a : bar->actions())
        a->setEnabled(enable);
}

void Tmainform::UpdateEditToolbar(bool enable)
{
    const QScopedValueRollback updating(UpdatingControls, true);
    if (!IsStudentSelected())
        enable = false;
    SetToolbarItemsEnabled(tbFont, enable);
    SetToolbarItemsEnabled(tbRTF1, enable);
    SetToolbarItemsEnabled(tbRTF2, enable);
    FontComboBox->setEnabled(enable);
    FontSizeComboBox->setEnabled(enable);
    ColorComboBox->setEnabled(enable);
    m_editToolbarEnabled = enable;
    UpdateUndoButtons();
    const QTextCursor cursor = RTFPY->textCursor();
    BtnCut->setEnabled(cursor.hasSelection());
    BtnCopy->setEnabled(cursor.hasSelection());
    BtnPaste->setEnabled(RTFPY->canPasteNow());

    // What the caret's text shows: its own attributes over the editor's font.
    const QFont font = RTFPY->currentCharFormat().font().resolve(RTFPY->document()->defaultFont());
    Btnfontbold->setChecked(font.bold());
    BtnfontItalic->setChecked(font.italic());
    BtnfontUnderline->setChecked(font.underline());
    const int size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    const QString sizeText = QString::number(size);
    if (FontSizeComboBox->currentText() != sizeText)
        FontSizeComboBox->setEditText(sizeText);
    const QString family = font.families().isEmpty() ? font.family() : font.families().first();
    FontComboBox->setCurrentIndex(FontComboBox->findText(family, Qt::MatchFixedString));

    // A plain comment has no paragraph format, style or colour to keep.
    const bool plain = RTFPY->plainTextMode();
    for (QAction *a : {btnLineSpacing, btnDoubleLineSpacing, btnIncLineSpacing, btnDecLineSpacing,
                       BtnLeftAlign, BtnCenterAlign, BtnRightAlign})
        a->setEnabled(enable && !plain);
    for (QAction *a : {Btnfontbold, BtnfontItalic, BtnfontUnderline}) {
        a->setEnabled(enable && !plain);
        ShowPlainTextHint(a, plain);
    }
    ColorComboBox->setEnabled(enable && !plain);
    ColorComboBox->setToolTip(plain ? QStringLiteral("文字颜色（%1）").arg(kPlainTextHint)
                                    : QStringLiteral("文字颜色"));
    ColorComboBox->setStatusTip(ColorComboBox->toolTip());

    const Qt::Alignment align = RTFPY->alignment();
    if (align & Qt::AlignHCenter)
        BtnCenterAlign->setChecked(true);
    else if (align & Qt::AlignRight)
        BtnRightAlign->setChecked(true);
    else
        BtnLeftAlign->setChecked(true);
}

void Tmainform::UpdateUndoButtons()
{
    BtnRedo->setEnabled(m_editToolbarEnabled && RTFPY->canRedoStep());
    btnUndo->setEnabled(m_editToolbarEnabled && RTFPY->canUndoStep());
}

void Tmainform::RTFPYSelectionChange()
{
    if (UpdatingControls)
        return;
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
    pmFont->setEnabled(!RTFPY->plainTextMode());
    ShowPlainTextHint(pmFont, RTFPY->plainTextMode());
}

// What a style item says in plain-text mode, where it is off.
void Tmainform::ShowPlainTextHint(QAction *action, bool plain)
{
    const QString base = action->property("tavHint").toString();
    const QString hint = !plain           ? base
                         : base.isEmpty() ? kPlainTextHint
                                          : QStringLiteral("%1（%2）").arg(base, kPlainTextHint);
    action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&')) : hint);
    action->setStatusTip(hint);
}

void Tmainform::RTFPYMouseDown(const QPoint &globalPos)
{
    PMRicheditPY->popup(globalPos);
}

bool Tmainform::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!HintsShownFor(watched))
            return true;
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        if (watched->isWidgetType())
            ShowControlHint(static_cast<QWidget *>(watched), event->type() == QEvent::Enter);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Once per key: the window gets it first, while a widget that ignores it passes the
        // same event on to each of its parents.
        if (watched->isWindowType() && !key->isAutoRepeat()) {
            if (key->key() == Qt::Key_NumLock) {
                m_numLock = !m_numLock;
                UpdateKeyStatus();
            } else if (key->key() == Qt::Key_CapsLock) {
                m_capsLock = !m_capsLock;
                UpdateKeyStatus();
            }
        }
        if (FontSizeComboBox && watched == FontSizeComboBox->lineEdit()) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                RTFPY->setFocus();
                int size = 0;
                const QString text = FontSizeComboBox->currentText();
                if (!ParseFontSize(text, &size))
                    MessageBox::error(QStringLiteral("“%1”不是有效的字号").arg(text));
                else
                    ApplyFontSize(text);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tav
