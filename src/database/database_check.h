#pragma once
// Check Database: the check of every cheat, as kivdb check runs it, and the lint, in one call that a
// window can show progress of.

#include "database/cheat_check.h"
#include "database/lint.h"
#include "database/progress.h"

#include <string_view>

namespace kiv {

struct DatabaseCheck {
    CheatCheck cheats; // the cheats that fail the editor's validation, by key and listed name
    LintReport lint;   // the findings of the lint, with where their games and cheats stand
};

// `progress` hears "Checking cheats", then the lint's "Checking game N".
DatabaseCheck checkDatabase(std::string_view text, const LintOptions& options = {}, const Progress& progress = {});

} // namespace kiv
