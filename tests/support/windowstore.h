#pragma once

#include "appdir.h"
#include "datamodule.h"
#include "dialogservice.h"
#include "schema.h"
#include "settings.h"
#include "storefixture.h"

#include <QDialog>
#include <QList>
#include <functional>

namespace tav::test {

// The test's own py.dat and primary library, reached through the program-wide data module as
// the main window does; settings back at their defaults.
struct Store : StoreFixture
{
    explicit Store(const LibraryContent &library = LibraryContent())
    {
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
        CreateLibraryDatabase(home.file(Tdm::LibraryFileName(1)), key(), library);
        open();
    }
    ~Store() { close(); }
};

// What each dialog a window opens should do: the next step in line runs; a dialog the test did
// not expect stops it.
class ScriptedDialogs
{
public:
    ScriptedDialogs()
    {
        DialogService::setExecHandler([this](QDialog *d) {
            if (m_steps.isEmpty())
                qFatal("a dialog opened that the test did not expect: %s",
                       qPrintable(d->objectName()));
            return m_steps.takeFirst()(d);
        });
    }
    ~ScriptedDialogs() { DialogService::reset(); }
    void add(std::function<int(QDialog *)> step) { m_steps.append(std::move(step)); }
    bool done() const { return m_steps.isEmpty(); }

private:
    QList<std::function<int(QDialog *)>> m_steps;
};

} // namespace tav::test
