/*
 * Writes a cheat file's text to the chosen path, completed with ".cht" when it lacks that ending,
 * and returns the outcome of the write.
 */
#include "interchange/epsxe_export.h"

#include "base/text_case.h"

namespace kiv {

std::filesystem::path cheatFileName(const std::filesystem::path& chosen) {
    std::filesystem::path target = chosen;
    // Another ending is kept, not exchanged: "game.txt" becomes "game.txt.cht".
    if (!endsWithNoCase(chosen.string(), ".cht")) {
        target += ".cht";
    }
    return target;
}

SaveOutcome exportCheatFile(FileSystem& fs, const std::filesystem::path& chosen, std::string_view gamecontent) {
    const std::filesystem::path target = cheatFileName(chosen);
    return outcomeOfWrite(target, fs.replaceFile(target, gamecontent), fs);
}

} // namespace kiv
