/*
 * Gathers the character and paragraph commands of one comment editor into actions and boxes
 * parented to the window, each routed to a method that changes the editor's text. Character
 * changes pass through mergeCharFormat: in rich mode they go onto the selection, while in
 * plain-text mode only the font name and size survive and leave through plainFontChosen for the
 * window to apply to the whole comment. The window builds the toolbar, places its items with
 * addStyleItems and addFontBoxes, and calls refresh whenever the caret moves. refresh sets checks,
 * boxes and enabled states from the caret while m_following is set, and idle() turns every command
 * away while it is. That keeps the boxes' own signals from being applied back to the text.
 */
#include "formattingtoolbar.h"

#include "dialogservice.h"
#include "fontsizecombobox.h"
#include "formfont.h"
#include "messagebox.h"
#include "messagetexts.h"
#include "richedit.h"
#include "richtexthelpers.h"
#include "textcolormenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

namespace tav {

namespace {
// The item's own hint, kept apart from what plain-text mode adds to it.
const char *const kBaseHint = "tavHint";
} // namespace

const QString FormattingToolbar::PlainTextHint = QStringLiteral("纯文本评语不保存格式");

// Every other command is turned off while the editor is in plain-text mode; only these two reach
// the comment's single font.
bool FormattingToolbar::AllowedInPlainText(Command command)
{
    return command == Command::FontName || command == Command::FontSize;
}

// Copies a property only if the format sets it, so an unset name or size stays unset. A format
// holding only a bold weight gives an empty result.
QTextCharFormat FormattingToolbar::PlainTextPart(const QTextCharFormat &format)
{
    QTextCharFormat nameAndSize;
    if (format.hasProperty(QTextFormat::FontFamilies))
        nameAndSize.setFontFamilies(format.fontFamilies().toStringList());
    if (format.hasProperty(QTextFormat::FontPointSize))
        nameAndSize.setFontPointSize(format.fontPointSize());
    return nameAndSize;
}

// Always rebuilds from the stored base hint, so repeated refreshes never pile up suffixes. For
// example, a base of "粗体" in plain mode gives "粗体（PlainTextHint）". An empty base gives
// PlainTextHint alone, and outside plain mode the tooltip falls back to the action text with its
// '&' mnemonic marks removed.
void FormattingToolbar::ShowPlainTextHint(QAction *action, bool plain)
{
    const QString base = action->property(kBaseHint).toString();
    const QString hint = !plain           ? base
                         : base.isEmpty() ? PlainTextHint
                                          : QStringLiteral("%1（%2）").arg(base, PlainTextHint);
    action->setToolTip(hint.isEmpty() ? action->text().remove(QLatin1Char('&')) : hint);
    action->setStatusTip(hint);
}

QAction *FormattingToolbar::newAction(const char *name, const QString &caption, const char *image,
                                      bool checkable)
{
    // Parented to the window so the window owns it; the icon comes from m_options.icon, which the
    // constructor fills before any call here.
    auto *action = new QAction(m_options.icon(QString::fromLatin1(image)), caption, m_window);
    action->setObjectName(QString::fromLatin1(name));
    // Kept as a property so ShowPlainTextHint can always go back to the bare caption.
    action->setProperty(kBaseHint, caption);
    action->setToolTip(caption);
    action->setStatusTip(caption);
    action->setCheckable(checkable);
    return action;
}

FormattingToolbar::FormattingToolbar(TRichEdit *editor, QWidget *window, Options options)
    : QObject(window), m_editor(editor), m_window(window), m_options(std::move(options))
{
    // This must run before the first newAction call, which calls m_options.icon unchecked.
    if (!m_options.icon) {
        m_options.icon = [](const QString &name) {
            return QIcon(QStringLiteral(":/icons/%1.png").arg(name));
        };
    }
    bold = newAction("Btnfontbold", QStringLiteral("粗体"), "bold", true);
    italic = newAction("BtnfontItalic", QStringLiteral("斜体"), "italic", true);
    underline = newAction("BtnfontUnderline", QStringLiteral("下划线"), "underline", true);
    // Sub- and superscript have never been offered; the items stay for their names.
    subscript = newAction("BtnSubScript", QStringLiteral("下标"), "subscript", false);
    superscript = newAction("BtnSuperScript", QStringLiteral("上标"), "superscript", false);
    subscript->setVisible(false);
    superscript->setVisible(false);
    connect(bold, &QAction::triggered, this, &FormattingToolbar::setBold);
    connect(italic, &QAction::triggered, this, &FormattingToolbar::setItalic);
    connect(underline, &QAction::triggered, this, &FormattingToolbar::setUnderline);

    // Without this option the four spacing pointers stay null, and addStyleItems and refresh both
    // allow for that.
    if (m_options.lineSpacing) {
        singleLineSpacing =
            newAction("btnLineSpacing", QStringLiteral("单倍行距"), "spacing1", false);
        doubleLineSpacing =
            newAction("btnDoubleLineSpacing", QStringLiteral("2倍行距"), "spacing2", false);
        increaseLineSpacing =
            newAction("btnIncLineSpacing", QStringLiteral("增加行距"), "spacinginc", false);
        decreaseLineSpacing =
            newAction("btnDecLineSpacing", QStringLiteral("减小行距"), "spacingdec", false);
        connect(singleLineSpacing, &QAction::triggered, this, &FormattingToolbar::singleSpacing);
        connect(doubleLineSpacing, &QAction::triggered, this, &FormattingToolbar::doubleSpacing);
        connect(increaseLineSpacing, &QAction::triggered, this,
                &FormattingToolbar::increaseSpacing);
        connect(decreaseLineSpacing, &QAction::triggered, this,
                &FormattingToolbar::decreaseSpacing);
    }

    alignLeft = newAction("BtnLeftAlign", QStringLiteral("左对齐"), "alignleft", true);
    alignCenter = newAction("BtnCenterAlign", QStringLiteral("居中对齐"), "aligncenter", true);
    alignRight = newAction("BtnRightAlign", QStringLiteral("右对齐"), "alignright", true);
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the other two.
    auto *alignments = new QActionGroup(this);
    for (QAction *a : {alignLeft, alignCenter, alignRight})
        alignments->addAction(a);
    // AlignAbsolute keeps left meaning left even in a right-to-left layout.
    connect(alignLeft, &QAction::triggered, this,
            [this] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(alignCenter, &QAction::triggered, this, [this] { align(Qt::AlignHCenter); });
    connect(alignRight, &QAction::triggered, this,
            [this] { align(Qt::AlignRight | Qt::AlignAbsolute); });

    fontBox = NewFontNameBox(window);
    // activated fires only on a user's pick, not when refresh calls setCurrentIndex, so following
    // the caret applies no font.
    connect(fontBox, &QComboBox::activated, this,
            [this] { applyFontName(fontBox->currentText()); });
    sizeBox = new TFontSizeComboBox(window);
    SetUpFontSizeBox(sizeBox);
    // Typing applies each size as it becomes one; Enter also reports a text that is none.
    connect(sizeBox, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // refresh and the drop-down filling both change the edit text while m_following is set;
        // skipping those changes stops them from becoming size commands.
        if (!m_following)
            applyFontSize(text);
    });
    connect(sizeBox, &TFontSizeComboBox::dropDown, this, [this] {
        // Filling the list rewrites the edit text; the rollback puts m_following back however
        // FillFontSizes returns.
        const QScopedValueRollback quiet(m_following, true);
        // With no family chosen (index -1) an empty name is passed in place of a stale box text.
        FillFontSizes(fontBox->currentIndex() >= 0 ? fontBox->currentText() : QString(), sizeBox);
    });
    // Enter is caught on the line edit itself, in eventFilter below.
    sizeBox->lineEdit()->installEventFilter(this);

    colorButton = new QToolButton(window);
    colorButton->setObjectName(QStringLiteral("ColorComboBox"));
    colorButton->setPopupMode(QToolButton::MenuButtonPopup);
    // An invalid QColor stands for the automatic colour, which is also m_textColor's starting
    // value.
    colorButton->setIcon(ColorSwatch(QColor()));
    colorButton->setToolTip(m_options.colorHint);
    colorButton->setStatusTip(m_options.colorHint);
    AttachTextColorMenu(
        colorButton, window, [this] { return m_textColor; },
        [this](const QColor &color) { chooseColor(color); });
    // The button face repeats the last chosen colour; the menu part chooses a new one through
    // chooseColor.
    connect(colorButton, &QToolButton::clicked, this, [this] { applyColor(m_textColor); });
}

void FormattingToolbar::addStyleItems(QToolBar *bar) const
{
    // The hidden sub- and superscript items are added all the same, so a bar holds them under
    // their names.
    bar->addActions({bold, italic, underline, subscript, superscript});
    bar->addSeparator();
    if (m_options.lineSpacing) {
        bar->addActions(
            {singleLineSpacing, doubleLineSpacing, increaseLineSpacing, decreaseLineSpacing});
        bar->addSeparator();
    }
    bar->addActions({alignLeft, alignCenter, alignRight});
}

void FormattingToolbar::addFontBoxes(QToolBar *bar) const
{
    bar->addWidget(fontBox);
    bar->addWidget(sizeBox);
    bar->addWidget(colorButton);
}

bool FormattingToolbar::idle() const
{
    // A missing windowBusy callback counts as not busy.
    return !m_following && !(m_options.windowBusy && m_options.windowBusy());
}

bool FormattingToolbar::plain() const
{
    return m_editor->plainTextMode();
}

// Plain text keeps only the name and size, and those for the whole comment: the window owns
// that font. Everything else goes onto the selection.
void FormattingToolbar::mergeCharFormat(const QTextCharFormat &format)
{
    if (!idle())
        return;
    if (!plain()) {
        m_editor->mergeCurrentCharFormat(format);
        return;
    }
    const QTextCharFormat nameAndSize = PlainTextPart(format);
    // Nothing is emitted when the format held neither name nor size, such as a bold change made in
    // plain mode.
    if (!nameAndSize.properties().isEmpty())
        emit plainFontChosen(nameAndSize);
}

void FormattingToolbar::setBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCharFormat(format);
}

