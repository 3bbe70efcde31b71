/*
 * Writes cheats as bracketed names followed by their code lines, and adapts names beforehand to
 * what PCSX can read. fitName must come before pcsxFile, which does no checking of its own.
 */
#include "interchange/formats/cheat_writers.h"

#include "interchange/formats/foreign_text.h"

namespace kiv {

namespace {

constexpr Engine kEngines[] = {Engine::ReArmed, Engine::Redux};

// "[" + name + "]" and a line end fill PCSX's line buffer.
constexpr std::size_t kLongestName = 250;

bool fitName(std::string& name, std::vector<std::pair<LossKind, std::string>>& notes) {
    // The guard comes before the cut because it lengthens the name: a 250-byte name with a leading
    // "*" grows to 251 bytes and must then be shortened.
    if (name.starts_with('*')) {
        name = " " + name;
        notes.emplace_back(LossKind::Renamed, "written as \"" + name + "\": a leading \"*\" would mark it enabled");
    }
    if (name.size() > kLongestName) {
        name = cutUtf8(std::move(name), kLongestName);
        notes.emplace_back(LossKind::Renamed,
                           "cut to " + std::to_string(name.size()) + " bytes: PCSX reads no longer line");
    }
    // Both changes are reported through the notes; no character is replaced in place, so the
    // result is false.
    return false;
}

std::string pcsxFile(std::string_view, const std::vector<ExportCheat>& cheats) {
    std::string file;
    for (const ExportCheat& cheat : cheats) {
        file += "[" + cheat.name + "]\n";
        for (const std::string& line : cheat.codeLines) {
            file += line + "\n";
        }
        file += "\n";
    }
    return file;
}

} // namespace

const CheatFileWriter kPcsxWriter = {
    .target = {"pcsx", kEngines},
    .naming = FileNaming::ById,
    .keepsGameName = false,
    .keepsTexts = false,
    .serialsShadow = false,
    .longestName = kLongestName,
    .fitName = fitName,
    .file = pcsxFile,
};

} // namespace kiv
