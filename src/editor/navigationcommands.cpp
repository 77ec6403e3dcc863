// The current class and student: choosing them, stepping through the class in the configured
// order, and keeping the commands enabled as the selection allows.
#include "navigationcommands.h"

#include "appcontext.h"
#include "classpicker.h"
#include "conversion.h"
#include "datamodule.h"
#include "dberror.h"
#include "dialogservice.h"
#include "lastselection.h"
#include "messagebox.h"
#include "settings.h"
#include "studentpicker.h"

#include <QAction>
#include <QScopedValueRollback>
#include <exception>

namespace tav {

namespace {

// DefaultStudentSortMode 0 orders by name; any other value orders by student id.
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
    // By-name order is keyset paging on (name, id), with the id breaking ties between equal names.
    // For example, from (Li, 3) the next query also finds (Li, 7), and it skips the current row
    // itself.
    if (byName) {
        query.setSql(before ? QStringLiteral("select * from student where classid=? and "
                                             "((name<?) or (name=? and id<?)) order by name,id")
                            : QStringLiteral("select * from student where classid=? and "
                                             "((name>?) or (name=? and id>?)) order by name,id"));
        query.bind(info.ClassId).bind(info.StudentName).bind(info.StudentName).bind(info.StudentId);
    } else if (before) {
        // nearestFirst affects only the numbered backwards query. By-name backwards rows are
        // always ascending, so the nearest row is the last one.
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

QString ErrorText(const std::exception &e)
{
    // A DbError has a message of its own; any other exception's what() text is read in the local
    // 8-bit encoding.
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

NavigationCommands::NavigationCommands(AppContext &context, QWidget *window, Host host)
    : QObject(window), m_context(context), m_selection(*context.selection), m_data(*context.data),
      m_window(window), m_host(std::move(host))
{
    CreateItems();
    // Each menu item and its toolbar button trigger the same handler, so the two always do the
    // same thing.
    const auto connectBoth = [this](QAction *item, QAction *button,
                                    void (NavigationCommands::*handler)()) {
        connect(item, &QAction::triggered, this, handler);
        connect(button, &QAction::triggered, this, handler);
    };
    connectBoth(m_items.selectClass, m_items.classButton, &NavigationCommands::m_select_classClick);
    connectBoth(m_items.selectStudent, m_items.studentButton,
                &NavigationCommands::m_select_studentClick);
    connectBoth(m_items.first, m_items.firstButton, &NavigationCommands::m_select_firstClick);
    connectBoth(m_items.prior, m_items.priorButton, &NavigationCommands::m_select_priorClick);
    connectBoth(m_items.next, m_items.nextButton, &NavigationCommands::m_select_nextClick);
    connectBoth(m_items.last, m_items.lastButton, &NavigationCommands::m_select_lastClick);
    // Changes made by other parts, such as the management dialogs, reach the window through this
    // signal; the class's own changes are filtered out in FollowSelection.
    connect(&m_selection, &Selection::changed, this, &NavigationCommands::FollowSelection);
}

void NavigationCommands::CreateItems()
{
    m_items.selectClass = MakeAction(this, QStringLiteral("m_select_class"),
                                     QStringLiteral("选择当前班级(&C)"), {}, "class");
    m_items.selectStudent = MakeAction(this, QStringLiteral("m_select_student"),
                                       QStringLiteral("选择一名学生(&S)"), {}, "student");
    m_items.prior = MakeAction(this, QStringLiteral("m_select_prior"),
                               QStringLiteral("上一个学生(&P)"), {}, "prior");
    m_items.next = MakeAction(this, QStringLiteral("m_select_next"),
                              QStringLiteral("下一个学生(&N)"), {}, "next");
    m_items.first = MakeAction(this, QStringLiteral("m_select_first"),
                               QStringLiteral("第一个学生(&F)"), {}, "first");
    m_items.last = MakeAction(this, QStringLiteral("m_select_last"),
                              QStringLiteral("最后一个学生(&L)"), {}, "last");
    // Stepping without the mouse, while typing in the comment.
    m_items.prior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_items.next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));

    m_items.classButton = MakeAction(this, QStringLiteral("ToolButton_selectclass"),
                                     QStringLiteral("班级"), QStringLiteral("选择班级"), "class");
    m_items.studentButton =
        MakeAction(this, QStringLiteral("ToolButton_student"), QStringLiteral("学生"),
                   QStringLiteral("选择学生"), "student");
    m_items.priorButton = MakeAction(this, QStringLiteral("Btnprior"), QStringLiteral("前一个"),
                                     QStringLiteral("前一个（快捷键为:Ctrl+PageUp）"), "prior");
    m_items.nextButton = MakeAction(this, QStringLiteral("Btnnext"), QStringLiteral("后一个"),
                                    QStringLiteral("后一个（快捷键为:Ctrl+PageDown）"), "next");
    m_items.firstButton = MakeAction(this, QStringLiteral("Btnfirst"), QStringLiteral("第一个"),
                                     QStringLiteral("第一个"), "first");
    m_items.lastButton = MakeAction(this, QStringLiteral("Btnlast"), QStringLiteral("最后一个"),
                                    QStringLiteral("最后一个"), "last");
    // No class yet: only the class can be chosen.
    for (QAction *a : {m_items.selectStudent, m_items.prior, m_items.next, m_items.first,
                       m_items.last, m_items.studentButton, m_items.priorButton, m_items.nextButton,
                       m_items.firstButton, m_items.lastButton})
        a->setEnabled(false);
}

const TStudentInfo &NavigationCommands::Current() const
{
    return m_selection.current();
}

void NavigationCommands::CommitSelection(const TStudentInfo &next)
{
    // The flag is true only while set() runs and is restored on exit, even if an exception is
    // thrown. So FollowSelection, when changed is emitted inside set(), ignores the changes this
    // class makes itself.
    const QScopedValueRollback committing(m_committingSelection, true);
    m_selection.set(next);
}

void NavigationCommands::FollowSelection(const TStudentInfo &previous)
{
    if (m_committingSelection)
        return;
    const TStudentInfo &now = Current();
    // Same class id, student id and name means the same student. A renamed student therefore
    // counts as a change and is read again.
    const bool sameStudent = now.ClassId == previous.ClassId &&
                             now.StudentId == previous.StudentId &&
                             now.StudentName == previous.StudentName;
    // For example, when only Teacher differs and the student is the same, only the caption is
    // redrawn and the editor keeps its unsaved text.
    const bool classRenamed = now.ClassName != previous.ClassName ||
                              now.ClassYear != previous.ClassYear || now.Term != previous.Term ||
                              now.Teacher != previous.Teacher;
    if (sameStudent && classRenamed) {
        // The current class was renamed: its comment stays as it is, the caption follows.
        if (IsStudentSelected(now))
            m_host.showSelectionCaption(now);
        return;
    }
    // A student added, renumbered or removed, or the current one's stored comment rewritten.
    if (IsStudentSelected(Current()))
        m_host.showCurrentStudent();
    else
        m_host.enterNoStudentState();
    m_host.markCommentUnmodified();
    m_host.updateAllCommands();
    m_host.updateEditToolbar(IsStudentSelected(Current()));
}

// Offers to save the comment, then lets the picker choose; nothing when nothing was chosen.
// extra goes to the picker ahead of the selection. The selection changes only once the choice
// has loaded.
template <typename Picker, typename... Extra>
std::optional<TStudentInfo> NavigationCommands::SaveThenPick(const Extra &...extra)
{
    if (!m_host.askToSaveComment())
        return std::nullopt;
    // The extra arguments go ahead of the current selection in the picker's constructor; Chosen()
    // is empty when nothing was picked.
    Picker picker(m_data, m_context.theme, extra..., Current(), m_window);
    DialogService::exec(&picker);
    return picker.Chosen();
}

void NavigationCommands::m_select_classClick()
{
    if (const auto chosen = SaveThenPick<TForm_xz_xzdqbj>())
        EnterClass(*chosen);
}

void NavigationCommands::ReopenLastSelection()
{
    TStudentInfo last;
    Query query(&m_data.Conn);
    // Find fills last from the saved options and the store; false leaves the window with no class.
    if (!TLastSelection::Find(m_context.options, query, last))
        return;
    EnterClass(last);
}

// The class of the selection becomes the working class: its current student, or else its
// first one in the configured order, is shown.
bool NavigationCommands::EnterClass(TStudentInfo next)
{
    // next is a copy, so filling in the first student does not touch the caller's value.
    if (!IsStudentSelected(next)) {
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
            // An empty class gets StudentId -1, so the branch below commits the class without a
            // student.
            next.StudentId = -1;
        }
    }

