// The class overview command, the sentence use shown in the trees, and the live length of the
// comment in the status bar.
#include "appcontext.h"
#include "classoverview.h"
#include "classoverviewdialog.h"
#include "commanditems.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "mainform.h"
#include "navigationcommands.h"
#include "records.h"
#include "sentenceusage.h"
#include "sentenceusedelegate.h"
#include "settings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <stdexcept>

namespace tav {

// Builds the overview menu item and toolbar button, both starting disabled, and gives every
// sentence tree a usage delegate. It then adds the comment-length label to the status bar, with
// its target loaded from the settings.
void Tmainform::CreateOverviewCommands()
{
    m_select_overview =
        MakeAction(this, QStringLiteral("m_select_overview"), QStringLiteral("班级概览(&O)..."),
                   QStringLiteral("全班评语的进度、字数和相似的评语"), "overview");
    m_select_overview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    ToolButton_overview =
        MakeAction(this, QStringLiteral("ToolButton_overview"), QStringLiteral("概览"),
                   QStringLiteral("班级概览"), "overview");
    // In the menu with the other commands over the class's students, before the separator.
    const QList<QAction *> items = m_select->actions();
    // If the last navigation item is the final menu entry, value(last + 1) returns null and
    // insertAction appends. Otherwise the overview goes directly after that item.
    const qsizetype last = items.indexOf(m_navigation->items().last);
    m_select->insertAction(items.value(last + 1), m_select_overview);
    Toolbar1->addAction(ToolButton_overview);
    for (QAction *a : {m_select_overview, ToolButton_overview}) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, &Tmainform::m_select_overviewClick);
    }

    // Each delegate is parented to its own tree, so it is deleted together with that tree.
    for (QTreeWidget *tree : m_panels->Trees())
        tree->setItemDelegate(new SentenceUseDelegate(tree));

    PanelLength = new QLabel(PanelStatus);
    PanelLength->setObjectName(QStringLiteral("PanelLength"));
    PanelLength->setTextFormat(Qt::PlainText);
    // Left of the other permanent panes, right of the message panel.
    PanelStatus->insertPermanentWidget(1, PanelLength);
    m_lengthTarget = TOverviewSettings::Load();
    // The length is recounted on every text change; the direct call below fills the label before
    // the first edit.
    connect(RTFPY, &QTextEdit::textChanged, this, &Tmainform::UpdateCommentLength);
    UpdateCommentLength();
}

// Loads the class's comments and the earlier comments, then runs the overview dialog modally. The
// dialog's callback moves to another student. It first asks to save the current comment and
// returns false, without changing the student, if that is declined.
void Tmainform::m_select_overviewClick()
{
    if (!IsClassSelected(CurrentSelection()))
        return;
    QList<TStudentComment> students;
    TEarlierComments earlier;
    {
        Query query(&m_data.Conn);
        students = LoadClassComments(query, CurrentSelection().ClassId,
                                     m_context.options.DefaultStudentSortMode);
        earlier = LoadEarlierComments(query, CurrentSelection().ClassId,
                                      m_context.options.thewaytoidentifystudent != 0);
    }
    const TClassInfo info{CurrentSelection().ClassId, CurrentSelection().ClassName,
                          CurrentSelection().ClassYear, CurrentSelection().Term,
                          CurrentSelection().Teacher};
    TClassOverviewDialog dialog(
        std::move(students), CurrentSelection().Teacher, ClassLabel(info),
        [this](qint32 id, const QString &name) {
            if (!AskToSaveComment())
                return false;
            // Starting from the current selection keeps the class, year, term and teacher; only
            // the id and name change.
            TStudentInfo next = CurrentSelection();
            next.StudentId = id;
            next.StudentName = name;
            return ShowChosenStudent(next);
        },
        this, std::move(earlier));
    DialogService::exec(&dialog);
    // The target length may have changed in the window.
    m_lengthTarget = TOverviewSettings::Load();
    UpdateCommentLength();
    // Focus returns to the comment editor so typing resumes there after the modal window closes.
    activateWindow();
    RTFPY->setFocus();
}

// Rebuilds the usage counts for the selected class, or leaves none when no class is selected (id
// 0). m_usageClassId records which class the counts belong to, and FollowClassInSentenceUse
// compares against it.
void Tmainform::RecountSentenceUse()
{
    m_usageClassId = IsClassSelected(CurrentSelection()) ? CurrentSelection().ClassId : 0;
    // The reset comes before the load, so a failed load leaves no counts from an earlier class
    // behind.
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
    ShowSentenceUse();
}

// Recounts only when the selected class differs from the one last counted. Moving to another
// student in the same class keeps the counts.
void Tmainform::FollowClassInSentenceUse()
{
    const qint32 classId = IsClassSelected(CurrentSelection()) ? CurrentSelection().ClassId : 0;
    if (classId != m_usageClassId)
        RecountSentenceUse();
}

// For every top-level node, looks up the sentence stored under kSentenceRole and writes its count
// and a tooltip listing the students. With no usage object, each node gets a zero Use.
void Tmainform::ShowSentenceUse()
{
    for (QTreeWidget *tree : m_panels->Trees()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *node = tree->topLevelItem(i);
            const SentenceUsage::Use use =
                m_sentenceUse
                    ? m_sentenceUse->UsageInEitherForm(node->data(0, kSentenceRole).toString())
                    : SentenceUsage::Use{};
            // This skips only nodes that showed zero and still have zero. A node whose count drops
            // to zero is still cleared.
            if (node->data(0, SentenceUseDelegate::kUseCountRole).toInt() == use.Count &&
                use.Count == 0)
                continue;
            node->setData(0, SentenceUseDelegate::kUseCountRole, use.Count);
            // For example, a count of 2 used by students A and B gives a tooltip with 2 and the
            // names joined as "A、B".
            node->setToolTip(0, use.Count == 0 ? QString()
                                               : QStringLiteral("已用于 %1 份评语：%2")
                                                     .arg(use.Count)
                                                     .arg(use.Students.join(QStringLiteral("、"))));
        }
    }
}

// Clears the label when no student is selected. Otherwise it counts the plain text with
// CommentLength and appends the target only when the length falls outside it.
void Tmainform::UpdateCommentLength()
{
    if (!IsStudentSelected()) {
        PanelLength->clear();
        return;
    }
    const int length = CommentLength(RTFPY->toPlainText());
    QString text = QStringLiteral("字数：%1").arg(length);
    const bool outside = m_lengthTarget.OutsideTarget(length);
    if (outside) {
        const TOverviewSettings &t = m_lengthTarget;
        // A zero maximum shows the minimum-only form and a zero minimum the maximum-only form;
        // otherwise both bounds are shown. For example, min 80 and max 120 give the form with
        // "80-120".
        text += t.LengthMax == 0 ? QStringLiteral("（目标至少 %1）").arg(t.LengthMin)
                : t.LengthMin == 0
                    ? QStringLiteral("（目标至多 %1）").arg(t.LengthMax)
                    : QStringLiteral("（目标 %1-%2）").arg(t.LengthMin).arg(t.LengthMax);
    }
    PanelLength->setText(text);
    // The property tracks the same state as the inline red bold style, which is removed again once
    // the length is back inside the target.
    PanelLength->setProperty("outsideTarget", outside);
    PanelLength->setStyleSheet(outside ? QStringLiteral("color: #c0281e; font-weight: bold;")
                                       : QString());
}

} // namespace tav
