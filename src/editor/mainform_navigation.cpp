// The current class and student: choosing them, stepping through the class in the configured
// order, and keeping the commands enabled as the selection allows.
#include "appcontext.h"
#include "classpicker.h"
#include "commanditems.h"
#include "commentpane.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "draftrecovery.h"
#include "lastselection.h"
#include "mainform.h"
#include "messagebox.h"
#include "outputcommands.h"
#include "overviewcommands.h"
#include "recoverywriter.h"
#include "settings.h"
#include "studentpicker.h"

#include <QAction>
#include <QLabel>
#include <QScopedValueRollback>
#include <QToolBar>
#include <optional>

namespace tav {

namespace {

bool SortByName(const Tuseroptions &options)
{
    // Read at every command, so a changed option applies at the next step.
    return options.DefaultStudentSortMode == 0;
}

// The students of the current class before or after the current one, in the list's order;
// numbered order can ask for the earlier ones nearest first.
void OpenNeighbours(Query &query, const TStudentInfo &info, bool before, bool byName,
                    bool nearestFirst = false)
{
    if (byName) {
        query.setSql(before ? QStringLiteral("select * from student where classid=? and "
                                             "((name<?) or (name=? and id<?)) order by name,id")
                            : QStringLiteral("select * from student where classid=? and "
                                             "((name>?) or (name=? and id>?)) order by name,id"));
        query.bind(info.ClassId).bind(info.StudentName).bind(info.StudentName).bind(info.StudentId);
    } else if (before) {
        query.setSql(
            nearestFirst
                ? QStringLiteral("select * from student where classid=? and id<? order by id desc")
                : QStringLiteral("select * from student where classid=? and id<? order by id"));
        query.bind(info.ClassId).bind(info.StudentId);
    } else {
        query.setSql(QStringLiteral("select * from student where classid=? and id>? order by id"));
        query.bind(info.ClassId).bind(info.StudentId);
    }
    query.open();
}

} // namespace

void Tmainform::ConnectNavigation()
{
    connect(m_select_class, &QAction::triggered, this, &Tmainform::m_select_classClick);
    connect(ToolButton_selectclass, &QAction::triggered, this, &Tmainform::m_select_classClick);
    connect(m_select_student, &QAction::triggered, this, &Tmainform::m_select_studentClick);
    connect(ToolButton_student, &QAction::triggered, this, &Tmainform::m_select_studentClick);
    connect(m_select_first, &QAction::triggered, this, &Tmainform::m_select_firstClick);
    connect(Btnfirst, &QAction::triggered, this, &Tmainform::m_select_firstClick);
    connect(m_select_prior, &QAction::triggered, this, &Tmainform::m_select_priorClick);
    connect(Btnprior, &QAction::triggered, this, &Tmainform::m_select_priorClick);
    connect(m_select_next, &QAction::triggered, this, &Tmainform::m_select_nextClick);
    connect(Btnnext, &QAction::triggered, this, &Tmainform::m_select_nextClick);
    connect(m_select_last, &QAction::triggered, this, &Tmainform::m_select_lastClick);
    connect(Btnlast, &QAction::triggered, this, &Tmainform::m_select_lastClick);

    connect(m_bjgl_add, &QAction::triggered, this, &Tmainform::m_bjgl_addClick);
    connect(m_bjgl_delete, &QAction::triggered, this, &Tmainform::m_bjgl_deleteClick);
    connect(m_bjgl_addstudent, &QAction::triggered, this, &Tmainform::m_bjgl_addstudentClick);
    connect(Btnadd, &QAction::triggered, this, &Tmainform::m_bjgl_addstudentClick);
    connect(m_bjgl_deletestudent, &QAction::triggered, this, &Tmainform::m_bjgl_deletestudentClick);
    connect(Btndelete, &QAction::triggered, this, &Tmainform::m_bjgl_deletestudentClick);
    connect(m_bjgl_xsgl, &QAction::triggered, this, &Tmainform::m_bjgl_xsglClick);
    connect(Btnxsgl, &QAction::triggered, this, &Tmainform::m_bjgl_xsglClick);
    connect(m_bjgl_upgrade, &QAction::triggered, this, &Tmainform::m_bjgl_upgradeClick);

    connect(&m_selection, &Selection::changed, this, &Tmainform::FollowSelection);
}

void Tmainform::CommitSelection(const TStudentInfo &next)
{
    const QScopedValueRollback committing(m_committingSelection, true);
    m_selection.set(next);
}

void Tmainform::FollowSelection(const TStudentInfo &previous)
{
    if (m_committingSelection)
        return;
    const TStudentInfo &now = CurrentSelection();
    const bool sameStudent = now.ClassId == previous.ClassId &&
                             now.StudentId == previous.StudentId &&
                             now.StudentName == previous.StudentName;
    const bool classRenamed = now.ClassName != previous.ClassName ||
                              now.ClassYear != previous.ClassYear || now.Term != previous.Term ||
                              now.Teacher != previous.Teacher;
    if (sameStudent && classRenamed) {
        // The current class was renamed: its comment stays as it is, the caption follows.
        if (IsStudentSelected())
            ShowSelectionCaption(now);
        return;
    }
    // A student added, renumbered or removed, or the current one's stored comment rewritten.
    if (IsStudentSelected())
        ShowCurrentStudent();
    else
        EnterNoStudentState();
    RTFPY->setModified(false);
    UpdateNavigationCommands();
    UpdateEditToolbarKeepingModified(IsStudentSelected());
}

void Tmainform::UpdateEditToolbarKeepingModified(bool enable)
{
    const bool wasModified = RTFPY->modified();
    UpdateEditToolbar(enable);
    RTFPY->setModified(wasModified);
}

// Offers to save the comment, then lets the picker choose; nothing when nothing was chosen.
// extra goes to the picker ahead of the selection. The selection changes only once the choice
// has loaded.
template <typename Picker, typename... Extra>
std::optional<TStudentInfo> Tmainform::SaveThenPick(const Extra &...extra)
{
    if (!AskToSaveComment())
        return std::nullopt;
    Picker picker(m_data, m_context.theme, extra..., CurrentSelection(), this);
    DialogService::exec(&picker);
    return picker.Chosen();
}

void Tmainform::m_select_classClick()
{
    if (const auto chosen = SaveThenPick<TForm_xz_xzdqbj>())
        EnterClass(*chosen);
}

void Tmainform::ReopenLastSelection()
{
    TStudentInfo last;
    Query query(&m_data.Conn);
    if (!TLastSelection::Find(m_context.options, query, last))
        return;
    EnterClass(last);
}

// The class of the selection becomes the working class: its current student, or else its
// first one in the configured order, is shown.
bool Tmainform::EnterClass(TStudentInfo next)
{
    if (!::tav::IsStudentSelected(next)) {
        Query query(&m_data.Conn);
        query.setSql(SortByName(m_context.options)
                         ? QStringLiteral("select * from student where classid=? order by name,id")
                         : QStringLiteral("select * from student where classid=? order by id"));
        query.bind(next.ClassId);
        query.open();
        if (query.recordCount() > 0) {
            query.first();
            next.StudentId = query.fieldByName(QStringLiteral("id")).asInteger();
            next.StudentName = query.fieldByName(QStringLiteral("name")).asString();
        } else {
            next.StudentId = -1;
        }
    }

    if (::tav::IsStudentSelected(next)) {
        if (!MoveToStudent(next))
            return false;
        RTFPY->setReadOnly(false);
    } else {
        CommitSelection(next);
        EnterNoStudentState();
        SetEnabled({m_bjgl_xsgl, Btnxsgl}, true);
    }
    RTFPY->setModified(false);
    UpdateNavigationCommands();
    if (IsStudentSelected())
        UpdateEditToolbarKeepingModified(true);
    return true;
}

void Tmainform::m_select_studentClick()
{
    auto chosen = SaveThenPick<TForm_xz_student>(m_context.options);
    if (!chosen)
        return;

    Query query(&m_data.Conn);
    query.setSql(QStringLiteral("select * from student where id=? and classid=?"));
    query.bind(chosen->StudentId).bind(chosen->ClassId);
    query.open();
    // A student removed meanwhile keeps the name the picker showed.
    if (query.recordCount() > 0) {
        query.first();
        chosen->StudentName = query.fieldByName(QStringLiteral("name")).asString();
    }
    ShowChosenStudent(*chosen);
}

bool Tmainform::ShowChosenStudent(const TStudentInfo &next)
{
    if (!MoveToStudent(next))
        return false;
    UpdateNavigationCommands();
    UpdateEditToolbarKeepingModified(IsStudentSelected());
    RTFPY->setModified(false);
    return true;
}

void Tmainform::m_select_firstClick()
{
    StepStudent(StepKind::First);
}

void Tmainform::m_select_priorClick()
{
    StepStudent(StepKind::Prior);
}

void Tmainform::m_select_nextClick()
{
    StepStudent(StepKind::Next);
}

void Tmainform::m_select_lastClick()
{
    StepStudent(StepKind::Last);
}

void Tmainform::StepStudent(StepKind kind)
{
    if (!AskToSaveComment())
        return;

    const bool backwards = kind == StepKind::First || kind == StepKind::Prior;
    const bool takeLast = kind == StepKind::Prior || kind == StepKind::Last;
    Query query(&m_data.Conn);
    OpenNeighbours(query, CurrentSelection(), backwards, SortByName(m_context.options));
    if (query.recordCount() == 0) {
        MessageBox::show(backwards ? QStringLiteral("当前已是第一名学生！")
                                   : QStringLiteral("当前已是最后一名学生！"),
                         QStringLiteral("提示"), MessageBox::Icon::Information);
        return;
    }
    if (takeLast)
        query.last();
    else
        query.first();
    TStudentInfo next = CurrentSelection();
    next.StudentId = query.fieldByName(QStringLiteral("id")).asInteger();
    next.StudentName = query.fieldByName(QStringLiteral("name")).asString();
    ShowChosenStudent(next);
}

void Tmainform::UpdateNavigationCommands()
{
    const bool classSelected = IsClassSelected(CurrentSelection());
    SetEnabled({m_bjgl_xsgl, Btnxsgl}, classSelected);
    SetEnabled({m_select_replace}, classSelected);
    m_overview->updateCommands({classSelected, IsStudentSelected()});
    if (!classSelected) {
        SetEnabled({ToolButton_student, Btnprior, Btnnext, Btnfirst, Btnlast, Btnadd, Btndelete,
                    m_select_student, m_select_prior, m_select_next, m_select_first, m_select_last,
                    m_bjgl_deletestudent, m_bjgl_addstudent, m_bjgl_importstudents,
                    m_bjgl_importcomments},
                   false);
    }

    const bool studentSelected = IsStudentSelected();
    for (QAction *a : tbPY->actions()) {
        if (!a->isSeparator())
            a->setEnabled(studentSelected);
    }
    m_outputs->updateCommands({classSelected, studentSelected});
    CommandState state;
    state.classSelected = classSelected;
    state.studentSelected = studentSelected;
    m_pane->updateCommands(state);
    // Where the keyboard goes back to when a dialog of this window closes.
    setFocusProxy(studentSelected ? RTFPY : nullptr);

    if (!classSelected)
        return;
    SetEnabled({m_bjgl_importstudents, m_bjgl_importcomments}, true);

    Query query(&m_data.Conn);
    query.setSql(QStringLiteral("select * from student where classid=?"));
    query.bind(CurrentSelection().ClassId);
    query.open();
    const int count = query.recordCount();

    auto pattern = [this](bool picker, bool back, bool forward) {
        SetEnabled({ToolButton_student, m_select_student}, picker);
        SetEnabled({Btnprior, Btnfirst, m_select_prior, m_select_first}, back);
        SetEnabled({Btnnext, Btnlast, m_select_next, m_select_last}, forward);
        SetEnabled({Btnadd, Btndelete, m_bjgl_addstudent, m_bjgl_deletestudent}, true);
    };
    if (count == 0) {
        SetEnabled({ToolButton_student, Btnprior, Btnnext, Btnfirst, Btnlast, Btndelete,
                    m_select_student, m_select_prior, m_select_next, m_select_first, m_select_last,
                    m_bjgl_deletestudent},
                   false);
        SetEnabled({Btnadd, m_bjgl_addstudent}, true);
        return;
    }
    if (count == 1) {
        pattern(false, false, false);
        return;
    }
    pattern(true, true, true);

    const bool byName = SortByName(m_context.options);
    auto anyRow = [&](bool before) {
        OpenNeighbours(query, CurrentSelection(), before, byName, true);
        return query.recordCount() > 0;
    };
    if (!anyRow(true))
        pattern(true, false, true);
    if (!anyRow(false))
        pattern(true, true, false);
}

void Tmainform::EnterNoStudentState()
{
    panel_tip->setStyleSheet(QStringLiteral("color: #ff0000;"));
    panel_tip->setText(QStringLiteral("请选择一个班级或添加学生"));
    SetEnabled({m_bjgl_deletestudent, Btndelete}, false);
    SetEnabled({m_bjgl_addstudent, Btnadd}, true);
    SetEnabled({m_pane->items().save, m_outputs->items().BitBtn_print, m_pane->items().refresh},
               false);
    m_recovery->Drop();
    RTFPY->clear();
    RTFPY->setReadOnly(true);
    RTFPY->setModified(false);
    // The earlier comments belong to a student who is no longer current (or no longer exists).
    m_panels->ClearEarlierComments();
    m_pane->UpdateFirstSteps();
}

} // namespace tav
