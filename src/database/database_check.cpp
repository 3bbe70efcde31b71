/*
 * Fills both parts of the result from the same unchanged text, the cheat check first, then the
 * lint.
 */
#include "database/database_check.h"

namespace kiv {

DatabaseCheck checkDatabase(std::string_view text, const LintOptions& options, const Progress& progress) {
    DatabaseCheck check;
    if (progress) {
        progress("Checking cheats");
    }
    check.cheats = checkAllCheats(text);
    check.lint = lintDatabase(text, options, progress);
    return check;
}

} // namespace kiv
