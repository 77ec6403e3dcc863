#pragma once

#include "appcontext.h"
#include "contextfixture.h"
#include "mainform.h"
#include "opener.h"
#include "scriptedmessagebox.h"
#include "selection.h"
#include "windowstore.h"

#include <QStringList>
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

// What a test that drives the main window on its own store starts each case with: the program
// started afresh on a new store, message boxes scripted, and what the program would open for
// the teacher recorded instead of opened. The test class holds one and calls init() and
// cleanup() from its own slots.
struct MainWindowFixture
{
    MainWindowFixture() = default;
    // The opener records through this fixture's address.
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    std::unique_ptr<Store> store;
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;
    QStringList opened; // paths handed to the opener, in turn

    void init()
    {
        context = FreshContext();
        store = std::make_unique<Store>();
        context.data = store->shared();
        boxes = std::make_unique<ScriptedMessageBox>();
        opened.clear();
        Opener::setBackend([this](Opener::Kind, const QString &path) {
            opened.append(path);
            return true;
        });
    }
    // The window goes before the store it reads.
    void cleanup()
    {
        window.reset();
        boxes.reset();
        store.reset();
        Opener::resetBackend();
    }
};

} // namespace tav::test
