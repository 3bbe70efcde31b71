/*
 * Settles the final path first, then refuses it if it is the open database, and otherwise replaces
 * the file with the given bytes.
 */
#include "interchange/formats/epsxe_export.h"

#include "base/path_text.h"
#include "base/text_case.h"

namespace kiv {

std::filesystem::path cheatFileName(const std::filesystem::path& chosen) {
    std::filesystem::path target = chosen;
    if (!endsWithNoCase(utf8FromPath(chosen), ".cht")) {
        target += ".cht";
    }
    return target;
}

SaveOutcome exportCheatFile(FileSystem& fs, const std::filesystem::path& chosen, std::string_view gamecontent,
                            const std::filesystem::path& openDatabase) {
    const std::filesystem::path target = cheatFileName(chosen);
    std::error_code error;
    // The comparison is of files, not spellings, so another path to the database is refused too. A
    // target that does not exist yet yields false instead of an exception.
    if (!openDatabase.empty() && std::filesystem::equivalent(target, openDatabase, error)) {
        SaveOutcome refused;
        refused.status = SaveOutcome::Status::CannotReplace;
        refused.name = target;
        refused.reason = "It is the open database";
        return refused;
    }
    return outcomeOfWrite(target, fs.replaceFile(target, gamecontent), fs);
}

} // namespace kiv
