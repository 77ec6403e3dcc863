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
    FindDialog->Tag = 0;
    FindDialog->btnInsert->setEnabled(false);
    FindDialog->btnInsert->setVisible(pcWord->isVisibleTo(Panel_word_example));
}

void Tmainform::FindDialogInsert()
{
    auto *tree = qobject_cast<QTreeWidget *>(pcWord->currentWidget());
    if (!tree || !pcWord->isVisibleTo(Panel_word_example))
        return;
    InsertFromKeyboard(tree);
}

void Tmainform::FindDialogClosed()
{
    // Back to the sentence found, where Enter puts it in; or to the comment.
    if (pcWord->isVisibleTo(Panel_word_example) && pcWord->currentWidget())
        pcWord->currentWidget()->setFocus();
    else
        RTFPY->setFocus();
}

void Tmainform::FindDialogFind()
{
    const QString text = FindDialog->findText();
    const bool down = FindDialog->searchDown();
    const bool exampleMode = !pcWord->isVisibleTo(Panel_word_example);
    LibrarySearch::Outcome outcome;
    if (exampleMode) {
        auto *viewer = qobject_cast<QTextEdit *>(pcExample->currentWidget());
        if (!viewer)
            return;
        outcome = LibrarySearch::InViewer(viewer, text, down);
    } else {
        int category = pcWord->currentIndex();
        outcome = LibrarySearch::InTrees(m_trees, &category, text, down, FindDialog->Tag);
        if (outcome == LibrarySearch::Outcome::Found && category != pcWord->currentIndex()) {
            // pcWordChange would give the tree the focus; the find dialog keeps it.
            const QSignalBlocker quiet(pcWord);
            pcWord->setCurrentIndex(category);
        }
        FindDialog->btnInsert->setEnabled(outcome == LibrarySearch::Outcome::Found);
    }
    if (outcome != LibrarySearch::Outcome::Missed)
        return;
    FindDialog->close();
    MessageBox::show(LibrarySearch::NotFoundMessage(text, exampleMode && down),
                     QStringLiteral("信息"), MessageBox::Icon::Information);
}

} // namespace tav
