/*
 * Carries sentences from the panels' trees and the examples pane into the comment editor. The
 * constructor connects the panels' sentenceClicked and addSelectedRequested signals. It also
 * builds one Ctrl+digit action per category tree, a back-to-editor action, and a TreeKeys filter
 * on each tree. Clicks reach InsertSentence, which checks the click mode; keys reach
 * InsertFromKeyboard, which first makes the current node the selected one. Both end in
 * InsertTreeSentence, which rewrites the stored text through inCommentAddress, inserts it at the
 * caret and reports it through showHint. Example text goes in through BitBtn_addselectedClick,
 * which has its own length limits and gives no hint.
 */
#include "writingcommands.h"

#include "commanditems.h"
#include "messagebox.h"
#include "richedit.h"
#include "selection.h"
#include "sentencepanels.h"
#include "settings.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTreeWidget>
#include <stdexcept>

namespace tav {

namespace {

// Enter, the keypad's Enter and Space on a tree insert its current sentence; the tree keeps
// the focus, so that Down, Enter, Down, Enter builds a comment.
class TreeKeys : public QObject
{
public:
    // Parenting the filter to the tree deletes it with the tree; m_insert holds the callback that
    // does the insertion.
    TreeKeys(QTreeWidget *tree, std::function<void()> insert)
        : QObject(tree), m_insert(std::move(insert))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The keypad flag is masked out so that keypad Enter counts as unmodified; any other
            // modifier, such as Ctrl+Enter or Shift+Space, falls through to the tree.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                 key->key() == Qt::Key_Space)) {
                m_insert();
                // Consumed here, so the tree's own handling of these keys never runs.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_insert;
};

} // namespace

WritingCommands::WritingCommands(const Tuseroptions &options, const Selection &selection,
                                 SentencePanels &panels, TRichEdit *editor, Callbacks callbacks,
                                 QWidget *window)
    : QObject(window), m_options(options), m_selection(selection), m_panels(panels),
      m_editor(editor), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("WritingCommands"));
    // The panels send every tree click with the kind of click that caused it; InsertSentence acts
    // only on the kind configured in the options.
    connect(&m_panels, &SentencePanels::sentenceClicked, this, &WritingCommands::InsertSentence);
    connect(&m_panels, &SentencePanels::addSelectedRequested, this,
            &WritingCommands::BitBtn_addselectedClick);
    // Only the trees that exist at this point get a key and a filter, because the loop runs once,
    // here.
    CreateKeyboardCommands(window);
}

bool WritingCommands::IsStudentSelected() const
{
    // Qualified so that the free function is called; inside this member, the unqualified name
    // would find the member itself.
    return ::tav::IsStudentSelected(m_selection.current());
}

void WritingCommands::CreateKeyboardCommands(QWidget *window)
{
    // Parented to the window, which owns the menu and its actions.
    m_select_category = new QMenu(QStringLiteral("例句分类(&W)"), window);
    m_select_category->setObjectName(QStringLiteral("m_select_category"));
    m_select_category->menuAction()->setObjectName(QStringLiteral("m_select_category"));
    m_select_category->setToolTipsVisible(false);

    // Shortcuts count up from Qt::Key_1, so tree 0 gets Ctrl+1 and tree 8 gets Ctrl+9.
    for (int i = 0; i < m_panels.Trees().size(); ++i) {
        const QString caption = m_panels.CategoryCaption(i);
        auto *action = MakeAction(window, QStringLiteral("m_select_category%1").arg(i + 1),
                                  QStringLiteral("%1(&%2)").arg(caption).arg(i + 1));
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        // With a window context, the key fires whichever widget of the window has the focus, the
        // trees and the editor included.
        action->setShortcutContext(Qt::WindowShortcut);
        m_select_category->addAction(action);
        m_panels.SetCategoryHint(i,
                                 QStringLiteral("%1（快捷键为:Ctrl+%2）").arg(caption).arg(i + 1));
        // i is captured by value, so each action brings up its own category.
        connect(action, &QAction::triggered, this, [this, i] { ShowCategory(i); });

        QTreeWidget *tree = m_panels.Trees().at(i);
        // Capturing tree sends Enter to the tree that received it, whichever tree that is.
        tree->installEventFilter(new TreeKeys(tree, [this, tree] { InsertFromKeyboard(tree); }));
    }

    m_select_editor =
        MakeAction(window, QStringLiteral("m_select_editor"), QStringLiteral("回到评语编辑框(&E)"),
                   QStringLiteral("光标回到评语编辑框（快捷键为:Ctrl+0 或 F12）"));
    m_select_editor->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0), QKeySequence(Qt::Key_F12)});
    m_select_editor->setShortcutContext(Qt::WindowShortcut);
    connect(m_select_editor, &QAction::triggered, this, [this] { m_editor->setFocus(); });
}

