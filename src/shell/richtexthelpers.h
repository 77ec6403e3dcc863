#pragma once

#include <QFont>
#include <QString>

class QTextBlockFormat;
class QTextEdit;

namespace tav {

// Line-spacing rules of a paragraph; under Multiple the value is a number of lines.
enum class LineSpacingRule
{
    Single,
    OneAndHalf,
    Double,
    AtLeast,
    Exactly,
    Multiple
};

LineSpacingRule SpacingRuleOf(const QTextBlockFormat &format);
// The spacing value: lines under Multiple, points under AtLeast and Exactly, else 0.
double SpacingValueOf(const QTextBlockFormat &format);
void SetSpacing(QTextBlockFormat &format, LineSpacingRule rule, double value = 0);

// Puts the caret at line and column (both from 1; 0 counts as 1) and returns through them
// where it really went (line from 0, column from the line start).
void SetCaretLineColumn(QTextEdit *editor, int &line, int &column);

// Searches from the selection (its end when forward), ignoring case; selects the match.
bool FindTextInEditor(QTextEdit *editor, const QString &text, bool forward);

// The current paragraph's spacing in lines: 2 for double, the value under the multiple
// rule (1 when it is 0), else 1.
double GetLineSpacingInLines(const QTextEdit *editor);

// Appends two paragraphs to a rich-text control, optionally in a given font.
void AddTwoParagraphs(QTextEdit *editor, const QString &first, const QString &second,
                      const QFont &font = QFont(), bool useFont = false);

// Deletes the lines that are empty or a lone full-width space once trimmed; returns how many.
int RemoveBlankLines(QTextEdit *editor);

} // namespace tav
