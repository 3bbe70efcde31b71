// The commands on whole games: games, cheats, delete, sort, merge, export.

#include "base/cp1252.h"
#include "base/text_case.h"
#include "cli/commands.h"
#include "database/layout.h"
#include "interchange/formats/epsxe_export.h"

#include <array>

namespace kiv::cli {

namespace {

std::optional<std::string> regionFilter(const std::string& region) {
    static constexpr std::array<std::string_view, 4> kNames = {"NTSC", "PAL", "JAP", "ALL"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (equalsNoCase(region, kNames[i])) {
            return std::string(kRegionFilters[i]);
        }
    }
    return std::nullopt;
}

// The plan's lines are converted to UTF-8 together: a merge can add or replace a hundred thousand games.
void printMergePlan(const Streams& io, const MergePlan& plan) {
    std::string lines;
    for (const MergeChange& change : plan.changes()) {
        lines.append(change.adds() ? "add " : "replace ").append(change.key()).append("\n");
    }
    io.out << toUtf8(lines) << plan.additions() << " to add, " << plan.replacements() << " to replace, "
           << plan.unchanged() << " unchanged\n";
}

} // namespace

int gamesCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {{"--region", "", true}, {"--find", "", true}}, 1, 1);
    if (!args) {
        return kFailed;
    }
    std::string filter;
    if (args->has("--region") && args->has("--find")) {
        return fail(io, "--region and --find cannot be used together");
    }
    if (const auto region = args->value("--region")) {
        const auto regionText = regionFilter(*region);
        if (!regionText) {
            return fail(io, "unknown region " + *region + " (NTSC, PAL, JAP or ALL)");
        }
        filter = *regionText;
    } else if (const auto find = args->value("--find")) {
        const auto findText = databaseText(io, "--find", *find);
        if (!findText) {
            return kFailed;
        }
        filter = *findText;
    }
    // The file is only scanned: it is read in chunks, never loaded whole, and the rows go to UTF-8 in
    // batches. Nothing is printed unless the whole file could be read.
    const std::filesystem::path path = pathFromUtf8(args->positionals[0]);
    FileSystem& fs = realFileSystem();
    if (!databaseExists(io, fs, path)) {
        return kFailed;
    }
    constexpr std::size_t kBatch = 64 * 1024;
    std::string batch, printed;
    auto convertBatch = [&] {
        printed.append(toUtf8(batch));
        batch.clear();
    };
    const ReadResult read = listGamesOfFile(fs, path, filter, [&](const GameKey& row) {
        batch.append(row.name).append("\t").append(row.id).append("\n");
        if (batch.size() >= kBatch) {
            convertBatch();
        }
    });
    if (!read.ok) {
        return fail(io, "cannot read " + args->positionals[0] + ": " + read.error);
    }
    convertBatch();
    io.out << printed;
    return kDone;
}

int cheatsCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {}, 2, 2);
    if (!args) {
        return kFailed;
    }
    const auto key = databaseText(io, "KEY", args->positionals[1]);
    Document document;
    if (!key || !openDatabase(io, document, pathFromUtf8(args->positionals[0])) ||
        !checkOutExisting(io, document, *key)) {
        return kFailed;
    }
    std::string lines;
    for (const std::string& name : document.listCheats()) {
        lines.append(name).append("\n");
    }
    io.out << toUtf8(lines);
    return kDone;
}

int deleteCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {kOutputOption}, 2, 2);
    if (!args) {
        return kFailed;
    }
    const auto key = databaseText(io, "KEY", args->positionals[1]);
    Document document;
    FileLock lock;
    if (!key || !openDatabaseForChange(io, document, *args, lock)) {
        return kFailed;
    }
    const std::string name(GameKey::parse(*key).value_or(GameKey{*key, {}}).name);
    if (!document.removeGame(*key, name)) {
        return fail(io, "no game " + toUtf8(*key) + " in the database");
    }
    return writeBack(io, document, *args);
}

int sortCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {kOutputOption}, 1, 1);
    Document document;
    FileLock lock;
    if (!args || !openDatabaseForChange(io, document, *args, lock)) {
        return kFailed;
    }
    // Only written: the sorted text is never built as one more copy of the database.
    return writeBack(io, document, *args, document.sortedText());
}

int mergeCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {kOutputOption, {"--plan", "", false}}, 2, 2);
    if (args && args->has("--plan") && args->has("--output")) {
        return fail(io, "--plan writes nothing: -o cannot be used with it");
    }
    // The plan writes nothing, so it takes no lock on the file a merge would write.
    Document document;
    FileLock lock;
    const bool planOnly = args && args->has("--plan");
    if (!args || !(planOnly ? openDatabase(io, document, pathFromUtf8(args->positionals[0]))
                            : openDatabaseForChange(io, document, *args, lock))) {
        return kFailed;
    }
    ReadResult other = document.readDatabaseFile(pathFromUtf8(args->positionals[1]));
    if (!other.ok) {
        return fail(io, "cannot read " + args->positionals[1] + ": " + other.error);
    }
    if (planOnly) {
        printMergePlan(io, document.mergePlan(other.data));
        return kDone;
    }
    return writeBack(io, document, *args, document.mergedWith(other.data));
}

int exportCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {}, 3, 3);
    if (!args) {
        return kFailed;
    }
    if (args->positionals[2].empty()) {
        return fail(io, "CHTFILE is empty (see kivdb --help)");
    }
    // export has no options, so "-o FILE" typed from the other commands' habit would create "-o.cht";
    // a file whose name begins with "-" is given after "--".
    if (args->isDashWord(2)) {
        return fail(io, "unknown option " + args->positionals[2] + " (see kivdb --help)");
    }
    const auto key = databaseText(io, "KEY", args->positionals[1]);
    Document document;
    if (!key || !openDatabase(io, document, pathFromUtf8(args->positionals[0])) ||
        !checkOutExisting(io, document, *key)) {
        return kFailed;
    }
    const SaveOutcome written = exportCheatFile(document.fileSystem(), pathFromUtf8(args->positionals[2]),
                                                document.gameCopy(), document.file());
    if (written.status == SaveOutcome::Status::CannotReplace) {
        return fail(io, "Cannot replace " + utf8FromPath(written.name));
    }
    if (!written.saved()) {
        return fail(io, utf8FromPath(written.name) + " couldn't be written: " + written.reason);
    }
    if (const std::string warning = written.warning(); !warning.empty()) {
        return fail(io, warning);
    }
    return kDone;
}

} // namespace kiv::cli
