// The commands for other emulators' cheat files: import-cheats, export-cheats.

#include "base/folder_listing.h"
#include "base/parallel_work.h"
#include "base/text.h"
#include "base/text_case.h"
#include "cheats/cheat_validation.h"
#include "cli/commands.h"
#include "database/layout.h"
#include "interchange/cheat_export.h"
#include "interchange/cheat_import.h"
#include "interchange/import_dialog.h"

#include <algorithm>
#include <limits>
#include <set>

namespace kiv::cli {

namespace {

constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

// Files are read on up to this many threads: a few thousand small files take a fifth of the time.
constexpr unsigned kMostReaders = 8;

void printNote(const Streams& io, std::string_view key, const LossEvent& event) {
    io.out << ReportLine{std::string(key), event}.text() << "\n";
}

std::optional<std::optional<CheatFormat>> formatOf(const Streams& io, const ParsedArguments& args) {
    const std::string name = args.value("--format").value_or("auto");
    if (name == "auto") {
        return std::optional<CheatFormat>();
    }
    if (const std::optional<CheatFormat> format = cheatFormatNamed(name)) {
        return format;
    }
    io.err << "kivdb: unknown format " << name << " (see kivdb --help)\n";
    return std::nullopt;
}

// The game name and ID given, as the import dialog takes them: trimmed, the ID in capitals, each checked
// as the editor checks a game's name and ID before it stores anything.
int takeNameAndId(const Streams& io, const ParsedArguments& args, ImportRequest& request) {
    if (const auto name = args.value("--name")) {
        std::optional<std::string> bytes = databaseText(io, "--name", *name);
        if (!bytes) {
            return kFailed;
        }
        const CheatValidation checked = ValidateGameName(*bytes);
        if (!checked.ok()) {
            fail(io, checked.message);
            return kProblems;
        }
        request.name = std::string(trimSpaces(*bytes));
    }
    if (const auto id = args.value("--id")) {
        std::optional<std::string> bytes = databaseText(io, "--id", *id);
        if (!bytes) {
            return kFailed;
        }
        std::string typed(trimSpaces(*bytes));
        std::transform(typed.begin(), typed.end(), typed.begin(), typedIdCharacter);
        if (typed.empty() || typed.find_first_of("\r\n") != npos) {
            fail(io, typed.empty() ? std::string(kNoGameIdMessage) : "The game ID holds a line break.");
            return kProblems;
        }
        request.id = std::move(typed);
    }
    return kDone;
}

// The files of the PATHs: a file as named, a folder's files in name order.
std::optional<std::vector<CheatFileSource>> sourcesOf(const Streams& io, const std::vector<std::string>& paths) {
    std::vector<CheatFileSource> sources;
    for (const std::string& path : paths) {
        if (!isFolder(path)) {
            sources.push_back({path, false});
            continue;
        }
        std::string error;
        const std::optional<std::vector<std::filesystem::path>> files = filesInFolder(path, error);
        if (!files) {
            fail(io, "cannot read " + path + ": " + error);
            return std::nullopt;
        }
        for (const std::filesystem::path& file : *files) {
            sources.push_back({file, true});
        }
    }
    return sources;
}

} // namespace

int importCheatsCommand(const Streams& io, const Words& words) {
    const std::vector<OptionSpec> options = {
        {"--format", "", true},
        {"--name", "", true},
        {"--id", "", true},
        kOutputOption,
    };
    const auto args = parseCommand(io, words, options, 2, kAnyNumber);
    if (!args) {
        return kFailed;
    }
    const std::optional<std::optional<CheatFormat>> format = formatOf(io, *args);
    if (!format) {
        return kFailed;
    }
    const std::vector<std::string> paths(args->positionals.begin() + 1, args->positionals.end());
    if ((args->has("--name") || args->has("--id")) && (paths.size() != 1 || isFolder(paths.front()))) {
        io.err << "kivdb: --name and --id take a single file (see kivdb --help)\n";
        return kFailed;
    }
    ImportRequest request;
    request.format = *format;
    if (const int taken = takeNameAndId(io, *args, request); taken != kDone) {
        return taken;
    }
    Document document;
    FileLock lock;
    if (!openDatabaseForChange(io, document, *args, lock)) {
        return kFailed;
    }
    const std::optional<std::vector<CheatFileSource>> sources = sourcesOf(io, paths);
    if (!sources) {
        return kFailed;
    }
    std::vector<FileImport> imports =
        importCheatFiles(document.fileSystem(), *sources, request, workersFor(kMostReaders));
    std::vector<GameImport> games;
    std::size_t files = 0;
    for (FileImport& imported : imports) {
        if (!imported.error.empty()) {
            return fail(io, imported.error);
        }
        files += imported.format ? 1 : 0;
        games.insert(games.end(), std::make_move_iterator(imported.games.begin()),
                     std::make_move_iterator(imported.games.end()));
    }
    const GamesStoreResult stored = storeImportedGames(document, std::move(games));
    if (const int written = writeBack(io, document, *args); written != kDone) {
        return written;
    }
    std::size_t notes = 0;
    for (const FileImport& imported : imports) {
        for (const ReportLine& note : imported.notes) {
            printNote(io, note.key, note.event);
            ++notes;
        }
    }
    io.out << stored.cheats << " cheats imported into " << stored.games.size() << " games from " << files << " files, "
           << notes << " notes\n";
    return notes > 0 ? kProblems : kDone;
}

namespace {

struct PlannedFile {
    GameExport exported;
    std::filesystem::path path;
    std::vector<LossEvent> notes; // about the file, after the export's own
};

// The games to export: the blocks of the keys given, or every game block of the text in order.
std::optional<std::vector<std::string_view>> blocksOf(const Streams& io, const Document& document,
                                                      const ParsedArguments& args) {
    const std::string_view text = document.dbcontent();
    std::vector<std::string_view> blocks;
    if (args.has("--all")) {
        forEachHeaderLine(text, [&](std::size_t position, std::string_view) {
            blocks.push_back(text.substr(position, blockEnd(text, position) - position));
        });
        return blocks;
    }
    for (auto key = args.positionals.begin() + 1; key != args.positionals.end(); ++key) {
        const std::optional<std::string> bytes = databaseText(io, "KEY", *key);
        if (!bytes) {
            return std::nullopt;
        }
        const std::size_t start = findGameBlock(text, *bytes);
        if (start == npos) {
            fail(io, "no game " + *key + " in the database");
            return std::nullopt;
        }
        blocks.push_back(text.substr(start, blockEnd(text, start) - start));
    }
    return blocks;
}

// The stems of the folder's DuckStation files, in capitals.
std::vector<std::string> chtStemsIn(const std::filesystem::path& folder) {
    std::string ignored;
    std::vector<std::string> stems;
    for (const std::filesystem::path& file :
         filesInFolder(folder, ignored).value_or(std::vector<std::filesystem::path>{})) {
        if (equalsNoCase(file.extension().string(), ".cht")) {
            stems.push_back(toUpper(file.stem().string()));
        }
    }
    return stems;
}

// Decides which files are written: a name used by an earlier game of the export is numbered (libretro,
// named after games) or not written (named after IDs); a DuckStation file whose name is another game's
// serial and more is never written beside it, since DuckStation would load it for that game too.
void planNames(std::vector<PlannedFile>& planned, CheatTarget target, const std::filesystem::path& folder) {
    std::vector<std::string> stems =
        target == CheatTarget::DuckStation ? chtStemsIn(folder) : std::vector<std::string>{};
    std::set<std::string> used; // file names in capitals, as a folder on Windows compares them
    for (const PlannedFile& file : planned) {
        if (file.exported.file && target == CheatTarget::DuckStation) {
            stems.push_back(toUpper(std::filesystem::path(file.exported.file->name).stem().string()));
        }
    }
    for (PlannedFile& file : planned) {
        if (!file.exported.file) {
            continue;
        }
        std::string& name = file.exported.file->name;
        const auto note = [&](LossKind kind, std::string detail) {
            file.notes.push_back({kNoGame, {}, kind, std::move(detail)});
        };
        const std::string stem = toUpper(std::filesystem::path(name).stem().string());
        const auto serial = std::find_if(stems.begin(), stems.end(), [&](const std::string& other) {
            return other.size() < stem.size() && stem.starts_with(other);
        });
        if (target == CheatTarget::DuckStation && serial != stems.end()) {
            note(LossKind::FileSkipped, name + " is not written: DuckStation would load it for " + *serial + " too");
            file.exported.file.reset();
            continue;
        }
        if (used.contains(toUpper(name)) && target != CheatTarget::Libretro) {
            note(LossKind::FileSkipped, name + " is written for an earlier game of this export already");
            file.exported.file.reset();
            continue;
        }
        const std::string original = std::filesystem::path(name).stem().string();
        for (std::size_t number = 2; used.contains(toUpper(name)); ++number) {
            name = original + " (" + std::to_string(number) + ").cht";
        }
        if (original + ".cht" != name) {
            note(LossKind::Renamed, "written as " + name + ": an earlier game of this export has the file name");
        }
        used.insert(toUpper(name));
        file.path = folder / name;
    }
}

} // namespace

int exportCheatsCommand(const Streams& io, const Words& words) {
    const std::vector<OptionSpec> options = {
        {"--all", "", false},
        {"--format", "", true},
        {"--to", "", true},
        {"--replace", "", false},
    };
    const auto args = parseCommand(io, words, options, 1, kAnyNumber);
    if (!args) {
        return kFailed;
    }
    const bool all = args->has("--all");
    if (all == (args->positionals.size() > 1)) {
        io.err << "kivdb: give the games' KEYs or --all (see kivdb --help)\n";
        return kFailed;
    }
    const std::optional<CheatTarget> target = cheatTargetNamed(args->value("--format").value_or(""));
    if (!target) {
        io.err << "kivdb: --format duckstation, libretro or pcsx is required (see kivdb --help)\n";
        return kFailed;
    }
    const std::filesystem::path folder = args->value("--to").value_or(".");
    if (!isFolder(folder)) {
        return fail(io, folder.string() + " is not a folder");
    }
    Document document;
    if (!openDatabase(io, document, args->positionals[0])) {
        return kFailed;
    }
    const std::optional<std::vector<std::string_view>> blocks = blocksOf(io, document, *args);
    if (!blocks) {
        return kFailed;
    }
    std::vector<PlannedFile> planned;
    for (const std::string_view block : *blocks) {
        planned.push_back({exportGame(block, *target), {}, {}});
    }
    planNames(planned, *target, folder);
    FileSystem& fs = document.fileSystem();
    std::size_t cheats = 0;
    std::size_t files = 0;
    std::size_t notes = 0;
    for (PlannedFile& file : planned) {
        if (file.exported.file) {
            std::error_code ignored;
            const bool exists = fs.regularFileSize(file.path).has_value();
            if (exists && std::filesystem::equivalent(file.path, args->positionals[0], ignored)) {
                file.notes.push_back({kNoGame, {}, LossKind::FileSkipped, file.path.string() + " is the database"});
            } else if (exists && !args->has("--replace")) {
                file.notes.push_back(
                    {kNoGame, {}, LossKind::FileExists, file.path.string() + " exists: kept (--replace replaces it)"});
            } else {
                const SaveOutcome outcome =
                    outcomeOfWrite(file.path, fs.replaceFile(file.path, file.exported.file->bytes), fs);
                if (!outcome.saved()) {
                    return fail(io, outcome.message());
                }
                // Replaced, but not yet for certain: a script must not take that for done.
                if (const std::string warning = outcome.warning(); !warning.empty()) {
                    return fail(io, warning);
                }
                ++files;
                cheats += file.exported.file->cheats;
            }
        }
        for (const std::vector<LossEvent>* events : {&file.notes, &file.exported.events}) {
            for (const LossEvent& event : *events) {
                printNote(io, file.exported.key, event);
                ++notes;
            }
        }
    }
    io.out << cheats << " cheats exported to " << files << " files, " << notes << " notes\n";
    return notes > 0 ? kProblems : kDone;
}

} // namespace kiv::cli
