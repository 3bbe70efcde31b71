// The commands on a database's health: search, diff.

#include "base/cp1252.h"
#include "cli/commands.h"
#include "cli/json_lines.h"
#include "database/cheat_search.h"
#include "database/database_diff.h"
#include "database/layout.h"
#include "interchange/formats/database_recognition.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace kiv::cli {

namespace {

// Printed lines go to UTF-8 in batches of this size, which stay in the processor cache.
constexpr std::size_t kBatch = 64 * 1024;

// Removed leaves the switch by break and falls to the last return, so the function returns a name
// on every path. A value added to Change without its own case would also be printed as "removed".
const char* changeName(Change change) {
    switch (change) {
    case Change::Added:
        return "added";
    case Change::Changed:
        return "changed";
    case Change::Removed:
        break;
    }
    return "removed";
}

char changeMark(Change change) {
    return change == Change::Added ? '+' : change == Change::Changed ? '~' : '-';
}

// The two forms are written differently: a JSON record goes out as soon as its game is done, while
// text lines gather in database bytes and are converted to UTF-8 a batch at a time. With json,
// `lines` stays empty and the last write adds nothing.
void printDifferences(const Streams& io, const DatabaseDifferences& differences, bool json) {
    std::string lines;
    for (const GameDifference& game : differences.games) {
        if (json) {
            JsonObject record;
            record.text("change", changeName(game.change)).text("key", toUtf8(game.key));
            // Only a changed game gets a "cheats" field in JSON; the text form lists the cheats
            // that an entry carries whatever its change.
            if (game.change == Change::Changed) {
                std::vector<JsonObject> cheats;
                for (const CheatDifference& cheat : game.cheats) {
                    cheats.push_back(
                        JsonObject().text("change", changeName(cheat.change)).text("name", toUtf8(cheat.name)));
                }
                record.objects("cheats", cheats);
            }
            io.out << record.line();
            continue;
        }
        lines.append(1, changeMark(game.change)).append(" ").append(game.key).append("\n");
        for (const CheatDifference& cheat : game.cheats) {
            lines.append("  ").append(1, changeMark(cheat.change)).append(" ").append(cheat.name).append("\n");
        }
        // Checked only after a whole game, so a batch ends at a line end and may exceed kBatch by
        // the lines of one game.
        if (lines.size() >= kBatch) {
            io.out << toUtf8(lines);
            lines.clear();
        }
    }
    io.out << toUtf8(lines);
}

// Whether a file searched in parts is a database, from the facts of its parts: taken on the threads that
// read them, in any order.
class FileJudge {
public:
    // False when the part holds what no database holds: the search ends there.
    bool take(std::uint64_t offset, std::string_view lines, std::string_view rest) {
        // The part is scanned before the lock is taken, so threads hold each other up only for the
        // short merge below. Offset 0 marks the part that begins the file.
        RecognitionFacts facts = recognitionFactsOf(lines, offset == 0);
        // From `rest` only the binary flag is kept, and it counts as the file's start only when
        // the first part has no lines before it.
        facts.binary = facts.binary || recognitionFactsOf(rest, offset == 0 && lines.empty()).binary;
        const std::lock_guard hold(mutex_);
        // Flags are merged with "or", so the result is the same whichever part comes first.
        facts_.binary = facts_.binary || facts.binary;
        facts_.headerLine = facts_.headerLine || facts.headerLine;
        // The file's start and end, from the parts that hold them.
        std::uint64_t at = offset;
        for (const std::string_view bytes : {lines, rest}) {
            if (at < kRecognitionHead) {
                const std::string_view inHead = bytes.substr(0, kRecognitionHead - at);
                // A later part may arrive before an earlier one. If 5 bytes at offset 10 come
                // first, head_ grows to 15 bytes with zeros in the first ten, which the part at
                // offset 0 then overwrites. The check above keeps kRecognitionHead - at from
                // wrapping round.
                head_.resize(std::max<std::size_t>(head_.size(), at + inHead.size()));
                head_.replace(at, inHead.size(), inHead);
            }
            at += bytes.size();
        }
        const std::string_view last = rest.empty() ? lines : rest;
        // Here `at` is the offset just past the part. The tail is replaced only by a part that
        // ends at least as far on: after one that ends at 300, one that ends at 200 leaves it
        // alone.
        if (!last.empty() && at >= end_) {
            end_ = at;
            tail_.assign(last.substr(last.size() - std::min<std::size_t>(last.size(), 8)));
        }
        return !facts.binary;
    }
    // Reads the merged facts without the lock, so it must be called only after every take() has
    // returned.
    DatabaseRecognition verdict() const { return recognitionOf(head_, tail_, facts_); }

private:
    std::mutex mutex_;
    RecognitionFacts facts_;
    std::string head_, tail_;
    std::uint64_t end_ = 0;
};

} // namespace

