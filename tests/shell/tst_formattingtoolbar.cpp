// The formatting toolbar every comment editor shares: what each command does to the text in
// rich and in plain-text mode, how the items follow the caret, and the size box.
#include "application.h"
#include "dialogservice.h"
#include "fontsizecombobox.h"
#include "formattingtoolbar.h"
#include "messagetexts.h"
#include "richedit.h"
#include "scriptedmessagebox.h"

#include <QAction>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <memory>

using namespace tav;

class TestFormattingToolbar : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Owned by window as its Qt child, so the pointer dangles once cleanup() resets window; every
    // test that uses it calls make() first.
    TRichEdit *editor = nullptr;
    FormattingToolbar *bar = nullptr;
    // Read through the windowBusy callback that make() installs, so a test can flip it at any time
    // after the toolbar exists; cleanup() puts it back to false.
    bool busy = false;

    // Builds a fresh window holding a two-paragraph editor and its toolbar. Passing false builds
    // the toolbar without its line-spacing item, which theItemsFollowTheCaretWithoutWritingBack
    // checks by not finding btnLineSpacing.
    void make(bool lineSpacing = true)
    {
        window = std::make_unique<QWidget>();
        editor = new TRichEdit(window.get());
        editor->setPlainText(QStringLiteral("第一段评语\n第二段"));
        // With the whole text selected, every command acts on all of it, so firstCharFormat() sees
        // the effect of the last command.
        editor->selectAll();
        FormattingToolbar::Options options;
        options.lineSpacing = lineSpacing;
        // The lambda reads busy at each call, not at construction, which is what lets
        // aBusyWindowIsLeftAlone switch it on after make().
        options.windowBusy = [this] { return busy; };
        bar = new FormattingToolbar(editor, window.get(), std::move(options));
    }

    // A cursor's charFormat() is the format of the character before it, so stepping one character
    // forward reads the first character's own format rather than what sits at position 0.
    QTextCharFormat firstCharFormat() const
    {
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat();
    }