void FormattingToolbar::setItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeCharFormat(format);
}

void FormattingToolbar::setUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeCharFormat(format);
}

void FormattingToolbar::align(Qt::Alignment alignment)
{
    // Alignment is a block format, which plain text does not keep.
    if (!idle() || plain())
        return;
    m_editor->setFocus();
    m_editor->setAlignment(alignment);
    // The checked item is worked out from the flags, so AlignHCenter picks centre and
    // AlignRight|AlignAbsolute picks right. This keeps the group right when align is called
    // directly and not through an item.
    QAction *item = alignment & Qt::AlignHCenter ? alignCenter
                    : alignment & Qt::AlignRight ? alignRight
                                                 : alignLeft;
    item->setChecked(true);
}

double FormattingToolbar::spacingInLines() const
{
    // Reads the caret block's own value when it uses the Multiple rule, else asks
    // GetLineSpacingInLines for the editor's current spacing.
    const QTextBlockFormat current = m_editor->textCursor().blockFormat();
    return SpacingRuleOf(current) == LineSpacingRule::Multiple ? SpacingValueOf(current)
                                                               : GetLineSpacingInLines(m_editor);
}

void FormattingToolbar::setSpacing(int rule, double lines)
{
    if (!idle() || plain())
        return;
    QTextBlockFormat format;
    SetSpacing(format, LineSpacingRule(rule), lines);
    // textCursor() returns a copy, but merging through it still changes every block the selection
    // touches.
    m_editor->textCursor().mergeBlockFormat(format);
}

