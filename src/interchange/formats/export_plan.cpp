#include "interchange/formats/export_plan.h"

#include "base/cp1252.h"
#include "base/game_key.h"
#include "base/path_text.h"
#include "base/text_case.h"
#include "files/file_system.h"
#include "files/folder_listing.h"

#include <algorithm>
#include <set>

namespace kiv {

namespace {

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

std::string stemOf(std::string_view name) {
    return utf8FromPath(pathFromUtf8(name).stem());
}

// Names each libretro file after its game's disc in the DAT; `taken` holds the discs named so far.
void nameAfterDiscs(std::vector<PlannedFile>& planned, const DatTable& dat) {
    std::set<const DatDisc*> taken;
    for (PlannedFile& file : planned) {
        if (!file.exported.file) {
            continue;
        }
        const std::optional<GameKey> key = GameKey::parse(file.exported.key);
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
        auto chosen = std::find_if(discs.begin(), discs.end(), [&](const DatDisc* disc) {
            return !taken.contains(disc) && equalsNoCase(disc->name, name);
        });
        if (chosen == discs.end()) {
            chosen =
                std::find_if(discs.begin(), discs.end(), [&](const DatDisc* disc) { return !taken.contains(disc); });
        }
        const DatDisc* disc = chosen == discs.end() ? discs.front() : *chosen;
        taken.insert(disc);
        file.exported.file->name = safeFileName(disc->name) + ".cht";
    }
}

} // namespace

std::vector<PlannedFile> planExport(const std::vector<std::string_view>& blocks, CheatFormat format,
                                    const std::filesystem::path& folder, const DatTable* dat) {
    std::vector<PlannedFile> planned;
    planned.reserve(blocks.size());
    for (const std::string_view block : blocks) {
        planned.push_back({exportGame(block, format), {}, {}});
    }
    const CheatFormatRow& row = cheatFormatRow(format);
    const CheatFileWriter& writer = *row.writer;
    if (dat && writer.naming == FileNaming::ByGameName) {
        nameAfterDiscs(planned, *dat);
    }
    std::vector<std::string> stems = writer.serialsShadow ? chtStemsIn(folder) : std::vector<std::string>{};
    for (const PlannedFile& file : planned) {
        if (file.exported.file && writer.serialsShadow) {
            stems.push_back(toUpper(stemOf(file.exported.file->name)));
        }
    }
    std::set<std::string> used; // file names in capitals, as a folder on Windows compares them
    for (PlannedFile& file : planned) {
        if (!file.exported.file) {
            continue;
        }
        std::string& name = file.exported.file->name;
        const auto note = [&](LossKind kind, std::string detail) {
            file.notes.push_back({kNoGame, {}, kind, std::move(detail)});
        };
        // A game that gets no file loses nothing of what its file would have lost.
        const auto notWritten = [&](std::string why) {
            note(LossKind::GameNotExported, std::move(why));
            file.exported.file.reset();
            file.exported.events.clear();
        };
        const std::string stem = toUpper(stemOf(name));
        const auto serial = std::find_if(stems.begin(), stems.end(), [&](const std::string& other) {
            return other.size() < stem.size() && stem.starts_with(other);
        });
        if (writer.serialsShadow && serial != stems.end()) {
            notWritten(name + " is not written: " + std::string(row.title) + " would load it for " + *serial + " too");
            continue;
        }
        if (used.contains(toUpper(name)) && writer.naming == FileNaming::ById) {
            notWritten(name + " is written for an earlier game of this export already");
            continue;
        }
        const std::string original = stemOf(name);
        for (std::size_t number = 2; used.contains(toUpper(name)); ++number) {
            name = original + " (" + std::to_string(number) + ").cht";
        }
        if (original + ".cht" != name) {
            note(LossKind::Renamed, "written as " + name + ": an earlier game of this export has the file name");
        }
        used.insert(toUpper(name));
        file.path = folder / pathFromUtf8(name);
    }
    return planned;
}

namespace {

// Whether the planned file is to be written: NotWritten when the plan writes none, Kept (with its note)
// when it exists and must stay, Written when it is to be written.
ExportWrite::Status statusBeforeWrite(FileSystem& fs, PlannedFile& file, bool replace,
                                      const std::filesystem::path& database) {
    if (!file.exported.file) {
        return ExportWrite::Status::NotWritten;
    }
    std::error_code ignored;
    const bool exists = fs.regularFileSize(file.path).has_value();
    if (exists && std::filesystem::equivalent(file.path, database, ignored)) {
        file.notes.push_back({kNoGame, {}, LossKind::FileSkipped, utf8FromPath(file.path) + " is the database"});
        return ExportWrite::Status::Kept;
    }
    if (exists && !replace) {
        file.notes.push_back({kNoGame, {}, LossKind::FileExists, utf8FromPath(file.path) + " exists: kept"});
        return ExportWrite::Status::Kept;
    }
    return ExportWrite::Status::Written;
}

ExportWrite writeOutcome(FileSystem& fs, const PlannedFile& file, const WriteResult& written) {
    ExportWrite result;
    result.outcome = outcomeOfWrite(file.path, written, fs);
    result.status = result.outcome.saved() ? ExportWrite::Status::Written : ExportWrite::Status::Failed;
    return result;
}

} // namespace

std::vector<ExportWrite> checkPlannedFiles(FileSystem& fs, std::span<PlannedFile> files, bool replace,
                                           const std::filesystem::path& database) {
    std::vector<ExportWrite> writes;
    for (PlannedFile& file : files) {
        writes.push_back({statusBeforeWrite(fs, file, replace, database), {}});
    }
    return writes;
}

std::vector<ExportWrite> writePlannedFiles(FileSystem& fs, std::span<PlannedFile> files, bool replace,
                                           const std::filesystem::path& database) {
    std::vector<ExportWrite> writes = checkPlannedFiles(fs, files, replace, database);
    std::vector<FileContent> contents;
    std::vector<std::size_t> written; // the file of each content
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (writes[i].status == ExportWrite::Status::Written) {
            contents.push_back({files[i].path, files[i].exported.file->bytes});
            written.push_back(i);
        }
    }
    const std::vector<WriteResult> results = fs.replaceFiles(contents);
    for (std::size_t j = 0; j < results.size(); ++j) {
        writes[written[j]] = writeOutcome(fs, files[written[j]], results[j]);
        if (writes[written[j]].status == ExportWrite::Status::Failed) {
            writes.resize(written[j] + 1);
            return writes;
        }
    }
    return writes;
}

std::vector<LossEvent> reportedNotes(const PlannedFile& file, ExportWrite::Status status) {
    std::vector<LossEvent> notes = file.notes;
    if (status == ExportWrite::Status::Written || status == ExportWrite::Status::NotWritten) {
        notes.insert(notes.end(), file.exported.events.begin(), file.exported.events.end());
    }
    return notes;
}

} // namespace kiv
