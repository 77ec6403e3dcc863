/*
 * Reads and writes paragraph line spacing on Qt block formats, and does small editing jobs on a
 * QTextEdit: placing the caret by line and column, finding text, appending paragraphs and deleting
 * blank lines. SetSpacing stores the chosen rule in a user property beside Qt's line height.
 * SpacingRuleOf prefers that property and falls back to inferring a rule from the height type and
 * percentage for formats that never went through SetSpacing. SpacingValueOf and
 * GetLineSpacingInLines both build on SpacingRuleOf.
 */
#include "richtexthelpers.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace tav {

namespace {

// Keeps the rule itself, since double and two lines under the multiple rule look alike.
const int kRuleProperty = QTextFormat::UserProperty + 31;

// Strips C0 controls, space and DEL from both ends. A full-width space (U+3000) lies above 0x20
// and survives, which is why RemoveBlankLines checks for it separately.
QString trimBlanksAndControls(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c.unicode() <= 0x20 || c == QChar(0x7F); };
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

// Without a stored rule, a proportional height of 100, 150 or 200 percent maps to the named rules,
// and any other percentage, such as 120, maps to Multiple. Fixed and minimum heights map to
// Exactly and AtLeast, and every other height type counts as Single.
LineSpacingRule SpacingRuleOf(const QTextBlockFormat &format)
{
    if (format.hasProperty(kRuleProperty))
        return LineSpacingRule(format.intProperty(kRuleProperty));
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (qFuzzyCompare(format.lineHeight(), 100.0))
            return LineSpacingRule::Single;
        if (qFuzzyCompare(format.lineHeight(), 150.0))
            return LineSpacingRule::OneAndHalf;
        if (qFuzzyCompare(format.lineHeight(), 200.0))
            return LineSpacingRule::Double;
        return LineSpacingRule::Multiple;
    case QTextBlockFormat::FixedHeight:
        return LineSpacingRule::Exactly;
    case QTextBlockFormat::MinimumHeight:
        return LineSpacingRule::AtLeast;
    default:
        return LineSpacingRule::Single;
    }
}

double SpacingValueOf(const QTextBlockFormat &format)
{
    switch (SpacingRuleOf(format)) {
    // Converts percent to lines, so 120 becomes 1.2. A stored Multiple on a format whose height is
    // not proportional gives 0.
    case LineSpacingRule::Multiple:
        return format.lineHeightType() == QTextBlockFormat::ProportionalHeight
                   ? format.lineHeight() / 100.0
                   : 0.0;
    case LineSpacingRule::AtLeast:
    case LineSpacingRule::Exactly:
        return format.lineHeight();
    default:
        return 0.0;
    }
}

void SetSpacing(QTextBlockFormat &format, LineSpacingRule rule, double value)
{
    // Recorded first so that Double and Multiple at 2.0, both 200 percent proportional, read back
    // as the rule that was chosen.
    format.setProperty(kRuleProperty, int(rule));
    switch (rule) {
    case LineSpacingRule::Single:
        format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingRule::OneAndHalf:
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingRule::Double:
        format.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case LineSpacingRule::AtLeast:
        format.setLineHeight(value, QTextBlockFormat::MinimumHeight);
        break;
    case LineSpacingRule::Exactly:
        format.setLineHeight(value, QTextBlockFormat::FixedHeight);
        break;
    case LineSpacingRule::Multiple:
        // Converts lines to percent, so 1.2 lines becomes 120. Value is used only here and under
        // AtLeast and Exactly; the three named rules ignore it.
        format.setLineHeight(value * 100.0, QTextBlockFormat::ProportionalHeight);
        break;
    }
}