void FormattingToolbar::singleSpacing()
{
    setSpacing(int(LineSpacingRule::Single), 0);
}

void FormattingToolbar::doubleSpacing()
{
    setSpacing(int(LineSpacingRule::Double), 0);
}

void FormattingToolbar::increaseSpacing()
{
    // For example, a block at 1.5 lines goes to 2.5.
    setSpacing(int(LineSpacingRule::Multiple), spacingInLines() + 1);
}

void FormattingToolbar::decreaseSpacing()
{
    // The floor is one line: 1.5 would give 0.5 and is raised to 1.0.
    setSpacing(int(LineSpacingRule::Multiple), qMax(1.0, spacingInLines() - 1));
}

void FormattingToolbar::applyFontName(const QString &family)
{
    if (!idle())
        return;
    // A pick from the name box hands the keyboard back to the editor before the font is applied.
    m_editor->setFocus();
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeCharFormat(format);
}

bool FormattingToolbar::applyFontSize(const QString &text)
{
    // Needs no idle check of its own: mergeCharFormat checks idle, so a size parsed while
    // following still returns true but changes nothing.
    qreal size = 0;
    if (!ParseFontSize(text, &size))
        return false;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeCharFormat(format);
    return true;
}

void FormattingToolbar::applyColor(const QColor &color)
{
    if (!idle())
        return;
    m_editor->setFocus();
    // The focus moves even when nothing is applied.
    if (m_editor->isReadOnly() || plain())
        return;
    if (color.isValid()) {
        QTextCharFormat format;
        format.setForeground(color);
        m_editor->mergeCurrentCharFormat(format);
        return;
    }
    // The automatic colour: selected text takes the editor's own colour, and what is typed
    // next carries no colour of its own.
    QTextCursor cursor = m_editor->textCursor();
    // Without a selection only the typing format below changes.
    if (cursor.hasSelection()) {
        QTextCharFormat own;
        own.setForeground(m_editor->palette().text());
        cursor.mergeCharFormat(own);
    }
    // Clearing the foreground, not setting the palette colour, lets later typing follow the
    // editor's palette.
    QTextCharFormat next = m_editor->currentCharFormat();
    next.clearForeground();
    m_editor->setCurrentCharFormat(next);
}

