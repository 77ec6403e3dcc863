// Searching the sentence library and the example comments through the find dialog.
#include "finddialog.h"
#include "librarysearch.h"
#include "mainform.h"
#include "messagebox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace tav {

// Creates the find dialog once and keeps it. A later call while it is visible only raises it and
// focuses the search box instead of showing it again.
void Tmainform::m_file_searchClick()
{
    if (!FindDialog) {
        FindDialog = new TFindDialog(this);
        connect(FindDialog, &TFindDialog::shown, this, &Tmainform::FindDialogShow);
        connect(FindDialog, &TFindDialog::findNext, this, &Tmainform::FindDialogFind);
        connect(FindDialog, &TFindDialog::insertFound, this, &Tmainform::FindDialogInsert);
        connect(FindDialog, &TFindDialog::closed, this, &Tmainform::FindDialogClosed);
    }
    if (FindDialog->isVisible()) {
        FindDialog->activateWindow();
        FindDialog->FindText->setFocus();
        return;
    }
    FindDialog->show();
}

void Tmainform::FindDialogShow()
{
    // Tag is reset on every show and is handed to InTrees with each tree search. Insert stays
    // disabled until a tree search finds something, and it is hidden in example mode.
    FindDialog->Tag = 0;
    FindDialog->btnInsert->setEnabled(false);
    FindDialog->btnInsert->setVisible(!m_panels->ExampleMode());
}

void Tmainform::FindDialogInsert()
{
    QTreeWidget *tree = m_panels->Trees().value(m_panels->CurrentCategory());
    // With no tree for the current category, or in example mode, there is nothing to insert.
    if (!tree || m_panels->ExampleMode())
        return;
    InsertFromKeyboard(tree);
}

void Tmainform::FindDialogClosed()
{
    // Back to the sentence found, where Enter puts it in; or to the comment.
    QTreeWidget *tree = m_panels->Trees().value(m_panels->CurrentCategory());
    if (!m_panels->ExampleMode() && tree)
        tree->setFocus();
    else
        RTFPY->setFocus();
}

// In example mode the search runs in the current viewer; otherwise it runs over the trees from the
// current category. Only a Missed outcome closes the dialog and shows the not-found message.
void Tmainform::FindDialogFind()
{
    const QString text = FindDialog->findText();
    const bool down = FindDialog->searchDown();
    const bool exampleMode = m_panels->ExampleMode();
    LibrarySearch::Outcome outcome;
    if (exampleMode) {
        auto *viewer = qobject_cast<QTextEdit *>(m_panels->CurrentExampleViewer());
        if (!viewer)
            return;
        outcome = LibrarySearch::InViewer(viewer, text, down);
    } else {
        int category = m_panels->CurrentCategory();
        // InTrees can change category, and the panels switch to it only when the match is in
        // another category.
        outcome = LibrarySearch::InTrees(m_panels->Trees(), &category, text, down, FindDialog->Tag);
        if (outcome == LibrarySearch::Outcome::Found && category != m_panels->CurrentCategory())
            m_panels->SetCurrentCategory(category);
        FindDialog->btnInsert->setEnabled(outcome == LibrarySearch::Outcome::Found);
    }
    if (outcome != LibrarySearch::Outcome::Missed)
        return;
    FindDialog->close();
    MessageBox::show(LibrarySearch::NotFoundMessage(text, exampleMode && down),
                     QStringLiteral("信息"), MessageBox::Icon::Information);
}

} // namespace tav