void WritingCommands::ShowCategory(int index)
{
    // An index past the trees (or negative) does nothing.
    if (index < 0 || index >= m_panels.Trees().size())
        return;
    // From the examples the key brings the sentences back, as the switch would.
    if (m_panels.ExampleMode())
        m_panels.SetExampleMode(false);
    m_panels.ShowCategory(index);
}

// Unlike InsertSentence, this path ignores wordselectmode, so a key inserts whichever click mode
// is set.
void WritingCommands::InsertFromKeyboard(QTreeWidget *tree)
{
    QTreeWidgetItem *node = tree->currentItem();
    // An empty tree, or one with no current item, inserts nothing.
    if (!node)
        return;
    // The refusal goes to the status bar rather than a dialog, so the tree keeps the focus.
    if (!IsStudentSelected()) {
        m_callbacks.showHint(QStringLiteral("请先选择一名学生"));
        return;
    }
    // The current node is what the teacher sees with the focus frame; it becomes the chosen one.
    if (!node->isSelected())
        tree->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
    InsertTreeSentence(tree, node);
}

void WritingCommands::InsertSentence(QTreeWidget *tree, int mode)
{
    // A click of the wrong kind, or a click with no student chosen, is dropped without a message.
    if (m_options.wordselectmode != mode || !IsStudentSelected())
        return;
    QTreeWidgetItem *node = tree->currentItem();
    // The current node must also be selected; a current but unselected node inserts nothing.
    if (!node || !node->isSelected())
        return;
    InsertTreeSentence(tree, node);
}

void WritingCommands::InsertTreeSentence(QTreeWidget *tree, QTreeWidgetItem *node)
{
    // The text comes from the stored-sentence role, not from the text the tree displays.
    const QString stored = node->data(0, SentencePanels::kSentenceRole).toString();
    // Rewritten into the comment's form of address; comparing it with stored below tells whether
    // the rewrite changed anything.
    const QString text = m_callbacks.inCommentAddress(stored);
    try {
        QTextCursor cursor = m_editor->textCursor();
        cursor.insertText(text);
        m_editor->setTextCursor(cursor);
    } catch (const std::exception &e) {
        QString text = QStringLiteral("对不起！意外错误，无法添加到评语中。");
        // An error from the hope tree shows only the fixed message; an error from any other tree
        // appends the exception's own text.
        if (tree != m_panels.HopeTree())
            text += QString::fromLocal8Bit(e.what());
        MessageBox::show(text, QStringLiteral("错误"), MessageBox::Icon::Error);
        return;
    }
    // Whoever inserts without looking at the editor still learns what went in, and in which form.
    QString hint = QStringLiteral("已添加：") + text;
    // The address note is added only when the rewrite actually changed the text.
    if (text != stored)
        hint += QStringLiteral("（已改用评语的称呼“%1”）")
                    .arg(AddressWord(m_callbacks.commentAddress()));
    m_callbacks.showHint(hint);
}

// This is the examples' path. It refuses when no student is chosen, when the comment already has
// more than 700 characters, or when the selection has more than 360. For example, a comment of 701
// characters takes nothing.
void WritingCommands::BitBtn_addselectedClick()
{
    if (!IsStudentSelected()) {
        MessageBox::show(QStringLiteral("请先选择一名学生！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    if (m_editor->toPlainText().length() > 700) {
        MessageBox::show(QStringLiteral("评语中已有太多的文本！"), QStringLiteral("无法复制"),
                         MessageBox::Icon::Error);
        return;
    }
    const int page = m_panels.ExamplePage();
    // Only example pages 0 to 3 are accepted; any other page returns without a message.
    if (page < 0 || page > 3)
        return;
    const QString selected = m_panels.SelectedExampleText();
    if (selected.length() > 360) {
        MessageBox::show(QStringLiteral("所选字数过多！"), QStringLiteral("提示"),
                         MessageBox::Icon::Information);
        return;
    }
    QString text = selected;
    // Paragraph ends in a selection come back as U+2029; the comment gets plain line breaks.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // The same address rewrite as for tree sentences, but here no status hint follows.
    text = m_callbacks.inCommentAddress(text);
    QTextCursor cursor = m_editor->textCursor();
    cursor.insertText(text);
    // insertText leaves the cursor after the inserted text; setting it back on the editor puts the
    // caret there.
    m_editor->setTextCursor(cursor);
}

} // namespace tav
