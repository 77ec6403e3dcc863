#pragma once

#include <QString>

namespace tav {

// Opens one of the product's web pages; when no browser can be started, the teacher is told
// so and shown the address to open by hand.
void OpenWebLink(const QString &address);

} // namespace tav
