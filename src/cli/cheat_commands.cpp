// The commands on single cheats: show, check, add, remove.

#include "base/cp1252.h"
#include "base/text.h"
#include "base/text_case.h"
#include "cheats/field_lines.h"
#include "cli/commands.h"
#include "database/cheat_check.h"
#include "database/cheat_edits.h"
#include "database/layout.h"

namespace kiv::cli {

namespace {

// "label: line" for each stored line of a multi-line field.
void appendFieldLines(std::string& out, std::string_view label, std::string_view field) {
    if (field.empty()) {
        return;
    }
    field.remove_suffix(kCrLf.size()); // every line shown in the field ends with CR LF
    forEachFieldLine(field, [&](std::string_view line) { out.append(label).append(line).append("\n"); });
}

std::string describe(const CheatFields& fields) {
    std::string out;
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

struct CheatOfGame {
    ParsedArguments args;
    std::string key;
    std::string name;
};

// DB KEY NAME: opens the database and checks the game out; nothing after reporting why it cannot. With
// `lock`, the database is opened for a change that is written back.
std::optional<CheatOfGame> openCheat(const Streams& io, const Words& words, const std::vector<OptionSpec>& options,
                                     Document& document, FileLock* lock = nullptr) {
    std::optional<ParsedArguments> args = parseCommand(io, words, options, 3, 3);
    if (!args) {
        return std::nullopt;
    }
    std::optional<std::string> key = databaseText(io, "KEY", args->positionals[1]);
    std::optional<std::string> name = key ? databaseText(io, "NAME", args->positionals[2]) : std::nullopt;
    if (!name) {
        return std::nullopt;
    }
    const bool opened = lock ? openDatabaseForChange(io, document, *args, *lock)
                             : openDatabase(io, document, pathFromUtf8(args->positionals[0]));
    if (!opened || !checkOutExisting(io, document, *key)) {
        return std::nullopt;
    }
    return CheatOfGame{std::move(*args), std::move(*key), std::move(*name)};
}

int noCheat(const Streams& io, const CheatOfGame& cheat) {
    return fail(io, "no cheat " + toUtf8(cheat.name) + " in " + toUtf8(cheat.key));
}

// The text arguments of add, in database bytes; nothing after reporting one that cannot be held.
std::optional<CheatFields> addFields(const Streams& io, const ParsedArguments& args) {
    CheatFields fields;
    const auto text = [&](const std::string& option, std::string& into) {
        std::optional<std::string> bytes = databaseText(io, option, args.value(option).value_or(""));
        if (bytes) {
            into = std::move(*bytes);
        }
        return bytes.has_value();
    };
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
    if (!text("--name", fields.gameName) || !text("--id", fields.gameId) ||
        !text("--description", fields.description) || !text("--comments", fields.comments) ||
        !lines("--code", fields.codes) || !lines("--extension", fields.extensions)) {
        return std::nullopt;
    }
    fields.gameId = toUpper(fields.gameId);
    fields.only = args.has("--only");
    if (const auto joker = args.value("--joker")) {
        fields.joker = true;
        fields.reversed = equalsNoCase(*joker, "reversed");
    }
    return fields;
}

// A usage error of add that the option parser cannot see; empty when there is none.
std::string addUsageError(const ParsedArguments& args) {
    for (const char* required : {"--name", "--id", "--description"}) {
        if (!args.has(required)) {
            return std::string(required) + " is required";
        }
    }
    if (const auto joker = args.value("--joker");
        joker && !equalsNoCase(*joker, "normal") && !equalsNoCase(*joker, "reversed")) {
        return "unknown joker direction " + *joker + " (normal or reversed)";
    }
    if (args.has("--only") && args.has("--code")) {
        return "--only cannot be used with --code: a group has no codes";
    }
    return {};
}

} // namespace

int showCommand(const Streams& io, const Words& words) {
    Document document;
    const std::optional<CheatOfGame> cheat = openCheat(io, words, {}, document);
    if (!cheat) {
        return kFailed;
    }
    const ShownCheat shown = showCheat(document, cheat->key, cheat->name);
    if (!shown.entryFound) {
        return noCheat(io, *cheat);
    }
    io.out << toUtf8(describe(shown.fields));
    return kDone;
}

int checkCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {}, 1, 1);
    Document document;
    if (!args || !openDatabase(io, document, pathFromUtf8(args->positionals[0]))) {
        return kFailed;
    }
    // The report is printed as it is found, a batch of lines at a time.
    constexpr std::size_t kBatch = 64 * 1024;
    std::string lines;
    const CheatCheckTotals check = checkAllCheats(document.text(), [&](const InvalidCheat& cheat) {
        lines.append(cheat.key).append("\t").append(cheat.listedName).append("\t").append(joinLines(cheat.message));
        lines.append("\n");
        if (lines.size() >= kBatch) {
            io.out << toUtf8(lines);
            lines.clear();
        }
    });
    lines.append(std::to_string(check.cheats) + " cheats in " + std::to_string(check.games) + " games checked, " +
                 std::to_string(check.invalid) + " invalid\n");
    io.out << toUtf8(lines);
    return check.invalid == 0 ? kDone : kProblems;
}

int addCommand(const Streams& io, const Words& words) {
    const std::vector<OptionSpec> options = {
        {"--name", "", true},     {"--id", "", true},         {"--description", "", true},
        {"--comments", "", true}, {"--code", "", true, true}, {"--extension", "", true, true},
        {"--joker", "", true},    {"--only", "", false},      kOutputOption,
    };
    const auto args = parseCommand(io, words, options, 1, 1);
    if (!args) {
        return kFailed;
    }
    if (const std::string error = addUsageError(*args); !error.empty()) {
        return fail(io, error + " (see kivdb --help)");
    }
    const std::optional<CheatFields> fields = addFields(io, *args);
    Document document;
    FileLock lock;
    if (!fields || !openDatabaseForChange(io, document, *args, lock)) {
        return kFailed;
    }
    // Group references are looked up in the game's own block when the database holds the game.
    const std::string key = GameKey{trimSpaces(fields->gameName), trimSpaces(fields->gameId)}.format();
    if (findGameBlock(document.text(), key) != npos) {
        document.fillCheats(key, 0);
    }
    const StoreCheatResult result = saveNewCheat(document, *fields, 0);
    if (!result.validation.ok()) {
        fail(io, toUtf8(result.validation.message));
        return kProblems;
    }
    return writeBack(io, document, *args);
}

int removeCommand(const Streams& io, const Words& words) {
    Document document;
    FileLock lock;
    const std::optional<CheatOfGame> cheat = openCheat(io, words, {kOutputOption}, document, &lock);
    if (!cheat) {
        return kFailed;
    }
    if (!removeCheat(document, cheat->key, cheat->name).removedAt) {
        return noCheat(io, *cheat);
    }
    return writeBack(io, document, cheat->args);
}

} // namespace kiv::cli
