#pragma once

#include <QString>
#include <QStringList>

namespace tav {

class Connection;

// The indexes that keep a store of many years as quick as a new one: one comment by student,
// stepping by name, the earlier comments by number and by name, and removing a class. A file
// of an earlier version gets the ones it lacks; nothing else in it changes.
class StoreIndexes
{
public:
    // Names of the indexes, in the order they are made.
    static QStringList Names();
    // Creates the missing ones; returns the names of those it created.
    static QStringList Ensure(Connection &connection);
    // Those the file lacks.
    static QStringList Missing(Connection &connection);
};

} // namespace tav
