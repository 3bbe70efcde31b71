// The commands for other emulators' cheat files: import-cheats, export-cheats.

#include "base/text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "cheats/cheat_validation.h"
#include "cli/commands.h"
#include "cli/dat_option.h"
#include "cli/json_lines.h"
#include "database/layout.h"
#include "files/folder_listing.h"
#include "interchange/formats/cheat_file_batch.h"
#include "interchange/formats/cheat_files_store.h"
#include "interchange/formats/retroarch_layout.h"
#include "interchange/page/import_dialog.h"

#include <algorithm>
#include <limits>

namespace kiv::cli {

namespace {

// No count can exceed the largest size_t, so parseCommand's test for too many arguments does not
// fire with this limit.
constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

// A line of the report, as text or as a JSON record.
void printReportLine(std::ostream& out, const ReportLine& line, bool json) {
    out << (json ? JsonObject()
                       .text("key", toUtf8(line.key))
                       .text("cheat", line.event.cheat)
                       .text("kind", lossKindName(line.event.kind))
                       .text("detail", line.event.detail)
                       .line()
                 : line.text() + "\n");
}

// The --format named, which the command line took as one of the formats or "auto": nothing for "auto".
std::optional<CheatFormat> formatOf(const ParsedArguments& args) {
    return cheatFormatNamed(args.value("--format").value_or("auto"));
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
        // Whatever is not a folder is passed on as a file, with no look here at whether it exists.
        // The flag in each source tells files found in a folder from those named directly.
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

// The folder the files go into: DIR itself (--layout flat, the default), or DIR/CORE (--layout retroarch
// --core CORE), where RetroArch looks for the cheats of a core's games; with `make`, made when it is not
// there (a dry run makes none).
std::optional<std::filesystem::path> layoutFolder(const Streams& io, const ParsedArguments& args, CheatFormat format,
                                                  const std::filesystem::path& folder, bool make) {
    const std::optional<std::string> core = args.value("--core");
    if (args.value("--layout").value_or("flat") == "flat") {
        if (core) {
            usageError(io, "--core goes with --layout retroarch");
            return std::nullopt;
        }
        return folder;
    }
    if (format != CheatFormat::Libretro) {
        usageError(io, "--layout retroarch writes libretro files: --format libretro");
        return std::nullopt;
    }
    if (!core || !isCoreFolderName(*core)) {
        usageError(io, core ? "--core must name one folder, such as \"Beetle PSX\""
                            : "--layout retroarch needs --core NAME");
        return std::nullopt;
    }
    if (!make) {
        return folder / pathFromUtf8(*core);
    }
    std::string error;
    std::optional<std::filesystem::path> made = coreFolder(folder, *core, error);
    if (!made) {
        fail(io, "cannot make the folder " + utf8FromPath(folder / pathFromUtf8(*core)) + ": " + error);
    }
    return made;
}

} // namespace

int importCheatsCommand(const Streams& io, const ParsedArguments& args) {
    const std::vector<std::string> paths(args.positionals.begin() + 1, args.positionals.end());
    if ((args.has("--name") || args.has("--id")) && (paths.size() != 1 || isFolder(pathFromUtf8(paths.front())))) {
        return usageError(io, "--name and --id take a single file");
    }
    ImportRequest request;
    request.format = formatOf(args);
    if (const int taken = takeNameAndId(io, args, request); taken != kDone) {
        return taken;
    }
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, args, datGiven);
    if (!dat) {
        return kFailed;
    }
    request.dat = datGiven ? &*dat : nullptr;
    Document document;
    FileLock lock;
    if (!openDatabaseForChange(io, document, args, lock)) {
        return kFailed;
    }
    const std::optional<std::vector<CheatFileSource>> sources = sourcesOf(io, paths);
    if (!sources) {
        return kFailed;
    }
    // Each file's games go into their blocks as soon as the file is read; the text is written once.
    CheatFilesStored filesStored = importCheatFilesInto(document, *sources, request);
    const CheatFilesImported& imported = filesStored.imported;
    if (!imported.error.empty()) {
        return fail(io, imported.error);
    }
    // The report goes out before the database is written, so that a write that fails comes after it.
    std::ostream& out = reportStream(io, args);
    const bool json = args.has("--json");
    for (const ReportLine& line : imported.report) {
        printReportLine(out, line, json);
    }
    if (const int written = writeBack(io, document, args, std::move(filesStored.text)); written != kDone) {
        return written;
    }
    if (json) {
        printSummary(out, JsonObject()
                              .number("cheats", imported.stored.cheats)
                              .number("games", imported.stored.games.size())
                              .number("files", imported.files)
                              .number("notes", imported.report.size()));
    } else {
        out << imported.summary() << "\n";
    }
    return imported.report.empty() ? kDone : kProblems;
}

int exportCheatsCommand(const Streams& io, const ParsedArguments& args) {
    if (args.has("--all") == (args.positionals.size() > 1)) {
        return usageError(io, "give the games' KEYs or --all");
    }
    const std::string to = args.value("--to").value_or(".");
    if (to.empty()) {
        return usageError(io, "--to is empty");
    }
    ExportRequest request;
    request.format = *writtenFormatNamed(*args.value("--format"));
    request.folder = pathFromUtf8(to);
    request.replace = args.has("--replace");
    request.dryRun = args.has("--dry-run");
    request.database = pathFromUtf8(args.positionals[0]);
    if (!isFolder(request.folder)) {
        return fail(io, utf8FromPath(request.folder) + " is not a folder");
    }
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, args, datGiven);
    if (!dat) {
        return kFailed;
    }
    request.dat = datGiven ? &*dat : nullptr;
    const std::optional<std::filesystem::path> layout =
        layoutFolder(io, args, request.format, request.folder, !request.dryRun);
    if (!layout) {
        return kFailed;
    }
    request.folder = *layout;
    Document document;
    const std::optional<std::vector<std::string_view>> blocks = openGameBlocks(io, document, args);
    if (!blocks) {
        return kFailed;
    }
    const bool json = args.has("--json");
    // Each game's notes are printed as soon as its file is written or known not to be, so that they need
    // not all be held.
    const CheatFilesExported exported =
        exportCheatFileBatch(document.fileSystem(), *blocks, request, nullptr,
                             [&](ReportLine&& line) { printReportLine(io.out, line, json); });
    if (json) {
        printSummary(io.out, JsonObject()
                                 .number("cheats", exported.cheats)
                                 .number("files", exported.files)
                                 .number("notes", exported.notes));
    } else {
        io.out << exported.summary() << "\n";
    }
    // A file that could not be written, or files not yet certain to survive a power cut: a script must not
    // take that for done.
    if (!exported.failure.empty() || !exported.warning.empty()) {
        return fail(io, exported.failure.empty() ? exported.warning : exported.failure);
    }
    return exported.notes == 0 ? kDone : kProblems;
}

} // namespace kiv::cli
