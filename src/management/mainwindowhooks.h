#pragma once

#include <functional>

namespace tav {

// What the student dialogs ask of the main window after they changed the current student.
// The main window fills in the members it has; an empty member is skipped.
struct TMainWindowHooks
{
    // Comment, earlier comments, caption and tip line of the current selection.
    std::function<void()> ShowCurrentStudent;
    std::function<void()> UpdateNavigationCommands;
    std::function<void(bool enable)> UpdateEditToolbar;
    // The comment editor's modified flag := false.
    std::function<void()> ClearModified;
    // Empty the comment editor.
    std::function<void()> ClearEditor;
    // The class has no student left: red tip, student commands off, editor read-only.
    std::function<void()> EnterNoStudentState;
};

} // namespace tav
