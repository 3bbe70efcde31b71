// The commands on a database's health: lint, search.

#include "base/cp1252.h"
#include "base/line_chunks.h"
#include "cli/commands.h"
#include "database/cheat_search.h"
#include "database/lint.h"

namespace kiv::cli {

int lintCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {{"--target", "", true}}, 1, 1);
    if (!args) {
        return kFailed;
    }
    LintOptions options;
    if (const std::optional<std::string> target = args->value("--target")) {
        options.target = cheatTargetNamed(*target);
        if (!options.target) {
            return fail(io, "unknown target " + *target + " (duckstation, libretro or pcsx)");
        }
    }
    Document document;
    if (!openDatabase(io, document, args->positionals[0])) {
        return kFailed;
    }
    const LintReport report = lintDatabase(document.dbcontent, options);
    std::string out;
    for (const LintFinding& finding : report.findings) {
        out.append(lintRuleName(finding.rule)).append("\t").append(finding.key).append("\t");
        out.append(finding.listedName).append("\t").append(finding.detail).append("\n");
    }
    out.append(std::to_string(report.findings.size()) + " findings in " + std::to_string(report.gamesWithFindings()) +
               " games\n");
    io.out << toUtf8(out);
    return report.findings.empty() ? kDone : kProblems;
}

int searchCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {{"--codes", "", false}}, 2, 2);
    if (!args) {
        return kFailed;
    }
    const std::optional<std::string> text = databaseText(io, "TEXT", args->positionals[1]);
    if (!text) {
        return kFailed;
    }
    const bool codes = args->has("--codes");
    const std::optional<SearchQuery> query =
        searchQuery(*text, codes ? SearchQuery::In::Codes : SearchQuery::In::NamesAndComments);
    if (!query) {
        io.err << "kivdb: " << (codes ? "TEXT must be hex digits (spaces are ignored)" : "TEXT is empty")
               << " (see kivdb --help)\n";
        return kFailed;
    }
    // The file is only scanned, in chunks; nothing is printed unless the whole file could be read.
    const std::string& path = args->positionals[0];
    FileSystem& fs = realFileSystem();
    if (!databaseExists(io, fs, path)) {
        return kFailed;
    }
    // The lines go to UTF-8 in batches, which stay in the processor cache, and are kept as they are
    // rather than joined: a search may print as much as the file holds.
    constexpr std::size_t kBatch = 64 * 1024;
    std::string batch;
    std::vector<std::string> printed;
    CheatSearch search(*query);
    std::size_t cheats = 0, games = 0, lastGame = 0;
    const SearchFound print = [&](const SearchHit& hit) {
        games += cheats == 0 || hit.gameStart != lastGame;
        lastGame = hit.gameStart;
        ++cheats;
        batch.append(hit.key).append("\t").append(hit.listedName).append("\t").append(hit.line).append("\n");
        if (batch.size() >= kBatch) {
            printed.push_back(toUtf8(batch));
            batch.clear();
        }
        return true;
    };
    std::string rest;
    const ReadResult read = readLinesInChunks(
        fs, path, [&](std::string_view lines) { search.feed(lines, print); }, rest);
    if (!read.ok) {
        return fail(io, "cannot read " + path + ": " + read.error);
    }
    search.finish(rest, print);
    batch.append(std::to_string(cheats) + " cheats in " + std::to_string(games) + " games\n");
    printed.push_back(toUtf8(batch));
    for (const std::string& lines : printed) {
        io.out << lines;
    }
    return cheats == 0 ? kProblems : kDone;
}

} // namespace kiv::cli
