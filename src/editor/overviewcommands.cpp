// The class overview command, the sentence use shown in the trees, and the live length of the
// comment in the status bar.
#include "overviewcommands.h"

#include "appcontext.h"
#include "classoverview.h"
#include "classoverviewdialog.h"
#include "commanditems.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "records.h"
#include "richedit.h"
#include "sentencepanels.h"
#include "sentenceusage.h"
#include "sentenceusedelegate.h"
#include "settings.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>
#include <stdexcept>

namespace tav {

OverviewCommands::OverviewCommands(AppContext &context, TRichEdit *editor, SentencePanels *panels,
                                   QWidget *window, Host host)
    : QObject(window), m_context(context), m_data(*context.data), m_editor(editor),
      m_panels(panels), m_window(window), m_host(std::move(host))
{
    Items &i = m_items;
    i.m_select_overview =
        MakeAction(this, QStringLiteral("m_select_overview"), QStringLiteral("班级概览(&O)..."),
                   QStringLiteral("全班评语的进度、字数和相似的评语"), "overview");
    // Ctrl+Shift+O opens the overview.
    i.m_select_overview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    i.ToolButton_overview =
        MakeAction(this, QStringLiteral("ToolButton_overview"), QStringLiteral("概览"),
                   QStringLiteral("班级概览"), "overview");
    // Both items start disabled until updateCommands sees a selected class.
    for (QAction *a : {i.m_select_overview, i.ToolButton_overview}) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, &OverviewCommands::m_select_overviewClick);
    }

    // Each delegate is parented to its tree, so Qt deletes it together with the tree.
    for (QTreeWidget *tree : m_panels->Trees())
        tree->setItemDelegate(new SentenceUseDelegate(tree));

    i.PanelLength = new QLabel(window);
    i.PanelLength->setObjectName(QStringLiteral("PanelLength"));
    // Plain text format keeps the label from reading anything in the length text as markup.
    i.PanelLength->setTextFormat(Qt::PlainText);
    // The length target is loaded here and again after the overview dialog closes, since the
    // dialog can change it.
    m_lengthTarget = TOverviewSettings::Load();
    // The length in the status bar is recounted on every change of the editor's text.
    connect(m_editor, &QTextEdit::textChanged, this, &OverviewCommands::UpdateCommentLength);
    UpdateCommentLength();
}

// Counts are redone only when the selected class differs from the one counted; with no class
// selected the id is 0, so leaving a class clears the counts once. Moving between students of
// class 7 keeps 7 and skips the recount.
void OverviewCommands::updateCommands(const CommandState &state)
{
    SetEnabled({m_items.m_select_overview, m_items.ToolButton_overview}, state.classSelected);
    const TStudentInfo &current = m_context.selection->current();
    const qint32 classId = IsClassSelected(current) ? current.ClassId : 0;
    if (classId != m_usageClassId)
        recountSentenceUse();
}

void OverviewCommands::m_select_overviewClick()
{
    const TStudentInfo &current = m_context.selection->current();
    if (!IsClassSelected(current))
        return;
    QList<TStudentComment> students;
    TEarlierComments earlier;
    {
        // The query lives only inside this block, before the dialog opens.
        Query query(&m_data.Conn);
        students =
            LoadClassComments(query, current.ClassId, m_context.options.DefaultStudentSortMode);
        earlier = LoadEarlierComments(query, current.ClassId,
                                      m_context.options.thewaytoidentifystudent != 0);
    }
    const TClassInfo info{current.ClassId, current.ClassName, current.ClassYear, current.Term,
                          current.Teacher};
    // The callback asks to save, then copies the current selection with only the student id and
    // name replaced, so the class fields stay; the dialog receives the host's result.
    TClassOverviewDialog dialog(
        std::move(students), current.Teacher, ClassLabel(info),
        [this](qint32 id, const QString &name) {
            if (!m_host.askToSaveComment())
                return false;
            TStudentInfo next = m_context.selection->current();
            next.StudentId = id;
            next.StudentName = name;
            return m_host.showChosenStudent(next);
        },
        m_window, std::move(earlier));
    DialogService::exec(&dialog);
    // The target length may have changed in the window.
    m_lengthTarget = TOverviewSettings::Load();
    UpdateCommentLength();
    m_window->activateWindow();
    // Focus returns to the comment editor after the dialog.
    m_editor->setFocus();
}

void OverviewCommands::recountSentenceUse()
{
    const TStudentInfo &current = m_context.selection->current();
    // The class id is recorded before the query, so a failed load is not retried on every
    // updateCommands; the old counts are dropped first.
    m_usageClassId = IsClassSelected(current) ? current.ClassId : 0;
    m_sentenceUse.reset();
    if (m_usageClassId != 0) {
        try {
            Query query(&m_data.Conn);
            m_sentenceUse = std::make_shared<SentenceUsage>(WrittenComments(LoadClassComments(
                query, m_usageClassId, m_context.options.DefaultStudentSortMode)));
        } catch (const std::exception &) {
            // The counts are a help, not the work: without them the trees show none.
        }
    }
    showSentenceUse();
}

void OverviewCommands::showSentenceUse()
{
    // Only top-level items carry counts; without usage data every item is treated as unused.
    for (QTreeWidget *tree : m_panels->Trees()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = tree->topLevelItem(i);
            const SentenceUsage::Use use =
                m_sentenceUse ? m_sentenceUse->UsageInEitherForm(
                                    node->data(0, SentencePanels::kSentenceRole).toString())
                              : SentenceUsage::Use{};
            // An item whose count is 0 and stays 0 is skipped; any other gets the new count and a
            // tooltip, empty at 0, or the count and the students joined, e.g. 2 and both names.
            if (node->data(0, SentenceUseDelegate::kUseCountRole).toInt() == use.Count &&
                use.Count == 0)
                continue;
            node->setData(0, SentenceUseDelegate::kUseCountRole, use.Count);
            node->setToolTip(0, use.Count == 0 ? QString()
                                               : QStringLiteral("已用于 %1 份评语：%2")
                                                     .arg(use.Count)
                                                     .arg(use.Students.join(QStringLiteral("、"))));
        }
    }
}

void OverviewCommands::UpdateCommentLength()
{
    // Without a current student the label is emptied.
    if (!IsStudentSelected(m_context.selection->current())) {
        m_items.PanelLength->clear();
        return;
    }
    const int length = CommentLength(m_editor->toPlainText());
    QString text = QStringLiteral("字数：%1").arg(length);
    const bool outside = m_lengthTarget.OutsideTarget(length);
    if (outside) {
        const TOverviewSettings &t = m_lengthTarget;
        // A LengthMax of 0 shows only the lower bound and a LengthMin of 0 only the upper one;
        // otherwise the range. With 80 and 0 and a length of 60, the label shows the lower bound
        // 80, provided OutsideTarget reports 60 as outside.
        text += t.LengthMax == 0 ? QStringLiteral("（目标至少 %1）").arg(t.LengthMin)
                : t.LengthMin == 0
                    ? QStringLiteral("（目标至多 %1）").arg(t.LengthMax)
                    : QStringLiteral("（目标 %1-%2）").arg(t.LengthMin).arg(t.LengthMax);
    }
    m_items.PanelLength->setText(text);
    // The outsideTarget property is set alongside the inline red bold style, and both are cleared
    // when the length is back inside the target.
    m_items.PanelLength->setProperty("outsideTarget", outside);
    m_items.PanelLength->setStyleSheet(
        outside ? QStringLiteral("color: #c0281e; font-weight: bold;") : QString());
}

} // namespace tav
