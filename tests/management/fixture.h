#pragma once

#include "datamodule.h"
#include "storefixture.h"

namespace tav::test {

// The test's own py.dat, reached through the program-wide data module as the dialogs do.
struct Store : StoreFixture
{
    Store() { open(); }
};

} // namespace tav::test
