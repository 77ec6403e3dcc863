#pragma once

#include "datamodule.h"
#include "storefixture.h"

#include <QObject>

namespace tav::test {

// The test's own py.dat, reached through the program-wide data module as the dialogs do.
struct DialogStore : StoreFixture
{
    DialogStore() { open(); }
};

// A control of a window, found by its name.
template <typename T> T *named(QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        qFatal("no control named %s", name);
    }
    return found;
}

} // namespace tav::test
