#pragma once

#include "commanditems.h"
#include "records.h"

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QWidget;

namespace tav {

struct AppContext;
class Selection;
class Tdm;

// The current class and student: choosing them, stepping through the class in the configured
// order, and the commands that do so, enabled as the selection allows. The selection is moved
// here; what the rest of the window shows for it comes through the host.
class NavigationCommands : public QObject
{
public:
    // What the part asks of the window around it.
    struct Host
    {
        // The save prompt; false when the teacher cancelled or the save failed.
        std::function<bool()> askToSaveComment;
        // Reads everything the window shows for a student and returns the step that shows it;
        // throws when a read fails, and nothing has changed then.
        std::function<std::function<void()>(const TStudentInfo &)> readStudent;
        // The stored comment of the current student, read again.
        std::function<void()> showCurrentStudent;
        // The class has no current student.
        std::function<void()> enterNoStudentState;
        std::function<void(const TStudentInfo &)> showSelectionCaption;
        // The editor's text counts as saved.
        std::function<void()> markCommentUnmodified;
        // The edit toolbar on or off, the editor's modified flag left as it is.
        std::function<void(bool)> updateEditToolbar;
        // Every part's commands brought in line with the selection.
        std::function<void()> updateAllCommands;
    };

    struct Items
    {
        QAction *selectClass = nullptr;   // m_select_class
        QAction *selectStudent = nullptr; // m_select_student
        QAction *prior = nullptr;         // m_select_prior
        QAction *next = nullptr;          // m_select_next
        QAction *first = nullptr;         // m_select_first
        QAction *last = nullptr;          // m_select_last
        QAction *classButton = nullptr;   // ToolButton_selectclass
        QAction *studentButton = nullptr; // ToolButton_student
        QAction *priorButton = nullptr;   // Btnprior
        QAction *nextButton = nullptr;    // Btnnext
        QAction *firstButton = nullptr;   // Btnfirst
        QAction *lastButton = nullptr;    // Btnlast
    };

    NavigationCommands(AppContext &context, QWidget *window, Host host);

    const Items &items() const { return m_items; }

    // Where the selection stands: read from the store when a class is current.
    CommandState commandState() const;
    void updateCommands(const CommandState &state);

    // The window's own moves commit what they have already shown; a change of the selection
    // from anywhere else is followed through the host.
    void CommitSelection(const TStudentInfo &next);
    // Makes the class of next current, with its student or else its first one; false when the
    // student could not be read (nothing changed then).
    bool EnterClass(TStudentInfo next);
    // Makes next the current student once everything it shows was read; when a read fails the
    // teacher is told and the previous student stays, with the editor as it was.
    bool MoveToStudent(const TStudentInfo &next);
    // MoveToStudent, then the commands and the edit toolbar follow.
    bool ShowChosenStudent(const TStudentInfo &next);
    // The class and student of the last exit, when the setting asks for them.
    void ReopenLastSelection();

private:
    // The items' handlers.
    void m_select_classClick();
    void m_select_studentClick();
    void m_select_firstClick();
    void m_select_priorClick();
    void m_select_nextClick();
    void m_select_lastClick();

    enum class StepKind
    {
        First,
        Prior,
        Next,
        Last
    };
    void CreateItems();
    void StepStudent(StepKind kind);
    void FollowSelection(const TStudentInfo &previous);
    template <typename Picker, typename... Extra>
    std::optional<TStudentInfo> SaveThenPick(const Extra &...extra);
    const TStudentInfo &Current() const;

    AppContext &m_context;
    Selection &m_selection;
    Tdm &m_data;
    QWidget *m_window;
    Host m_host;
    Items m_items;
    bool m_committingSelection = false;
};

} // namespace tav
