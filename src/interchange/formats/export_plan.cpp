/*
 * Settles which file name each game of an export gets, before any file is written. Names are first
 * swapped for the DAT's disc names where the format allows it, then compared by stem with the
 * folder's files and with each other, and last walked in export order to settle clashes. That
 * order matters: the stem comparison has to see the final disc names, and its results are matched
 * to the games by index. A game without a name is passed over, and a dropped one loses its name
 * and gains a note.
 */
#include "interchange/formats/export_plan.h"

#include "base/cp1252.h"
#include "base/game_key.h"
#include "base/path_text.h"
#include "base/shorter_prefixes.h"
#include "base/text_case.h"
#include "files/folder_listing.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace kiv {

namespace {

std::string stemOf(std::string_view name) {
    return utf8FromPath(pathFromUtf8(name).stem());
}

// The stems of the folder's DuckStation files, in capitals.
std::vector<std::string> chtStemsIn(const std::filesystem::path& folder) {
    // The listing's error text is dropped: a folder that cannot be listed counts as empty, and the
    // export's stems are then compared only with each other.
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
    // Set only for files that have a name; the others keep 0, which would point at an unrelated
    // stem, so the last loop checks the name before using it.
    std::vector<std::size_t> stemOfFile(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].name) {
            stemOfFile[i] = stems.size();
            stems.push_back(toUpper(stemOf(*files[i].name)));
        }
    }
    // One search over the folder's stems and the export's together, so a later game can shadow an
    // earlier one too. With "ABC-1" in the folder, a planned "ABC-12" gets "ABC-1" as its serial.
    const std::vector<std::optional<std::size_t>> prefixes = firstShorterPrefixes(stems);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].name && prefixes[stemOfFile[i]]) {
            serials[i] = stems[*prefixes[stemOfFile[i]]];
        }
    }
    return serials;
}

// Names each file after its game's disc in the DAT; `taken` holds the discs named so far.
void nameAfterDiscs(std::vector<PlannedFile>& planned, const DatTable& dat) {
    std::set<const DatDisc*> taken;
    for (PlannedFile& file : planned) {
        if (!file.name) {
            continue;
        }
        const std::optional<GameKey> key = GameKey::parse(file.key);
        const std::vector<const DatDisc*> discs = key ? dat.discsOfSerial(key->id) : std::vector<const DatDisc*>{};
        if (discs.empty()) {
            file.notes.push_back({kNoGame,
                                  {},
                                  LossKind::IdUnknown,
                                  "the DAT lists no disc of " + toUtf8(key ? key->id : std::string_view()) +
                                      ": the file is named after the game"});
            continue;
        }
        const std::string name = toUtf8(key->name);
        // The disc named as the game is goes first, so of two discs sharing a serial, a game named
        // after the second takes the second, and the next game of that ID is left the first.
        auto chosen = std::find_if(discs.begin(), discs.end(), [&](const DatDisc* disc) {
            return !taken.contains(disc) && equalsNoCase(disc->name, name);
        });
        if (chosen == discs.end()) {
            chosen =
                std::find_if(discs.begin(), discs.end(), [&](const DatDisc* disc) { return !taken.contains(disc); });
        }
        // With more games than discs the first disc is used again; the equal file names this gives
        // are numbered later by planFileNames.
        const DatDisc* disc = chosen == discs.end() ? discs.front() : *chosen;
        taken.insert(disc);
        file.name = safeFileName(disc->name) + ".cht";
    }
}

} // namespace

void planFileNames(std::vector<PlannedFile>& files, CheatFormat format, const std::filesystem::path& folder,
                   const DatTable* dat) {
    const CheatFormatRow& row = cheatFormatRow(format);
    const CheatFileWriter& writer = *row.writer;
    if (dat && writer.naming == FileNaming::ByGameName) {
        nameAfterDiscs(files, *dat);
    }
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
            // The note reads `name`, which refers into file.name, so it has to be made before the
            // reset.
            note(LossKind::GameNotExported,
                 name + " is not written: " + std::string(row.title) + " would load it for " + *serials[i] + " too");
            file.name.reset();
            continue;
        }
        // A file named after an ID cannot take a number without ceasing to be named after that ID,
        // so the earlier game keeps the name and this one gets no file.
        if (used.contains(toUpper(name)) && writer.naming == FileNaming::ById) {
            note(LossKind::GameNotExported, name + " is written for an earlier game of this export already");
            file.name.reset();
            continue;
        }
        // A copy, since the loop below overwrites `name` and builds each attempt from the
        // unnumbered stem.
        const std::string original = stemOf(name);
        if (used.contains(toUpper(name))) {
            // Three games named "Foo" become "Foo.cht", "Foo (2).cht" and "Foo (3).cht":
            // try_emplace starts the count at 2 on the first clash and afterwards finds the number
            // left by the last one.
            std::size_t& number = nextNumber.try_emplace(toUpper(original), 2).first->second;
            do {
                name = original + " (" + std::to_string(number++) + ").cht";
            } while (used.contains(toUpper(name)));
        }
        // For a name ending in ".cht" this differs only when a number was added above.
        if (original + ".cht" != name) {
            note(LossKind::Renamed, "written as " + name + ": an earlier game of this export has the file name");
        }
        // The numbered name is taken as well: a later game itself named "Foo (2)" then becomes
        // "Foo (2) (2).cht". Only names of this export are entered, not those already in the
        // folder.
        used.insert(toUpper(name));
    }
}

} // namespace kiv
