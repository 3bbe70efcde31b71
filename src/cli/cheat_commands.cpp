// The commands on single cheats: show, check, add, remove, and dump, which shows them all.

#include "base/cp1252.h"
#include "base/text.h"
#include "base/text_case.h"
#include "cheats/field_lines.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "database/cheat_check.h"
#include "database/cheat_edits.h"
#include "database/cheat_listing.h"
#include "database/layout.h"

namespace kiv::cli {

namespace {

// "label: line" for each stored line of a multi-line field.
void appendFieldLines(std::string& out, std::string_view label, std::string_view field) {
    // An empty field must stop here: forEachFieldLine would visit it as one empty line and print a
    // bare label, and cutting two characters from an empty view is undefined.
    if (field.empty()) {
        return;
    }
    // With "A\r\nB\r\n" the cut leaves "A\r\nB", which is visited as two lines; uncut, a third,
    // empty line would be printed after them.
    field.remove_suffix(kCrLf.size()); // every line shown in the field ends with CR LF
    forEachFieldLine(field, [&](std::string_view line) { out.append(label).append(line).append("\n"); });
}

std::string describe(const CheatFields& fields) {
    std::string out;
    // Joker is tested first, so a cheat with both joker and only set is shown as a joker, and the
    // direction is printed for jokers alone. cheatRecord chooses the kind in the same order; keep
    // the two in step.
    if (fields.joker) {
        out.append("kind: joker\ndirection: ").append(fields.reversed ? "Reversed" : "Normal").append("\n");
    } else {
        out.append(fields.only ? "kind: group\n" : "kind: plain\n");
    }
    out.append("description: ").append(fields.description).append("\n");
    if (!fields.comments.empty()) {
        out.append("comments: ").append(fields.comments).append("\n");
    }
    appendFieldLines(out, "code: ", fields.codes);
    appendFieldLines(out, "extension: ", fields.extensions);
    return out;
}

// The key here is the whole key of the game found, which can differ from the word typed, since
// checkOutGame also accepts a bare game ID. Both strings are in database bytes and need toUtf8
// before printing.
struct CheatOfGame {
    std::string key;
    std::string name;
};

// DB KEY NAME: opens the database and checks the game out; nothing after reporting why it cannot. With
// `lock`, the database is opened for a change that is written back.
std::optional<CheatOfGame> openCheat(const Streams& io, const ParsedArguments& args, Document& document,
                                     FileLock* lock = nullptr) {
    // Both words are converted before anything is opened or locked, so one that cannot be held
    // costs no wait. A bad KEY skips the conversion of NAME, which keeps the report to a single
    // error.
    std::optional<std::string> key = databaseText(io, "KEY", args.positionals[1]);
    std::optional<std::string> name = key ? databaseText(io, "NAME", args.positionals[2]) : std::nullopt;
    if (!name) {
        return std::nullopt;
    }
    const bool opened = lock ? openDatabaseForChange(io, document, args, *lock)
                             : openDatabase(io, document, args.positionals[0], Input::StandardInputToo);
    // From here on the typed key is replaced by the one checkOutGame resolved; it also fills in
    // that game's cheats, so the callers can look the entry up straight away.
    std::optional<std::string> game = opened ? checkOutGame(io, document, *key) : std::nullopt;
    if (!game) {
        return std::nullopt;
    }
    return CheatOfGame{std::move(*game), std::move(*name)};
}

int noCheat(const Streams& io, const CheatOfGame& cheat) {
    return fail(io, "no cheat " + toUtf8(cheat.name) + " in " + toUtf8(cheat.key));
}

// The text arguments of add, in database bytes; nothing after reporting one that cannot be held.
std::optional<CheatFields> addFields(const Streams& io, const ParsedArguments& args) {
    CheatFields fields;
    // An option that was not given converts as an empty string and leaves its field empty. False
    // means databaseText has already printed the reason, so the caller adds no message.
    const auto text = [&](const std::string& option, std::string& into) {
        std::optional<std::string> bytes = databaseText(io, option, args.value(option).value_or(""));
        if (bytes) {
            into = std::move(*bytes);
        }
        return bytes.has_value();
    };
    // Repeated options become one field in the order given, with CR LF between the lines and none
    // after the last: "--code A --code B" gives "A\r\nB". Fields read back by show do end with CR
    // LF, so the two forms must not be mixed up.
    const auto lines = [&](const std::string& option, std::string& into) {
        const std::vector<std::string> given = args.all(option);
        for (std::size_t i = 0; i < given.size(); ++i) {
            const std::optional<std::string> bytes = databaseText(io, option, given[i]);
            if (!bytes) {
                return false;
            }
            into.append(i == 0 ? "" : kCrLf).append(*bytes);
        }
        return true;
    };
    // The chain stops at the first option that fails, so one error is reported and the remaining
    // options are not converted.
    if (!text("--name", fields.gameName) || !text("--id", fields.gameId) ||
        !text("--description", fields.description) || !text("--comments", fields.comments) ||
        !lines("--code", fields.codes) || !lines("--extension", fields.extensions)) {
        return std::nullopt;
    }
    fields.gameId = toUpper(fields.gameId);
    fields.only = args.has("--only");
    if (const auto joker = args.value("--joker")) {
        fields.joker = true;
        // Only the exact word "reversed" sets the direction; any other value leaves the joker
        // normal.
        fields.reversed = *joker == "reversed";
    }
    return fields;
}

// The lines of a multi-line field, in UTF-8.
std::vector<std::string> fieldLines(std::string_view field) {
    std::vector<std::string> lines;
    // An empty field gives an empty list, not a list with one empty string.
    if (!field.empty()) {
        field.remove_suffix(kCrLf.size()); // every line shown in the field ends with CR LF
        forEachFieldLine(field, [&](std::string_view line) { lines.push_back(toUtf8(line)); });
    }
    return lines;
}

// The cheat's fields as show prints them, for --json: after `record`'s own fields.
JsonObject cheatRecord(JsonObject record, std::string_view listedName, const CheatFields& fields) {
    record.text("name", toUtf8(listedName)).text("kind", fields.joker ? "joker" : fields.only ? "group" : "plain");
    if (fields.joker) {
        record.text("direction", fields.reversed ? "Reversed" : "Normal");
    }
    return record.text("description", toUtf8(fields.description))
        .text("comments", toUtf8(fields.comments))
        .texts("codes", fieldLines(fields.codes))
        .texts("extensions", fieldLines(fields.extensions));
}

// One game of dump, with every cheat as show reads it: the game's block is read once. Gives the number
// of its cheats too.
std::pair<JsonObject, std::size_t> gameRecord(std::string_view block) {
    // The block's first line is the game's header. If the block has no CR LF, substr takes all of
    // it as the header.
    const GameKey game = splitHeader(block.substr(0, findCrLf(block, 0)));
    std::vector<JsonObject> cheats;
    // One reader over the block serves the lookup of every name below, in place of a new one for
    // each cheat.
    const EntryReader reader(block);
    for (const std::string& name : listCheatNames(block)) {
        // A name that showCheat finds no entry for is left out, and so is not in the count
        // returned either, which is the size of the list built here.
        if (const std::optional<CheatFields> fields = showCheat(reader, block, name)) {
            cheats.push_back(cheatRecord({}, name, *fields));
        }
    }
    JsonObject record;
    record.text("key", toUtf8(game.format())).text("name", toUtf8(game.name)).text("id", toUtf8(game.id));
    return {record.objects("cheats", cheats), cheats.size()};
}

} // namespace

int showCommand(const Streams& io, const ParsedArguments& args) {
    Document document;
    const std::optional<CheatOfGame> cheat = openCheat(io, args, document);
    if (!cheat) {
        return kFailed;
    }
    const ShownCheat shown = showCheat(document, cheat->key, cheat->name);
    if (!shown.entryFound) {
        return noCheat(io, *cheat);
    }
    if (args.has("--json")) {
        io.out << cheatRecord(JsonObject().text("key", toUtf8(cheat->key)), cheat->name, shown.fields).line();
        printSummary(io.out, JsonObject().number("cheats", 1));
        return kDone;
    }
    // describe builds its text in database bytes with plain ASCII labels, so a single conversion
    // of the whole is enough.
    io.out << toUtf8(describe(shown.fields));
    return kDone;
}

int checkCommand(const Streams& io, const ParsedArguments& args) {
    Document document;
    if (!openDatabase(io, document, args.positionals[0], Input::StandardInputToo)) {
        return kFailed;
    }
    // The report is printed as it is found, a batch of lines at a time.
    constexpr std::size_t kBatch = 64 * 1024;
    const bool json = args.has("--json");
    // In JSON mode this buffer already holds UTF-8, as each field is converted when added; in text
    // mode it holds database bytes that are converted when flushed. Converting the JSON again
    // would garble characters outside ASCII.
    std::string lines;
    const CheatCheckTotals check = checkAllCheats(document.text(), [&](const InvalidCheat& cheat) {
        if (json) {
            lines.append(JsonObject()
                             .text("key", toUtf8(cheat.key))
                             .text("name", toUtf8(cheat.listedName))
                             .text("message", toUtf8(joinLines(cheat.message)))
                             .line());
        } else {
            lines.append(cheat.key).append("\t").append(cheat.listedName).append("\t");
            // joinLines puts a message of several lines on one, so that each invalid cheat stays
            // one line with three tab-separated columns.
            lines.append(joinLines(cheat.message)).append("\n");
        }
        // The size is tested after a whole record is added, so a batch never ends inside a line
        // and may run somewhat over the limit.
        if (lines.size() >= kBatch) {
            io.out << (json ? lines : toUtf8(lines));
            lines.clear();
        }
    });
    if (json) {
        // What is left below the batch size goes out here, ahead of the summary.
        io.out << lines;
        printSummary(
            io.out,
            JsonObject().number("cheats", check.cheats).number("games", check.games).number("invalid", check.invalid));
    } else {
        lines.append(counted(check.cheats, "cheat") + " in " + counted(check.games, "game") + " checked, " +
                     std::to_string(check.invalid) + " invalid\n");
        io.out << toUtf8(lines);
    }
    return check.invalid == 0 ? kDone : kProblems;
}

int addCommand(const Streams& io, const ParsedArguments& args) {
    if (args.has("--only") && args.has("--code")) {
        return usageError(io, "--only cannot be used with --code: a group has no codes");
    }
    // The fields are converted before the database is opened, so an option that cannot be held
    // ends the command without taking the lock. The lock is a local of the command and so lasts
    // until after writeBack.
    const std::optional<CheatFields> fields = addFields(io, args);
    Document document;
    FileLock lock;
    if (!fields || !openDatabaseForChange(io, document, args, lock)) {
        return kFailed;
    }
    // Group references are looked up in the game's own block when the database holds the game.
    const std::string key = GameKey{trimSpaces(fields->gameName), trimSpaces(fields->gameId)}.format();
    // A game that is not in the database yet has no block to fill, so the step is skipped and the
    // cheat goes straight to saveNewCheat.
    if (findGameBlock(document.text(), key) != npos) {
        document.fillCheats(key, 0);
    }
    const StoreCheatResult result = saveNewCheat(document, *fields, 0);
    if (!result.validation.ok()) {
        // The result of fail is dropped on purpose: a cheat that does not pass validation ends
        // with kProblems, not kFailed, and nothing is written.
        fail(io, toUtf8(result.validation.message));
        return kProblems;
    }
    return writeBack(io, document, args);
}

int removeCommand(const Streams& io, const ParsedArguments& args) {
    Document document;
    FileLock lock;
    const std::optional<CheatOfGame> cheat = openCheat(io, args, document, &lock);
    if (!cheat) {
        return kFailed;
    }
    // With no matching entry the command returns before writeBack, so the file is left as it was.
    if (!removeCheat(document, cheat->key, cheat->name).removedAt) {
        return noCheat(io, *cheat);
    }
    return writeBack(io, document, args);
}

int dumpCommand(const Streams& io, const ParsedArguments& args) {
    Document document;
    const std::optional<std::vector<std::string_view>> blocks = openGameBlocks(io, document, args);
    if (!blocks) {
        return kFailed;
    }
    std::size_t cheats = 0;
    // The blocks are views into the document's text, so the document must stay alive and unchanged
    // during the loop. Each game is printed as soon as it is read, so only one game's record is
    // held at a time.
    for (const std::string_view block : *blocks) {
        const auto [game, cheatsOfGame] = gameRecord(block);
        cheats += cheatsOfGame;
        io.out << game.line();
    }
    printSummary(io.out, JsonObject().number("games", blocks->size()).number("cheats", cheats));
    return kDone;
}

} // namespace kiv::cli
