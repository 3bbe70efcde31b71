#include "interchange/formats/export_plan.h"

#include "base/path_text.h"
#include "base/shorter_prefixes.h"
#include "base/text_case.h"
#include "files/folder_listing.h"

#include <unordered_map>
#include <unordered_set>

namespace kiv {

namespace {

std::string stemOf(std::string_view name) {
    return utf8FromPath(pathFromUtf8(name).stem());
}

// The stems of the folder's DuckStation files, in capitals.
std::vector<std::string> chtStemsIn(const std::filesystem::path& folder) {
    std::string ignored;
    std::vector<std::string> stems;
    for (const std::filesystem::path& file :
         filesInFolder(folder, ignored).value_or(std::vector<std::filesystem::path>{})) {
        if (equalsNoCase(utf8FromPath(file.extension()), ".cht")) {
            stems.push_back(toUpper(utf8FromPath(file.stem())));
        }
    }
    return stems;
}

// For each file of the export, the stem of another cheat file (of the folder, or of the export) that its
// stem begins with and is longer than; nothing when there is none, or the emulator does not load such.
std::vector<std::optional<std::string>> servedSerials(const std::vector<PlannedFile>& files, bool serialsShadow,
                                                      const std::filesystem::path& folder) {
    std::vector<std::optional<std::string>> serials(files.size());
    if (!serialsShadow) {
        return serials;
    }
    std::vector<std::string> stems = chtStemsIn(folder);
    std::vector<std::size_t> stemOfFile(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].name) {
            stemOfFile[i] = stems.size();
            stems.push_back(toUpper(stemOf(*files[i].name)));
        }
    }
    const std::vector<std::optional<std::size_t>> prefixes = firstShorterPrefixes(stems);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].name && prefixes[stemOfFile[i]]) {
            serials[i] = stems[*prefixes[stemOfFile[i]]];
        }
    }
    return serials;
}

} // namespace

void planFileNames(std::vector<PlannedFile>& files, CheatFormat format, const std::filesystem::path& folder) {
    const CheatFormatRow& row = cheatFormatRow(format);
    const CheatFileWriter& writer = *row.writer;
    const std::vector<std::optional<std::string>> serials = servedSerials(files, writer.serialsShadow, folder);
    std::unordered_set<std::string> used; // file names in capitals, as a folder on Windows compares them
    // The number each name that is taken tries next: the ones below it are all taken, and stay so.
    std::unordered_map<std::string, std::size_t> nextNumber;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PlannedFile& file = files[i];
        if (!file.name) {
            continue;
        }
        std::string& name = *file.name;
        const auto note = [&](LossKind kind, std::string detail) {
            file.notes.push_back({kNoGame, {}, kind, std::move(detail)});
        };
        if (serials[i]) {
            note(LossKind::FileSkipped,
                 name + " is not written: DuckStation would load it for " + *serials[i] + " too");
            file.name.reset();
            continue;
        }
        if (used.contains(toUpper(name)) && writer.naming == FileNaming::ById) {
            note(LossKind::FileSkipped, name + " is written for an earlier game of this export already");
            file.name.reset();
            continue;
        }
        const std::string original = stemOf(name);
        if (used.contains(toUpper(name))) {
            std::size_t& number = nextNumber.try_emplace(toUpper(original), 2).first->second;
            do {
                name = original + " (" + std::to_string(number++) + ").cht";
            } while (used.contains(toUpper(name)));
        }
        if (original + ".cht" != name) {
            note(LossKind::Renamed, "written as " + name + ": an earlier game of this export has the file name");
        }
        used.insert(toUpper(name));
    }
}

} // namespace kiv
