/*
 * Builds the text of a libretro cheat file and bundles it with its name repair and its traits in
 * one CheatFileWriter. fitName has to run on a name before libretroFile sees it, because
 * libretroFile puts names between quotation marks as they are.
 */
#include "interchange/formats/cheat_writers.h"

namespace kiv {

namespace {

// Beetle PSX and PCSX-ReARMed, RetroArch's PlayStation cores.
constexpr Engine kEngines[] = {Engine::Beetle, Engine::ReArmed};

// A quotation mark would end the name's quoted value.
bool fitName(std::string& name, std::vector<std::pair<LossKind, std::string>>&) {
    bool replaced = false;
    for (char& c : name) {
        if (c == '"') {
            c = '\'';
            replaced = true;
        }
    }
    // The return value alone reports the change; no note is added, which is why the second
    // parameter has no name.
    return replaced;
}

std::string libretroFile(std::string_view, const std::vector<ExportCheat>& cheats) {
    // Entries are numbered from 0, so three cheats give "cheats = 3" and the keys cheat0 to
    // cheat2.
    std::string file = "cheats = " + std::to_string(cheats.size()) + "\n\n";
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        const std::string key = "cheat" + std::to_string(i);
        std::string codes;
        for (const std::string& line : cheats[i].codeLines) {
            // Lines "80012345 0001" and "80012347 0002" become "80012345 0001+80012347 0002"; a
            // cheat without lines gets an empty value.
            codes += (codes.empty() ? "" : "+") + line;
        }
        file += key + "_desc = \"" + cheats[i].name + "\"\n";
        file += key + "_code = \"" + codes + "\"\n";
        file += key + "_enable = false\n\n";
    }
    return file;
}

} // namespace

const CheatFileWriter kLibretroWriter = {
    .target = {"libretro", kEngines, true},
    .naming = FileNaming::ByGameName,
    .keepsGameName = true,
    .keepsTexts = false,
    .serialsShadow = false,
    .longestName = std::string::npos,
    .fitName = fitName,
    .file = libretroFile,
};

} // namespace kiv