private slots:
    // Runs after every test function: dropping the DialogService handlers keeps a font handler
    // from leaking into the next test, and resetting window deletes editor and bar with it.
    void cleanup()
    {
        DialogService::reset();
        window.reset();
        busy = false;
    }

    // Each command in each mode: does it change the text, does it hand its name or size to
    // the window (plain text keeps one font for the whole comment), is its item on?
    void commandsFollowThePlainTextRules_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("changesText");
        QTest::addColumn<bool>("reportsPlainFont");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("itemEnabled");

        // allowedInPlain marks the commands that still act in plain-text mode; of the ten listed,
        // only the font name and the font size do.
        const struct
        {
            const char *command;
            const char *item;
            bool allowedInPlain;
        } commands[] = {
            {"bold", "Btnfontbold", false},
            {"italic", "BtnfontItalic", false},
            {"underline", "BtnfontUnderline", false},
            {"center", "BtnCenterAlign", false},
            {"double spacing", "btnDoubleLineSpacing", false},
            {"more spacing", "btnIncLineSpacing", false},
            {"colour", "ColorComboBox", false},
            {"font dialog", "", false},
            {"font name", "FontComboBox", true},
            {"font size", "FontSizeComboBox", true},
        };
        // Each command gives two rows. In rich mode every command changes the HTML, reports
        // nothing and has its item enabled. In plain mode none changes the HTML: "bold, plain"
        // expects no report and Btnfontbold disabled, while "font size, plain" expects one
        // plainFontChosen and an enabled FontSizeComboBox.
        for (const auto &c : commands) {
            QTest::addRow("%s, rich", c.command) << QString::fromLatin1(c.command) << false << true
                                                 << false << QString::fromLatin1(c.item) << true;
            QTest::addRow("%s, plain", c.command)
                << QString::fromLatin1(c.command) << true << false << c.allowedInPlain
                << QString::fromLatin1(c.item) << c.allowedInPlain;
        }
    }

    void commandsFollowThePlainTextRules()
    {
        QFETCH(QString, command);
        QFETCH(bool, plain);
        QFETCH(bool, changesText);
        QFETCH(bool, reportsPlainFont);
        QFETCH(QString, item);
        QFETCH(bool, itemEnabled);

        make();
        editor->setPlainTextMode(plain);
        // refresh(true) re-reads the mode just set, so the enabled state checked below belongs to
        // that mode and not to the rich mode the editor was built in.
        bar->refresh(true);
        // The font dialog row has no item of its own, so its empty name skips the enabled check.
        if (!item.isEmpty()) {
            // An item may be a QAction or a widget found by object name, so its enabled state is
            // read through whichever of the two it is.
            QObject *found = window->findChild<QObject *>(item);
            QVERIFY2(found, qPrintable(item));
            const bool enabled = found->isWidgetType() ? static_cast<QWidget *>(found)->isEnabled()
                                                       : static_cast<QAction *>(found)->isEnabled();
            QCOMPARE(enabled, itemEnabled);
        }

        // Stands in for the modal dialog so chooseFont() returns at once, as if a 30-point font
        // had been accepted.
        DialogService::setFontHandler([](QFont *font, QWidget *) {
            font->setPointSize(30);
            return true;
        });
        QSignalSpy reported(bar, &FormattingToolbar::plainFontChosen);
        // Comparing the whole HTML before and after catches a change to the text or to any of its
        // formatting.
        const QString before = editor->document()->toHtml();
        if (command == "bold")
            bar->setBold(true);
        else if (command == "italic")
            bar->setItalic(true);
        else if (command == "underline")
            bar->setUnderline(true);
        else if (command == "center")
            bar->align(Qt::AlignHCenter);
        else if (command == "double spacing")
            bar->doubleSpacing();
        else if (command == "more spacing")
            bar->increaseSpacing();
        else if (command == "colour")
            bar->chooseColor(Qt::red);
        else if (command == "font dialog")
            bar->chooseFont();
        else if (command == "font name")
            bar->applyFontName(QStringLiteral("Serif Test Face"));
        else if (command == "font size")
            QVERIFY(bar->applyFontSize(QStringLiteral("四号")));
        QCOMPARE(editor->document()->toHtml() != before, changesText);
        QCOMPARE(reported.count(), reportsPlainFont ? 1 : 0);
        if (reportsPlainFont) {
            // first() is the first emission and its first argument is the QTextCharFormat that was
            // sent.
            const auto format = reported.first().first().value<QTextCharFormat>();
            // Only the name or the size travels: nothing plain text could not keep.
            QCOMPARE(format.properties().size(), 1);
            // The size name "四号" has to arrive as 14 points.
            if (command == "font size")
                QCOMPARE(format.fontPointSize(), 14.0);
        }
    }

    void plainTextKeepsOnlyNameAndSize()
    {
        // Four properties go in (weight, foreground, size, families); only size and families
        // should survive, so the count drops from 4 to 2.
        QTextCharFormat all;
        all.setFontWeight(QFont::Bold);
        all.setForeground(Qt::red);
        all.setFontPointSize(16);
        all.setFontFamilies({QStringLiteral("Test Face")});
        const QTextCharFormat kept = FormattingToolbar::PlainTextPart(all);
        QCOMPARE(kept.properties().size(), 2);
        QCOMPARE(kept.fontPointSize(), 16.0);
        QCOMPARE(kept.fontFamilies().toStringList(), QStringList{QStringLiteral("Test Face")});
        // An empty format stays empty: nothing is added for plain text.
        QVERIFY(FormattingToolbar::PlainTextPart(QTextCharFormat()).properties().isEmpty());
    }

    // While the window fills its controls, commands change nothing.
    void aBusyWindowIsLeftAlone()
    {
        make();
        busy = true;
        const QString before = editor->document()->toHtml();
        bar->setBold(true);
        bar->align(Qt::AlignRight);
        bar->chooseColor(Qt::blue);
        // The size box goes through its own edit-text signal rather than a toolbar method, so this
        // checks that path is blocked by busy as well.
        bar->sizeBox->setEditText(QStringLiteral("20"));
        QCOMPARE(editor->document()->toHtml(), before);
        busy = false;
        // Once busy is cleared, the same edit writes 22 points to the selection. This shows the
        // earlier lack of change came from busy and not from a signal that never fires.
        bar->sizeBox->setEditText(QStringLiteral("22"));
        QCOMPARE(firstCharFormat().fontPointSize(), 22.0);
    }

    void theItemsFollowTheCaretWithoutWritingBack()
    {
        make(false);
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("btnLineSpacing")));
        QTextCursor cursor(editor->document());
        // Extends the cursor from position 0 to the end of the first block, so only the first
        // paragraph becomes bold, 12 points and centred.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setFontPointSize(12);
        cursor.mergeCharFormat(format);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(centred);
        // Clearing the flag here lets the checks below show that refresh() only reads the formats
        // and never writes them back.
        editor->document()->setModified(false);

        // Position 2 lies inside the first paragraph, so the items show bold, centred and 12
        // points, which the size box names "小四".
        cursor.setPosition(2);
        editor->setTextCursor(cursor);
        bar->refresh(true);
        QVERIFY(bar->bold->isChecked());
        QVERIFY(!bar->italic->isChecked());
        QVERIFY(bar->alignCenter->isChecked());
        QCOMPARE(bar->sizeBox->currentText(), QStringLiteral("小四"));
        QVERIFY(!editor->document()->isModified());

        // One past the start of the last block is inside the second paragraph, which kept the
        // default format, so bold turns off and left alignment turns on.
        cursor.setPosition(editor->document()->lastBlock().position() + 1);
        editor->setTextCursor(cursor);
        bar->refresh(true);
        QVERIFY(!bar->bold->isChecked());
        QVERIFY(bar->alignLeft->isChecked());
        QVERIFY(!editor->document()->isModified());

        // refresh(false) disables every item whatever the caret sits on, including the size box
        // and the colour button.
        bar->refresh(false);
        for (QAction *a : {bar->bold, bar->alignLeft})
            QVERIFY(!a->isEnabled());
        QVERIFY(!bar->sizeBox->isEnabled());
        QVERIFY(!bar->colorButton->isEnabled());
    }

    // The automatic colour: the selection takes the editor's own colour and what is typed
    // next carries none of its own.
    void automaticColourReturnsToTheEditorsColour()
    {
        make();
        // A valid colour is written to the selection and also becomes the toolbar's current
        // textColor().
        bar->chooseColor(Qt::red);
        QCOMPARE(firstCharFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(bar->textColor(), QColor(Qt::red));
        // An invalid QColor stands for the automatic colour: the selection takes the palette's
        // text colour, the next typing format carries no foreground brush of its own, and
        // textColor() turns invalid.
        bar->chooseColor(QColor());
        QCOMPARE(firstCharFormat().foreground().color(), editor->palette().text().color());
        QVERIFY(!editor->currentCharFormat().hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!bar->textColor().isValid());
    }

    void decreasingSpacingStopsAtOneLine()
    {
        make();
        // Two increases followed by one decrease leave 200. The next two decreases stop at 100 and
        // go no lower.
        bar->increaseSpacing();
        bar->increaseSpacing();
        bar->decreaseSpacing();
        QCOMPARE(editor->textCursor().blockFormat().lineHeight(), 200.0);
        bar->decreaseSpacing();
        bar->decreaseSpacing();
        QCOMPARE(editor->textCursor().blockFormat().lineHeight(), 100.0);
    }

    void enterInTheSizeBoxAppliesOrSaysWhy()
    {
        // Records each message box instead of showing it, so boxes.count() and boxes.texts() list
        // what the user would have seen.
        test::ScriptedMessageBox boxes;
        make();
        // The window is shown so that the key click reaches the line edit.
        window->show();
        QLineEdit *typed = bar->sizeBox->lineEdit();
        {
            // Blocking the box's signals keeps the text change from applying the size by itself,
            // so only the Return key below can apply it.
            const QSignalBlocker quiet(bar->sizeBox);
            typed->setText(QStringLiteral("1"));
        }
        // Return with "1" applies one point and shows no box.
        QTest::keyClick(typed, Qt::Key_Return);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(firstCharFormat().fontPointSize(), 1.0);

        {
            const QSignalBlocker quiet(bar->sizeBox);
            // "小" on its own is not a size the box accepts. Return shows InvalidFontSize with that
            // text and leaves the earlier one point in place.
            typed->setText(QStringLiteral("小"));
        }
        QTest::keyClick(typed, Qt::Key_Return);
        QCOMPARE(boxes.texts(),
                 QStringList{MessageTexts::InvalidFontSize.arg(QStringLiteral("小"))});
        QCOMPARE(firstCharFormat().fontPointSize(), 1.0);
    }

    // A font only looked at in the dialog leaves an unchanged comment unchanged.
    void theFontDialogKeepsAnUnchangedCommentUnchanged()
    {
        make();
        editor->setModified(false);
        // Accepting the dialog with italic added does change the format, yet the editor's modified
        // flag stays false.
        DialogService::setFontHandler([](QFont *font, QWidget *) {
            font->setItalic(true);
            return true;
        });
        bar->chooseFont();
        QVERIFY(firstCharFormat().fontItalic());
        QVERIFY(!editor->modified());
        // A cancelled dialog, whose handler returns false, leaves a modified flag that was already
        // set untouched.
        DialogService::setFontHandler([](QFont *, QWidget *) { return false; });
        editor->setModified(true);
        bar->chooseFont();
        QVERIFY(editor->modified());
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any widget is built; qExec then runs each private
    // slot in turn, with cleanup() after each one.
    Application app(argc, argv);
    TestFormattingToolbar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formattingtoolbar.moc"
