#pragma once

#include "appdir.h"
#include "datamodule.h"
#include "schema.h"
#include "selection.h"
#include "settings.h"
#include "storefixture.h"

namespace tav::test {

// The test's own py.dat and primary library, reached through the program-wide data module as
// the main window does; settings back at their defaults.
struct Store : StoreFixture
{
    explicit Store(const LibraryContent &library = LibraryContent())
    {
        SetPluginDir(QStringLiteral(TAVORIN_BIN_DIR));
        UserOptions = Tuseroptions();
        GeneralVar.ProductCaption = QStringLiteral("Tavorin 7.0");
        GeneralVar.StartupComplete = false;
        StudentInfo = TStudentInfo();
        CreateLibraryDatabase(home.file(Tdm::LibraryFileName(1)), key(), library);
        open();
    }
    ~Store()
    {
        close();
        StudentInfo = TStudentInfo();
    }
};

} // namespace tav::test
