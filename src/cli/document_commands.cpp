// The commands on whole games: games, cheats, delete, sort, export, new.

#include "base/cp1252.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "database/game_list.h"
#include "database/layout.h"
#include "interchange/formats/epsxe_export.h"

#include <array>

namespace kiv::cli {

namespace {

// Printed lines go to UTF-8 in batches of this size, which stay in the processor cache.
constexpr std::size_t kBatch = 64 * 1024;

std::string regionFilter(const std::string& region) {
    static constexpr std::array<std::string_view, 4> kNames = {"NTSC", "PAL", "JAP", "ALL"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (region == kNames[i]) {
            return std::string(kRegionFilters[i]);
        }
    }
    return {};
}

// The rows of the game list as they are printed: name TAB ID lines, or JSON records, converted to UTF-8
// a batch at a time.
class GameRows {
public:
    explicit GameRows(bool json) : json_(json) {}

    void add(std::string_view name, std::string_view id) {
        ++count_;
        if (json_) {
            printed_.append(JsonObject()
                                .text("key", toUtf8(GameKey{name, id}.format()))
                                .text("name", toUtf8(name))
                                .text("id", toUtf8(id))
                                .line());
            return;
        }
        batch_.append(name).append("\t").append(id).append("\n");
        if (batch_.size() >= kBatch) {
            convert();
        }
    }

    // Everything, once the whole file was read.
    void print(const Streams& io) {
        convert();
        io.out << printed_;
        if (json_) {
            printSummary(io.out, JsonObject().number("games", count_));
        }
    }

private:
    void convert() {
        printed_.append(toUtf8(batch_));
        batch_.clear();
    }

    bool json_;
    std::size_t count_ = 0;
    std::string batch_, printed_;
};

} // namespace

int gamesCommand(const Streams& io, const ParsedArguments& args) {
    if (args.has("--region") && args.has("--find")) {
        return usageError(io, "--region and --find cannot be used together");
    }
    std::string filter;
    if (const auto region = args.value("--region")) {
        filter = regionFilter(*region);
    } else if (const auto find = args.value("--find")) {
        const auto findText = databaseText(io, "--find", *find);
        if (!findText) {
            return kFailed;
        }
        filter = *findText;
    }
    GameRows rows(args.has("--json"));
    const std::string& named = args.positionals[0];
    FileSystem& fs = realFileSystem();
    if (named == kStandardStream) {
        const std::optional<std::string> text = readDatabase(io, fs, named, Input::StandardInputToo);
        if (!text) {
            return kFailed;
        }
        for (const GameRow& row : listGames(*text, filter).rows) {
            rows.add(row.name, row.id);
        }
        rows.print(io);
        return kDone;
    }
    // The file is only scanned: it is read in chunks, never loaded whole, and judged in the same pass.
    // Nothing is printed unless the whole file could be read and is a database.
    const std::filesystem::path path = pathFromUtf8(named);
    if (!databaseExists(io, fs, path)) {
        return kFailed;
    }
    DatabaseRecogniser recogniser;
    const ReadResult read = listGamesOfFile(
        fs, path, filter, [&](const GameKey& row) { rows.add(row.name, row.id); },
        [&](std::string_view bytes) { recogniser.feed(bytes); });
    if (!read.ok) {
        return fail(io, "cannot read " + named + ": " + read.error);
    }
    if (!isRecognised(io, named, recogniser.verdict())) {
        return kFailed;
    }
    rows.print(io);
    return kDone;
}

int cheatsCommand(const Streams& io, const ParsedArguments& args) {
    const auto key = databaseText(io, "KEY", args.positionals[1]);
    Document document;
    if (!key || !openDatabase(io, document, args.positionals[0], Input::StandardInputToo)) {
        return kFailed;
    }
    const std::optional<std::string> game = checkOutGame(io, document, *key);
    if (!game) {
        return kFailed;
    }
    const std::vector<std::string> names = document.listCheats();
    if (args.has("--json")) {
        const std::string shownKey = toUtf8(*game);
        for (const std::string& name : names) {
            io.out << JsonObject().text("key", shownKey).text("name", toUtf8(name)).line();
        }
        printSummary(io.out, JsonObject().number("cheats", names.size()));
        return kDone;
    }
    std::string lines;
    for (const std::string& name : names) {
        lines.append(name).append("\n");
    }
    io.out << toUtf8(lines);
    return kDone;
}

int deleteCommand(const Streams& io, const ParsedArguments& args) {
    const auto key = databaseText(io, "KEY", args.positionals[1]);
    Document document;
    FileLock lock;
    if (!key || !openDatabaseForChange(io, document, args, lock)) {
        return kFailed;
    }
    const std::optional<std::string> game = gameKeyOf(io, document.text(), *key);
    if (!game) {
        return kFailed;
    }
    const std::string name(GameKey::parse(*game).value_or(GameKey{*game, {}}).name);
    if (!document.removeGame(*game, name)) {
        return fail(io, "no game " + toUtf8(*game) + " in the database");
    }
    return writeBack(io, document, args);
}

int sortCommand(const Streams& io, const ParsedArguments& args) {
    Document document;
    FileLock lock;
    if (!openDatabaseForChange(io, document, args, lock)) {
        return kFailed;
    }
    // Only written: the sorted text is never built as one more copy of the database.
    return writeBack(io, document, args, document.sortedText());
}

int exportCommand(const Streams& io, const ParsedArguments& args) {
    if (args.positionals[2].empty()) {
        return usageError(io, "CHTFILE is empty");
    }
    // export has no options, so "-o FILE" typed from the other commands' habit would create "-o.cht";
    // a file whose name begins with "-" is given after "--".
    if (args.isDashWord(2)) {
        return usageError(io, "unknown option " + args.positionals[2]);
    }
    const auto key = databaseText(io, "KEY", args.positionals[1]);
    Document document;
    if (!key || !openDatabase(io, document, args.positionals[0], Input::StandardInputToo) ||
        !checkOutGame(io, document, *key)) {
        return kFailed;
    }
    const SaveOutcome written =
        exportCheatFile(document.fileSystem(), pathFromUtf8(args.positionals[2]), document.gameCopy(), document.file());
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

int newCommand(const Streams& io, const ParsedArguments& args) {
    const std::string& named = args.positionals[0];
    if (named.empty()) {
        return usageError(io, "DB is empty");
    }
    // Whatever is there, a file, a folder or a link, is someone's: a new database never replaces it.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(pathFromUtf8(named), error))) {
        return fail(io, named + " exists already");
    }
    Document document;
    document.loadText(std::string(kClosingLine));
    return writeBack(io, document, args);
}

} // namespace kiv::cli