void SetCaretLineColumn(QTextEdit *editor, int &line, int &column)
{
    QTextDocument *doc = editor->document();
    const int wantedLine = qMax(1, line);
    const int wantedColumn = qMax(1, column);
    // The line is clamped to 1..blockCount, so 0 gives the first line and 99 in a five-line
    // document gives the fifth.
    QTextBlock block = doc->findBlockByNumber(qMin(wantedLine, doc->blockCount()) - 1);
    if (!block.isValid())
        block = doc->firstBlock();
    // A column past the end of the line stops at its end.
    const int offset = qMin(wantedColumn - 1, block.length() - 1);
    // length() counts the block's trailing separator, so the offset stops at length() - 1. For
    // "abc" (length 4), column 10 lands after the c.
    QTextCursor cursor(doc);
    cursor.setPosition(block.position() + offset);
    editor->setTextCursor(cursor);
    // Read back from the cursor, so the caller sees the clamped place, with the line counted from
    // 0.
    line = cursor.blockNumber();
    column = cursor.position() - cursor.block().position();
    editor->ensureCursorVisible();
}

bool FindTextInEditor(QTextEdit *editor, const QString &text, bool forward)
{
    if (text.isEmpty())
        return false;
    const QTextCursor current = editor->textCursor();
    // Searching forward from the selection end skips the match already selected, so repeated calls
    // step through the matches.
    const int from = forward ? current.selectionEnd() : current.selectionStart();
    const QTextCursor found = editor->document()->find(
        text, from, forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward);
    // When nothing matches, the caret and selection stay where they were.
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    editor->setFocus();
    return true;
}

double GetLineSpacingInLines(const QTextEdit *editor)
{
    const QTextBlockFormat format = editor->textCursor().blockFormat();
    switch (SpacingRuleOf(format)) {
    case LineSpacingRule::Double:
        return 2;
    case LineSpacingRule::Multiple: {
        const double value = SpacingValueOf(format);
        // A Multiple rule with value 0 (a height that is not proportional) counts as 1.
        // OneAndHalf, AtLeast and Exactly fall to the default and also give 1.
        return value == 0 ? 1 : value;
    }
    default:
        return 1;
    }
}

void AddTwoParagraphs(QTextEdit *editor, const QString &first, const QString &second,
                      const QFont &font, bool useFont)
{
    if (useFont) {
        editor->setFont(font);
        editor->setCurrentFont(font);
    }
    editor->setAcceptRichText(true);
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    for (const QString &text : {first, second}) {
        // A new paragraph starts only when the document already has text, so in an empty document
        // the first text fills the existing block. An empty first string leaves the document
        // empty, and the second text then shares that block.
        if (!editor->document()->isEmpty())
            cursor.insertBlock();
        if (useFont) {
            QTextCharFormat format;
            // The font goes on each inserted run as well as on the widget.
            format.setFont(font);
            cursor.insertText(text, format);
        } else {
            cursor.insertText(text);
        }
    }
}

int RemoveBlankLines(QTextEdit *editor)
{
    QTextDocument *doc = editor->document();
    int removed = 0;
    QTextCursor cursor(doc);
    // One edit block makes all the removals a single undo step.
    cursor.beginEditBlock();
    // By number: block handles do not survive the removal of a line break.
    for (int n = doc->blockCount() - 1; n >= 0; --n) {
        // Walking down from the last line, each removal only merges blocks at or after n, so lower
        // numbers still name the same lines.
        const QTextBlock block = doc->findBlockByNumber(n);
        const QString trimmed = trimBlanksAndControls(block.text());
        // A line is kept when it is non-empty after trimming and is not a lone full-width space.
        if (!trimmed.isEmpty() && trimmed != QStringLiteral("　"))
            continue;
        if (n > 0) {
            // Take the line with the line break before it.
            const QTextBlock previous = block.previous();
            cursor.setPosition(previous.position() + previous.length() - 1);
        } else if (doc->blockCount() > 1) {
            // The first line goes with the line break after it.
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + block.length(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            ++removed;
            continue;
        } else {
            // When it is the only line, it is emptied but stays, and still counts as removed.
            cursor.setPosition(block.position());
        }
        // Selects up to the line's end, excluding its own separator. With n > 0 the anchor sits on
        // the previous line's break, so the break and the line go together.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        ++removed;
    }
    cursor.endEditBlock();
    return removed;
}

} // namespace tav
