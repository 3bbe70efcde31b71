// The commands for other emulators' cheat files: import-cheats, export-cheats.

#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "cheats/cheat_validation.h"
#include "cli/commands.h"
#include "cli/dat_option.h"
#include "database/layout.h"
#include "files/folder_listing.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/cheat_files_store.h"
#include "interchange/formats/cheat_import.h"
#include "interchange/formats/export_plan.h"
#include "interchange/page/import_dialog.h"

#include <algorithm>
#include <limits>

namespace kiv::cli {

namespace {

constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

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
    fail(io, "unknown format " + name + " (see kivdb --help)");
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
        const CheatValidation checked = validateGameName(*bytes);
        if (!checked.ok()) {
            fail(io, toUtf8(checked.message));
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
        const std::filesystem::path named = pathFromUtf8(path);
        if (!isFolder(named)) {
            sources.push_back({named, false});
            continue;
        }
        std::string error;
        const std::optional<std::vector<std::filesystem::path>> files = filesInFolder(named, error);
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
        {"--format", "", true}, {"--name", "", true}, {"--id", "", true}, kDatOption, kOutputOption,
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
    if ((args->has("--name") || args->has("--id")) && (paths.size() != 1 || isFolder(pathFromUtf8(paths.front())))) {
        io.err << "kivdb: --name and --id take a single file (see kivdb --help)\n";
        return kFailed;
    }
    ImportRequest request;
    request.format = *format;
    if (const int taken = takeNameAndId(io, *args, request); taken != kDone) {
        return taken;
    }
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, *args, datGiven);
    if (!dat) {
        return kFailed;
    }
    request.dat = datGiven ? &*dat : nullptr;
    Document document;
    FileLock lock;
    if (!openDatabaseForChange(io, document, *args, lock)) {
        return kFailed;
    }
    const std::optional<std::vector<CheatFileSource>> sources = sourcesOf(io, paths);
    if (!sources) {
        return kFailed;
    }
    // Each file's games go into their blocks as soon as the file is read; the text is written once.
    CheatFilesImport imported = importCheatFilesInto(document, *sources, request);
    if (!imported.error.empty()) {
        return fail(io, imported.error);
    }
    if (const int written = writeBack(io, document, *args, std::move(imported.text)); written != kDone) {
        return written;
    }
    std::size_t files = 0, notes = 0;
    for (const FileImport& file : imported.files) {
        files += file.format ? 1 : 0;
        for (const ReportLine& note : file.notes) {
            printNote(io, note.key, note.event);
            ++notes;
        }
    }
    const GamesStoreResult& stored = imported.stored;
    io.out << stored.cheats << " cheats imported into " << stored.games.size() << " games from " << files << " files, "
           << notes << " notes\n";
    return notes > 0 ? kProblems : kDone;
}

namespace {

// The games to export: the blocks of the keys given, or every game block of the text in order.
std::optional<std::vector<std::string_view>> blocksOf(const Streams& io, const Document& document,
                                                      const ParsedArguments& args) {
    const std::string_view text = document.text();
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

// The folder the files go into: DIR itself (--layout flat, the default), or DIR/CORE (--layout retroarch
// --core CORE), where RetroArch looks for the cheats of a core's games; made when it is not there.
std::optional<std::filesystem::path> layoutFolder(const Streams& io, const ParsedArguments& args, CheatFormat format,
                                                  const std::filesystem::path& folder) {
    const std::string layout = args.value("--layout").value_or("flat");
    const std::optional<std::string> core = args.value("--core");
    if (layout == "flat") {
        if (core) {
            fail(io, "--core goes with --layout retroarch (see kivdb --help)");
            return std::nullopt;
        }
        return folder;
    }
    if (layout != "retroarch") {
        fail(io, "unknown layout " + layout + ": flat or retroarch (see kivdb --help)");
        return std::nullopt;
    }
    if (format != CheatFormat::Libretro) {
        fail(io, "--layout retroarch writes libretro files: --format libretro (see kivdb --help)");
        return std::nullopt;
    }
    // The core's name is one folder's name: nothing that leads elsewhere.
    if (!core || core->empty() || *core == "." || *core == ".." || core->find_first_of("/\\:") != npos) {
        fail(io, std::string(core ? "--core must name one folder, such as \"Beetle PSX\""
                                  : "--layout retroarch needs --core NAME") +
                     " (see kivdb --help)");
        return std::nullopt;
    }
    const std::filesystem::path coreFolder = folder / pathFromUtf8(*core);
    std::error_code error;
    std::filesystem::create_directory(coreFolder, error);
    if (error || !isFolder(coreFolder)) {
        fail(io, "cannot make the folder " + utf8FromPath(coreFolder) + ": " + error.message());
        return std::nullopt;
    }
    return coreFolder;
}

} // namespace

int exportCheatsCommand(const Streams& io, const Words& words) {
    const std::vector<OptionSpec> options = {
        {"--all", "", false}, {"--format", "", true}, {"--to", "", true},   {"--replace", "", false},
        kDatOption,           {"--layout", "", true}, {"--core", "", true},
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
    const std::optional<std::string> format = args->value("--format");
    const std::optional<CheatFormat> target = writtenFormatNamed(format.value_or(""));
    if (!target) {
        const std::string written = formatNamesInWords(writtenFormats());
        return fail(io, (format ? "unknown format " + *format + ": export-cheats writes " + written
                                : "--format " + written + " is required") +
                            " (see kivdb --help)");
    }
    const std::string to = args->value("--to").value_or(".");
    if (to.empty()) {
        return fail(io, "--to is empty (see kivdb --help)");
    }
    std::filesystem::path folder = pathFromUtf8(to);
    if (!isFolder(folder)) {
        return fail(io, utf8FromPath(folder) + " is not a folder");
    }
    const std::optional<std::filesystem::path> coreFolder = layoutFolder(io, *args, *target, folder);
    if (!coreFolder) {
        return kFailed;
    }
    folder = *coreFolder;
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, *args, datGiven);
    if (!dat) {
        return kFailed;
    }
    Document document;
    if (!openDatabase(io, document, pathFromUtf8(args->positionals[0]))) {
        return kFailed;
    }
    const std::optional<std::vector<std::string_view>> blocks = blocksOf(io, document, *args);
    if (!blocks) {
        return kFailed;
    }
    std::vector<PlannedFile> planned = planExport(*blocks, *target, folder, datGiven ? &*dat : nullptr);
    std::size_t cheats = 0;
    std::size_t files = 0;
    std::size_t notes = 0;
    const std::vector<ExportWrite> writes =
        writePlannedFiles(document.fileSystem(), planned, args->has("--replace"), pathFromUtf8(args->positionals[0]));
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const PlannedFile& file = planned[i];
        const ExportWrite& write = writes[i];
        if (write.status == ExportWrite::Status::Failed) {
            return fail(io, write.outcome.message());
        }
        // Replaced, but not yet for certain: a script must not take that for done.
        if (const std::string warning = write.outcome.warning(); !warning.empty()) {
            return fail(io, warning);
        }
        if (write.status == ExportWrite::Status::Written) {
            ++files;
            cheats += file.exported.file->cheats;
        }
        for (const LossEvent& event : reportedNotes(file, write.status)) {
            printNote(io, file.exported.key, event);
            ++notes;
        }
    }
    io.out << cheats << " cheats exported to " << files << " files, " << notes << " notes\n";
    return notes > 0 ? kProblems : kDone;
}

} // namespace kiv::cli
