// merge: Merge Database, of all of OTHER's games or of some, or its plan.

#include "base/cp1252.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "database/layout.h"

#include <algorithm>

namespace kiv::cli {

namespace {

// The plan's lines are converted to UTF-8 together: a merge can add or replace a hundred thousand games.
void printMergePlan(const Streams& io, const MergePlan& plan, bool json) {
    std::string lines;
    for (const MergeChange& change : plan.changes()) {
        if (json) {
            lines.append(JsonObject()
                             .text("change", change.adds() ? "add" : "replace")
                             .text("key", toUtf8(change.key()))
                             .line());
        } else {
            lines.append(change.adds() ? "add " : "replace ").append(change.key()).append("\n");
        }
    }
    if (json) {
        io.out << lines;
        printSummary(io.out, JsonObject()
                                 .number("add", plan.additions())
                                 .number("replace", plan.replacements())
                                 .number("unchanged", plan.unchanged()));
        return;
    }
    io.out << toUtf8(lines) << plan.additions() << " to add, " << plan.replacements() << " to replace, "
           << plan.unchanged() << " unchanged\n";
}

// The keys that the KEYs of an option name in OTHER; nothing after reporting one that names no game there.
std::optional<std::vector<std::string>> keysOf(const Streams& io, std::string_view other,
                                               const std::vector<std::string>& given) {
    std::vector<std::string> keys;
    for (const std::string& argument : given) {
        const std::optional<std::string> bytes = databaseText(io, "KEY", argument);
        const std::optional<std::string> key = bytes ? gameKeyOf(io, other, *bytes, "OTHER") : std::nullopt;
        if (!key) {
            return std::nullopt;
        }
        keys.push_back(*key);
    }
    return keys;
}

// OTHER with only the games that --only names, less those that --exclude names: a merge of it is the
// merge of just those games, as the merge review's ticks choose them.
std::optional<std::string> chosenGames(const Streams& io, const ParsedArguments& args, std::string_view other) {
    const std::optional<std::vector<std::string>> only = keysOf(io, other, args.all("--only"));
    const std::optional<std::vector<std::string>> excluded =
        only ? keysOf(io, other, args.all("--exclude")) : std::nullopt;
    if (!excluded) {
        return std::nullopt;
    }
    const auto named = [](const std::vector<std::string>& keys, const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::string chosen;
    forEachMergedGame(other, [&](std::string_view headerLine, std::string_view block) {
        const std::string key = gameKey(headerLine);
        if ((!args.has("--only") || named(*only, key)) && !named(*excluded, key)) {
            chosen.append(block);
            if (!endsWithCrLf(block)) {
                chosen.append(kCrLf);
            }
        }
    });
    return chosen;
}

} // namespace

int mergeCommand(const Streams& io, const ParsedArguments& args) {
    const bool planOnly = args.has("--plan");
    if (planOnly && (args.has("--output") || args.has("--wait"))) {
        return fail(io, std::string("--plan writes nothing: ") + (args.has("--output") ? "-o" : "--wait") +
                            " cannot be used with it");
    }
    if (!planOnly && args.has("--json")) {
        return usageError(io, "--json goes with --plan: a merge prints nothing");
    }
    // The plan writes nothing, so it takes no lock on the file a merge would write.
    Document document;
    FileLock lock;
    if (!(planOnly ? openDatabase(io, document, args.positionals[0], Input::StandardInputToo)
                   : openDatabaseForChange(io, document, args, lock))) {
        return kFailed;
    }
    std::optional<std::string> other =
        readDatabase(io, document.fileSystem(), args.positionals[1], Input::StandardInputToo);
    if (other && (args.has("--only") || args.has("--exclude"))) {
        other = chosenGames(io, args, *other);
    }
    if (!other) {
        return kFailed;
    }
    if (planOnly) {
        printMergePlan(io, document.mergePlan(*other), args.has("--json"));
        return kDone;
    }
    return writeBack(io, document, args, document.mergedWith(*other));
}

} // namespace kiv::cli