    if (IsStudentSelected(next)) {
        // A failed read returns false before anything is committed, so the earlier class and
        // student remain current.
        if (!MoveToStudent(next))
            return false;
    } else {
        // With no student, the selection changes at once and the editor is put into its no-student
        // state.
        CommitSelection(next);
        m_host.enterNoStudentState();
    }
    m_host.markCommentUnmodified();
    // The editor becomes writable or read-only with the commands.
    m_host.updateAllCommands();
    // The edit toolbar is turned on only when a student became current; this method never turns it
    // off.
    if (IsStudentSelected(Current()))
        m_host.updateEditToolbar(true);
    return true;
}

void NavigationCommands::m_select_studentClick()
{
    auto chosen = SaveThenPick<TForm_xz_student>(m_context.options);
    if (!chosen)
        return;

    // The name is read again by id within the class. When the row is gone, the picker's name is
    // kept.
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

bool NavigationCommands::MoveToStudent(const TStudentInfo &next)
{
    const ConversionLibraryHold hold;
    std::function<void()> show;
    try {
        // readStudent loads the comment and returns a function that displays it. Loading happens
        // before the selection changes, displaying after it, so a failed load changes nothing.
        show = m_host.readStudent(next);
    } catch (const std::exception &e) {
        // Nothing moved: the selection and the editor still belong together, so a save
        // still writes the text shown to the student it was read from.
        MessageBox::show(QStringLiteral("读取学生评语失败，仍停留在当前学生。\n\r错误信息：\n\r") +
                             ErrorText(e),
                         QStringLiteral("错误"), MessageBox::Icon::Error);
        return false;
    }
    // The selection is committed before the display runs, so what is shown already belongs to the
    // new current student.
    CommitSelection(next);
    show();
    return true;
}

bool NavigationCommands::ShowChosenStudent(const TStudentInfo &next)
{
    if (!MoveToStudent(next))
        return false;
    // Like EnterClass, a successful move refreshes the commands and the toolbar and marks the text
    // as saved.
    m_host.updateAllCommands();
    m_host.updateEditToolbar(IsStudentSelected(Current()));
    m_host.markCommentUnmodified();
    return true;
}

void NavigationCommands::m_select_firstClick()
{
    StepStudent(StepKind::First);
}

void NavigationCommands::m_select_priorClick()
{
    StepStudent(StepKind::Prior);
}

void NavigationCommands::m_select_nextClick()
{
    StepStudent(StepKind::Next);
}

void NavigationCommands::m_select_lastClick()
{
    StepStudent(StepKind::Last);
}

void NavigationCommands::StepStudent(StepKind kind)
{
    if (!m_host.askToSaveComment())
        return;

    // First and Prior read the rows before the current one, Next and Last the rows after it. Prior
    // and Last take the final row, First and Next the first. For example, with ids 1, 2, 5 and 5
    // current, Prior opens {1, 2} and takes 2, while First takes 1.
    const bool backwards = kind == StepKind::First || kind == StepKind::Prior;
    const bool takeLast = kind == StepKind::Prior || kind == StepKind::Last;
    Query query(&m_data.Conn);
    OpenNeighbours(query, Current(), backwards, SortByName(m_context.options));
    // No row on that side means the current student is already at that end, so the teacher is told
    // and nothing moves.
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
    // Starting from a copy of Current() keeps the class fields, and only the student id and name
    // change.
    TStudentInfo next = Current();
    next.StudentId = query.fieldByName(QStringLiteral("id")).asInteger();
    next.StudentName = query.fieldByName(QStringLiteral("name")).asString();
    ShowChosenStudent(next);
}

CommandState NavigationCommands::commandState() const
{
    CommandState state;
    state.classSelected = IsClassSelected(Current());
    state.studentSelected = IsStudentSelected(Current());
    if (!state.classSelected)
        return state;

    // The class is counted afresh on each call, so students added by other dialogs are included.
    Query query(&m_data.Conn);
    query.setSql(QStringLiteral("select * from student where classid=?"));
    query.bind(Current().ClassId);
    query.open();
    state.studentCount = query.recordCount();
    // With 0 or 1 students, the neighbour queries are skipped and both ends are reported.
    if (state.studentCount < 2) {
        // One student, or none, is both the first and the last.
        state.atFirst = state.atLast = true;
        return state;
    }
    const bool byName = SortByName(m_context.options);
    // Only whether a row exists matters here, so the order requested does not change the result.
    auto anyRow = [&](bool before) {
        OpenNeighbours(query, Current(), before, byName, true);
        return query.recordCount() > 0;
    };
    state.atFirst = !anyRow(true);
    state.atLast = !anyRow(false);
    return state;
}

void NavigationCommands::updateCommands(const CommandState &state)
{
    // More than one student is needed both to step and to open the student picker.
    const bool severalStudents = state.classSelected && state.studentCount > 1;
    // A student outside the list's order, found at both ends, can still step back.
    const bool back = severalStudents && (!state.atFirst || state.atLast);
    const bool forward = severalStudents && !state.atLast;
    SetEnabled({m_items.studentButton, m_items.selectStudent}, severalStudents);
    SetEnabled({m_items.priorButton, m_items.firstButton, m_items.prior, m_items.first}, back);
    SetEnabled({m_items.nextButton, m_items.lastButton, m_items.next, m_items.last}, forward);
}

} // namespace tav
