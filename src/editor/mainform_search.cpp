// Searching the sentence library and the example comments through the find dialog.
#include "finddialog.h"
#include "librarysearch.h"
#include "mainform.h"
#include "messagebox.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace tav {

void Tmainform::m_file_searchClick()
{
    if (!FindDialog) {
        FindDialog = new TFindDialog(this);
        connect(FindDialog, &TFindDialog::shown, this, &Tmainform::FindDialogShow);
        connect(FindDialog, &TFindDialog::findNext, this, &Tmainform::FindDialogFind);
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
        auto *tree = qobject_cast<QTreeWidget *>(pcWord->currentWidget());
        if (!tree)
            return;
        outcome = LibrarySearch::InTree(tree, text, down, FindDialog->Tag);
    }
    if (outcome != LibrarySearch::Outcome::Missed)
        return;
    FindDialog->close();
    MessageBox::show(LibrarySearch::NotFoundMessage(text, exampleMode && down),
                     QStringLiteral("信息"), MessageBox::Icon::Information);
}

} // namespace tav