int searchCommand(const Streams& io, const ParsedArguments& args) {
    const std::optional<std::string> text = databaseText(io, "TEXT", args.positionals[1]);
    if (!text) {
        return kFailed;
    }
    const bool codes = args.has("--codes");
    const std::optional<SearchQuery> query =
        searchQuery(*text, codes ? SearchQuery::In::Codes : SearchQuery::In::NamesAndComments);
    if (!query) {
        return usageError(io, codes ? "TEXT must be hex digits (spaces are ignored)" : "TEXT is empty");
    }
    const bool json = args.has("--json");
    std::string lines;
    CheatSearch search(*query);
    std::size_t cheats = 0, games = 0, lastGame = 0;
    const SearchFound print = [&](const SearchHit& hit) {
        // Counts a game when its start differs from that of the hit before, which relies on the
        // hits of a game coming together. Starts 0, 0, 500 give 2 games. The test for the first
        // hit is needed because a game at offset 0 equals the initial lastGame.
        games += cheats == 0 || hit.gameStart != lastGame;
        lastGame = hit.gameStart;
        ++cheats;
        if (json) {
            lines.append(JsonObject()
                             .text("key", toUtf8(hit.key))
                             .text("name", toUtf8(hit.listedName))
                             .text("line", toUtf8(hit.line))
                             .line());
        } else {
            lines.append(hit.key).append("\t").append(hit.listedName).append("\t").append(hit.line).append("\n");
        }
        if (lines.size() >= kBatch) {
            // JSON lines were converted field by field, while text lines still hold database
            // bytes. Converting JSON here as well would encode it twice.
            io.out << (json ? lines : toUtf8(lines));
            lines.clear();
        }
        return true;
    };
    const std::string& named = args.positionals[0];
    FileSystem& fs = realFileSystem();
    if (named == kStandardStream) {
        const std::optional<std::string> input = readDatabase(io, fs, named, Input::StandardInputToo);
        if (!input) {
            return kFailed;
        }
        // feed() gets the text up to the end of its last line, and finish() gets what follows,
        // which is empty when the input ends with a line end.
        const std::size_t linesEnd = endOfLastLine(*input);
        search.feed(std::string_view(*input).substr(0, linesEnd), print);
        search.finish(input->substr(linesEnd), print);
    } else {
        // The file is only scanned, in parts side by side, and judged in the same pass; the cheats found are
        // printed in text order as they are found, a batch of lines at a time, up to the part that holds
        // a byte no database holds.
        if (!databaseExists(io, fs, pathFromUtf8(named))) {
            return kFailed;
        }
        FileJudge judge;
        // `print` and `judge` are used by reference during this call, and the verdict is asked for
        // only after it returns, when the parts have been taken.
        const ReadResult read =
            searchDatabaseFile(fs, pathFromUtf8(named), *query, print,
                               [&](std::uint64_t offset, std::string_view partLines, std::string_view rest) {
                                   return judge.take(offset, partLines, rest);
                               });
        if (!read.ok) {
            // Hits still waiting in `lines` are written before the error, so those found before
            // the failure are shown, but without a summary.
            io.out << (json ? lines : toUtf8(lines));
            return fail(io, "cannot read " + named + ": " + read.error);
        }
        // The verdict comes after the scan, so hits may already be printed when the file turns out
        // not to be a database; the exit status tells the two outcomes apart.
        if (!isRecognised(io, named, judge.verdict())) {
            io.out << (json ? lines : toUtf8(lines));
            return kFailed;
        }
    }
    if (json) {
        io.out << lines;
        printSummary(io.out, JsonObject().number("cheats", cheats).number("games", games));
    } else {
        lines.append(counted(cheats, "cheat") + " in " + counted(games, "game") + "\n");
        io.out << toUtf8(lines);
    }
    // A search that finds nothing ends with kProblems, so a script can test the status alone.
    return cheats == 0 ? kProblems : kDone;
}

int diffCommand(const Streams& io, const ParsedArguments& args) {
    FileSystem& fs = realFileSystem();
    const std::optional<std::string> before = readDatabase(io, fs, args.positionals[0], Input::StandardInputToo);
    // The second database is read only if the first could be, so an empty `after` stands for a
    // failure of either one.
    const std::optional<std::string> after =
        before ? readDatabase(io, fs, args.positionals[1], Input::StandardInputToo) : std::nullopt;
    if (!after) {
        return kFailed;
    }
    const DatabaseDifferences differences = diffDatabases(*before, *after);
    const bool json = args.has("--json");
    // --stat leaves out the entries for each game; the counts below are printed either way.
    if (!args.has("--stat")) {
        printDifferences(io, differences, json);
    }
    if (json) {
        printSummary(io.out, JsonObject()
                                 .number("added", differences.added)
                                 .number("removed", differences.removed)
                                 .number("changed", differences.changed)
                                 .number("unchanged", differences.unchanged));
    } else {
        io.out << differences.added << " added, " << differences.removed << " removed, " << differences.changed
               << " changed, " << differences.unchanged << " unchanged\n";
    }
    return differences.differ() ? kProblems : kDone;
}

} // namespace kiv::cli
