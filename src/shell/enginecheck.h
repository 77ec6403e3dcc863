#pragma once

#include <QString>
#include <functional>

namespace tav {

// 21000 stands for version 2.1 of the engine.
constexpr qint64 RequiredEngineVersion = 21000;

// The installed engine version times 10000 (text "3.4.1" gives 34000); 0 on any failure.
qint64 InstalledAdoVersion();
// Version text as the engine reports it; replaceable for tests.
void SetEngineVersionProbe(std::function<QString()> probe);
qint64 EngineVersionNumber(const QString &versionText);

bool CheckDatabaseEngine(qint64 required);

} // namespace tav
