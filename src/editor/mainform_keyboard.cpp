// Writing a comment without the mouse: the keys that reach a category's tree and come back to
// the editor, and Enter or Space in a tree to put its sentence in.
#include "commanditems.h"
#include "mainform.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>

namespace tav {

namespace {

// Enter, the keypad's Enter and Space on a tree insert its current sentence; the tree keeps
// the focus, so that Down, Enter, Down, Enter builds a comment.
class TreeKeys : public QObject
{
public:
    TreeKeys(QTreeWidget *tree, std::function<void()> insert)
        : QObject(tree), m_insert(std::move(insert))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                 key->key() == Qt::Key_Space)) {
                m_insert();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_insert;
};

} // namespace

void Tmainform::CreateKeyboardCommands()
{
    m_select_mode->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m_select_mode->setShortcutContext(Qt::WindowShortcut);
    BtnSwitch->setToolTip(QStringLiteral("评语编辑模式切换（快捷键为:Ctrl+E）"));
    BtnSwitch->setStatusTip(BtnSwitch->toolTip());
    BtnSwitch->setProperty("tavHint", BtnSwitch->toolTip());

    m_select_category = new QMenu(QStringLiteral("例句分类(&W)"), m_select);
    m_select_category->setObjectName(QStringLiteral("m_select_category"));
    m_select_category->menuAction()->setObjectName(QStringLiteral("m_select_category"));
    m_select_category->setToolTipsVisible(false);
    const QList<QAction *> items = m_select->actions();
    QAction *after = items.value(items.indexOf(m_select_mode) + 1);
    m_select->insertMenu(after, m_select_category);

    for (int i = 0; i < m_panels->Trees().size(); ++i) {
        const QString caption = m_panels->CategoryCaption(i);
        auto *action = MakeAction(this, QStringLiteral("m_select_category%1").arg(i + 1),
                                  QStringLiteral("%1(&%2)").arg(caption).arg(i + 1));
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        action->setShortcutContext(Qt::WindowShortcut);
        m_select_category->addAction(action);
        m_categoryActions.append(action);
        m_panels->SetCategoryHint(i,
                                  QStringLiteral("%1（快捷键为:Ctrl+%2）").arg(caption).arg(i + 1));
        connect(action, &QAction::triggered, this, [this, i] { ShowCategory(i); });

        QTreeWidget *tree = m_panels->Trees().at(i);
        tree->installEventFilter(new TreeKeys(tree, [this, tree] { InsertFromKeyboard(tree); }));
    }

    m_select_editor =
        MakeAction(this, QStringLiteral("m_select_editor"), QStringLiteral("回到评语编辑框(&E)"),
                   QStringLiteral("光标回到评语编辑框（快捷键为:Ctrl+0 或 F12）"));
    m_select_editor->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_0), QKeySequence(Qt::Key_F12)});
    m_select_editor->setShortcutContext(Qt::WindowShortcut);
    m_select->insertAction(after, m_select_editor);
    connect(m_select_editor, &QAction::triggered, this, [this] { RTFPY->setFocus(); });
}

void Tmainform::ShowCategory(int index)
{
    if (index < 0 || index >= m_panels->Trees().size())
        return;
    // From the examples the key brings the sentences back, as the switch would.
    if (m_panels->ExampleMode())
        m_select_modeClick();
    m_panels->ShowCategory(index);
}

void Tmainform::InsertFromKeyboard(QTreeWidget *tree)
{
    QTreeWidgetItem *node = tree->currentItem();
    if (!node)
        return;
    if (!IsStudentSelected()) {
        ShowHintInStatusBar(QStringLiteral("请先选择一名学生"));
        return;
    }
    // The current node is what the teacher sees with the focus frame; it becomes the chosen one.
    if (!node->isSelected())
        tree->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
    InsertTreeSentence(tree, node);
}

} // namespace tav
