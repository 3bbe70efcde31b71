#pragma once

#include <functional>
#include <string>

namespace kiv {

// Hands a dialog the whole database text as it stands, with the edited game checked in first, so that
// what the dialog looks at is what the user sees.
using DatabaseTextSource = std::function<const std::string&()>;

} // namespace kiv
