/*
 * Lays finished cheats out as the text of one DuckStation file and publishes that function in a
 * constant record, together with the limits the export mapping reads. The layout escapes and
 * checks nothing, so the texts have to arrive already in the target's form.
 */
#include "interchange/formats/cheat_writers.h"

namespace kiv {

namespace {

constexpr Engine kEngines[] = {Engine::DuckStation};

std::string duckStationFile(std::string_view gameName, const std::vector<ExportCheat>& cheats) {
    std::string file = "; " + std::string(gameName) + "\n\n";
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        const ExportCheat& cheat = cheats[i];
        if (i > 0) {
            file += "\n";
        }
        for (const std::string& remark : cheat.remarks) {
            file += remark + "\n";
        }
        file += "[" + cheat.name + "]\n";
        if (!cheat.comment.empty()) {
            file += "Description = " + cheat.comment + "\n";
        }
        file += "Type = Gameshark\nActivation = EndFrame\n";
        // The text comes before the number: text "Full" with digits "0063" gives "Option =
        // Full:0x0063".
        for (const ExportCheat::Option& option : cheat.options) {
            file += "Option = " + option.text + ":0x" + option.digits + "\n";
        }
        if (cheat.range) {
            file += "OptionRange = 0x" + cheat.range->first + ":0x" + cheat.range->second + "\n";
        }
        for (const std::string& line : cheat.codeLines) {
            file += line + "\n";
        }
    }
    return file;
}

} // namespace

// With fitName null the mapping leaves names as they are, and npos as longestName means numbering
// a repeated name never cuts it.
const CheatFileWriter kDuckStationWriter = {
    .target = {"duckstation", kEngines},
    .naming = FileNaming::ById,
    .keepsGameName = true,
    .keepsTexts = true,
    .serialsShadow = true,
    .longestName = std::string::npos,
    .fitName = nullptr,
    .file = duckStationFile,
};

} // namespace kiv
