#pragma once

#include <QColor>
#include <QObject>
#include <QTextCharFormat>
#include <functional>

class QAction;
class QFontComboBox;
class QIcon;
class QToolBar;
class QToolButton;
class QWidget;

namespace tav {

class TFontSizeComboBox;
class TRichEdit;

// The character and paragraph commands of one comment editor: style, alignment, optional line
// spacing, font name, size and colour, and the font dialog. Every window that edits a comment
// uses it, so the commands and what plain-text mode allows are the same everywhere. The items
// carry the object names the windows have always used (Btnfontbold, FontSizeComboBox, ...).
class FormattingToolbar : public QObject
{
    Q_OBJECT
public:
    enum class Command
    {
        Bold,
        Italic,
        Underline,
        Alignment,
        LineSpacing,
        Color,
        FontDialog,
        FontName,
        FontSize
    };

    struct Options
    {
        // The four line-spacing commands.
        bool lineSpacing = false;
        // The hint of the colour button.
        QString colorHint = QStringLiteral("文字颜色");
        // The window is filling its controls: the commands then change nothing.
        std::function<bool()> windowBusy;
        // A toolbar image by its name; the shared icons by default.
        std::function<QIcon(const QString &)> icon;
    };

    // What a style item says while it is off in plain-text mode.
    static const QString PlainTextHint;

    // Plain text stores no formats: only the font name and size, for the whole comment.
    static bool AllowedInPlainText(Command command);
    // The part of a format plain text keeps: font name and size.
    static QTextCharFormat PlainTextPart(const QTextCharFormat &format);
    // The item's hint, with the plain-text reason while it is off for that.
    static void ShowPlainTextHint(QAction *action, bool plain);

    FormattingToolbar(TRichEdit *editor, QWidget *window, Options options);

    // Character style, line spacing (when offered) and alignment, in the windows' order.
    void addStyleItems(QToolBar *bar) const;
    // Font name, size and colour.
    void addFontBoxes(QToolBar *bar) const;

    // Follows the caret: checks, font and size from the editor, each item enabled as enable
    // and the plain-text rules allow.
    void refresh(bool enable);
    bool following() const { return m_following; }

    // The commands, as the items and boxes run them.
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void align(Qt::Alignment alignment);
    void singleSpacing();
    void doubleSpacing();
    void increaseSpacing();
    void decreaseSpacing();
    void applyFontName(const QString &family);
    // False when the text is no size.
    bool applyFontSize(const QString &text);
    // An invalid colour is the automatic one: the editor's own text colour.
    void applyColor(const QColor &color);
    // The colour button takes the colour and applies it, as a pick from its menu does.
    void chooseColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    // The font dialog for the selection; an unchanged comment stays unchanged.
    void chooseFont();

    QAction *bold = nullptr;
    QAction *italic = nullptr;
    QAction *underline = nullptr;
    QAction *subscript = nullptr;
    QAction *superscript = nullptr;
    QAction *singleLineSpacing = nullptr;
    QAction *doubleLineSpacing = nullptr;
    QAction *increaseLineSpacing = nullptr;
    QAction *decreaseLineSpacing = nullptr;
    QAction *alignLeft = nullptr;
    QAction *alignCenter = nullptr;
    QAction *alignRight = nullptr;
    QFontComboBox *fontBox = nullptr;
    TFontSizeComboBox *sizeBox = nullptr;
    QToolButton *colorButton = nullptr;

signals:
    // Plain text: the comment's one font takes this name or size.
    void plainFontChosen(const QTextCharFormat &nameAndSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool idle() const;
    bool plain() const;
    void mergeCharFormat(const QTextCharFormat &format);
    void setSpacing(int rule, double lines);
    double spacingInLines() const;
    QAction *newAction(const char *name, const QString &caption, const char *image, bool checkable);

    TRichEdit *m_editor;
    QWidget *m_window;
    Options m_options;
    QColor m_textColor;
    bool m_following = false;
};

} // namespace tav