void FormattingToolbar::chooseColor(const QColor &color)
{
    // Stored first, so a later click on the button face repeats this colour.
    m_textColor = color;
    colorButton->setIcon(ColorSwatch(color));
    applyColor(color);
}

void FormattingToolbar::chooseFont()
{
    if (!idle() || plain())
        return;
    // Taken before the merge, which marks the document modified even if the font is unchanged.
    const bool wasModified = m_editor->modified();
    // Resolving against the document's default font fills in what the caret's format leaves unset,
    // so the dialog opens on the font actually shown.
    QFont font = m_editor->currentCharFormat().font().resolve(m_editor->document()->defaultFont());
    // A cancelled dialog leaves the text and the modified flag untouched.
    if (!DialogService::getFont(&font, m_window))
        return;
    QTextCharFormat format;
    format.setFont(font);
    m_editor->mergeCurrentCharFormat(format);
    // Looking at a font is no edit of a comment nobody changed.
    if (!wasModified)
        m_editor->setModified(false);
}

void FormattingToolbar::refresh(bool enable)
{
    // Set for the whole refresh, so every check and box change below is ignored as a command; the
    // rollback clears it on return.
    const QScopedValueRollback following(m_following, true);
    const bool rich = !plain();
    for (QAction *a : {bold, italic, underline}) {
        a->setEnabled(enable && rich);
        ShowPlainTextHint(a, !rich);
    }
    // The spacing items are null when the option is off.
    for (QAction *a : {singleLineSpacing, doubleLineSpacing, increaseLineSpacing,
                       decreaseLineSpacing, alignLeft, alignCenter, alignRight}) {
        if (a)
            a->setEnabled(enable && rich);
    }
    // Name and size stay usable in plain mode, since those two are the ones it keeps.
    fontBox->setEnabled(enable);
    sizeBox->setEnabled(enable);
    colorButton->setEnabled(enable && rich);
    const QString colorHint =
        rich ? m_options.colorHint
             : QStringLiteral("%1（%2）").arg(m_options.colorHint, PlainTextHint);
    colorButton->setToolTip(colorHint);
    colorButton->setStatusTip(colorHint);

    // What the caret's text shows: its own attributes over the editor's font.
    const QFont font =
        m_editor->currentCharFormat().font().resolve(m_editor->document()->defaultFont());
    bold->setChecked(font.bold());
    italic->setChecked(font.italic());
    underline->setChecked(font.underline());
    // Set only when it differs, which leaves a half-typed size alone when it already reads the
    // same.
    const QString sizeText = FontSizeText(font.pointSizeF());
    if (sizeBox->currentText() != sizeText)
        sizeBox->setEditText(sizeText);
    // Uses the first of families() when there are any, else family().
    const QString family = font.families().isEmpty() ? font.family() : font.families().first();
    // MatchFixedString matches case-insensitively. A family not in the box leaves the box as it
    // was.
    const int index = fontBox->findText(family, Qt::MatchFixedString);
    if (index >= 0)
        fontBox->setCurrentIndex(index);

    const Qt::Alignment alignment = m_editor->alignment();
    if (alignment & Qt::AlignHCenter)
        alignCenter->setChecked(true);
    else if (alignment & Qt::AlignRight)
        alignRight->setChecked(true);
    else
        alignLeft->setChecked(true);
}

bool FormattingToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is consumed here, so it goes no further than this filter. The focus returns to the
    // editor, and a text that is no size gets an error naming that text.
    if (watched == sizeBox->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_editor->setFocus();
            const QString text = sizeBox->currentText();
            if (!applyFontSize(text))
                MessageBox::error(MessageTexts::InvalidFontSize.arg(text));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tav
