#pragma once
// Opening the fixed web addresses of the build in the user's browser.

#include <QString>

#include <functional>

namespace kiv {

// Hands a web address to the desktop; a failure shows nothing.
using LinkOpener = std::function<void(const QString& address)>;

void openWebAddress(const QString& address);

} // namespace kiv
