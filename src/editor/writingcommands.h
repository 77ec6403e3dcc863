#pragma once

#include "addressform.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tav {

class Selection;
class SentencePanels;
class TRichEdit;
struct Tuseroptions;

// How sentences and examples get from the panels into the comment: a click or double-click on
// a tree's sentence, Enter or Space in a tree, the examples' "添加选定部分", and the keys that
// bring up a category's tree and go back to the editor.
class WritingCommands : public QObject
{
    Q_OBJECT
public:
    // What the commands ask of the rest of the window.
    struct Callbacks
    {
        // The comment's form of address, and text as it goes into the comment in that form.
        std::function<Address()> commentAddress;
        std::function<QString(const QString &)> inCommentAddress;
        std::function<void(const QString &)> showHint;
    };

    // The items are made in window and belong to it; editor is the comment.
    WritingCommands(const Tuseroptions &options, const Selection &selection, SentencePanels &panels,
                    TRichEdit *editor, Callbacks callbacks, QWidget *window);

    // The tree's current sentence into the comment, as Enter in the tree does.
    void InsertFromKeyboard(QTreeWidget *tree);

    // For the window's menus: the category keys, and the way back to the editor.
    QMenu *categoryMenu() const { return m_select_category; }
    QAction *backToEditor() const { return m_select_editor; }

private:
    void CreateKeyboardCommands(QWidget *window);
    void ShowCategory(int index);
    void InsertSentence(QTreeWidget *tree, int mode);
    // Puts a tree's sentence in at the caret and says so in the status bar.
    void InsertTreeSentence(QTreeWidget *tree, QTreeWidgetItem *node);
    void BitBtn_addselectedClick();
    bool IsStudentSelected() const;

    const Tuseroptions &m_options;
    const Selection &m_selection;
    SentencePanels &m_panels;
    TRichEdit *m_editor;
    Callbacks m_callbacks;

    QMenu *m_select_category = nullptr;
    QAction *m_select_editor = nullptr;
};

} // namespace tav
