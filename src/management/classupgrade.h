#pragma once

#include "records.h"

#include <functional>

namespace tav {

class Connection;
class Query;

// Copies a class into a new class with the target's name, year, term and teacher: all its
// students, and their comments when asked, under the new class id. One transaction on the
// connection, scratch tables included: on failure it is rolled back, the DbError goes on, and
// class, student and remark are as they were. progress receives 15, 19, then each step up to
// 100. Returns the new class id.
qint32 UpgradeClass(Connection &connection, Query &query, qint32 sourceClassId,
                    const TClassInfo &target, bool copyRemarks,
                    const std::function<void(int)> &progress);

// The scratch tables of an upgrade, as an earlier version left them in the file with copies of
// a class's names and comments: whether there are any, and removing them.
bool HasUpgradeScratchTables(Query &query);
void DropUpgradeScratchTables(Query &query);

} // namespace tav
