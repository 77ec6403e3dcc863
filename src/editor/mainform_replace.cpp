// "在全班评语中查找替换": the command, and what the main window does around a replace.
#include "appcontext.h"
#include "autobackup.h"
#include "commanditems.h"
#include "commentreplacedialog.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "overviewcommands.h"
#include "settings.h"

#include <QAction>
#include <QMenu>

namespace tav {

void Tmainform::CreateReplaceCommand()
{
    m_select_replace = MakeAction(
        this, QStringLiteral("m_select_replace"), QStringLiteral("在全班评语中查找替换(&R)..."),
        QStringLiteral("在已保存的评语中查找文字，替换选中的地方"), "find");
    m_select_replace->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // With the other commands over the whole class, after the overview.
    const QList<QAction *> items = m_select->actions();
    m_select->insertAction(items.value(items.indexOf(m_overview->items().m_select_overview) + 1),
                           m_select_replace);
    m_select_replace->setEnabled(false);
    connect(m_select_replace, &QAction::triggered, this, &Tmainform::m_select_replaceClick);
    m_replaceUndo = std::make_shared<TReplaceUndo>();
}

bool Tmainform::BeforeCommentsReplaced()
{
    // The one place where the store is secured before many comments change at once. A backup
    // that fails is reported by the backups themselves and does not stop the replace, which
    // can still be undone.
    m_data.Backups.before(AutoBackup::Occasion::Replace);
    return true;
}

void Tmainform::m_select_replaceClick()
{
    if (!IsClassSelected(CurrentSelection()) || !AskToSaveComment())
        return;
    TReplaceRequest request;
    request.Store = &m_data.Conn;
    request.ClassId = CurrentSelection().ClassId;
    request.SortMode = m_context.options.DefaultStudentSortMode;
    request.Undo = m_replaceUndo.get();
    request.BeforeChange = [this] { return BeforeCommentsReplaced(); };
    request.AfterChange = [this] {
        // The editor shows the stored comment again; the counts follow the class's comments.
        if (IsStudentSelected())
            ShowCurrentStudent();
        RecountSentenceUse();
    };
    TCommentReplaceDialog dialog(std::move(request), this);
    DialogService::exec(&dialog);
    activateWindow();
    RTFPY->setFocus();
}

} // namespace tav
