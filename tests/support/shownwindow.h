#pragma once

#include "appcontext.h"
#include "mainform.h"
#include "selection.h"

#include <QTest>
#include <memory>

namespace tav::test {

// The main window shown at a known size on the test's store.
inline std::unique_ptr<Tmainform> ShowMainWindow(AppContext &context)
{
    auto window = std::make_unique<Tmainform>(context);
    // Maximised, the window would take whatever the screen has.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1000, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("window not exposed");
    return window;
}

// Makes a student of the class current as the navigation does, commands enabled.
inline void SelectStudent(Tmainform &window, int classId, const QString &className, int studentId,
                          const QString &studentName)
{
    TStudentInfo info;
    info.ClassId = classId;
    info.ClassName = className;
    info.ClassYear = 2024;
    info.Term = 1;
    info.Teacher = QStringLiteral("王老师");
    info.StudentId = studentId;
    info.StudentName = studentName;
    window.SetSelection(info);
    window.UpdateNavigationCommands();
}

} // namespace tav::test
