#pragma once

#include "appcontext.h"

namespace tav::test {

// The context main makes at start-up, made afresh for one test: a test starts the program anew
// instead of resetting what an earlier one left. The caption is fixed so that window titles do
// not follow the version.
inline AppContext FreshContext()
{
    AppContext context;
    context.general.ProductCaption = QStringLiteral("Tavorin 7.0");
    return context;
}

} // namespace tav::test
