#pragma once
// Export to ePSXe: the checked-out game block, exactly as the database holds it, in a ".cht" file.

#include "database/document.h"
#include "files/file_system.h"

#include <filesystem>
#include <string_view>

namespace kiv {

// The name the export writes: ".cht" appended unless the name ends with it, in any letter case.
std::filesystem::path cheatFileName(const std::filesystem::path& chosen);

// Writes `gamecontent` to cheatFileName(chosen) by a safe replace; nothing else goes into the file. The
// file of the open database is never replaced by one of its games: that is refused as "Cannot replace".
SaveOutcome exportCheatFile(FileSystem& fs, const std::filesystem::path& chosen, std::string_view gamecontent,
                            const std::filesystem::path& openDatabase);

} // namespace kiv
