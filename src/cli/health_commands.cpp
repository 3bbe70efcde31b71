// The commands on a database's health: lint, search.

#include "base/cp1252.h"
#include "cli/commands.h"
#include "cli/dat_option.h"
#include "database/cheat_search.h"
#include "database/lint.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/imported_game.h"

namespace kiv::cli {

namespace {

// Printed lines go to UTF-8 in batches of this size, which stay in the processor cache.
constexpr std::size_t kBatch = 64 * 1024;

} // namespace

int lintCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {{"--target", "", true}, kDatOption}, 1, 1);
    if (!args) {
        return kFailed;
    }
    LintOptions options;
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, *args, datGiven);
    if (!dat) {
        return kFailed;
    }
    if (datGiven) {
        options.discNames = [&](std::string_view id) -> std::optional<std::vector<std::string>> {
            const std::vector<const DatDisc*> discs = dat->discsOfSerial(id);
            if (discs.empty()) {
                return std::nullopt;
            }
            std::vector<std::string> names;
            for (const DatDisc* disc : discs) {
                bool changed = false;
                names.push_back(storedGameName(disc->name, changed));
            }
            return names;
        };
    }
    if (const std::optional<std::string> target = args->value("--target")) {
        const std::optional<CheatFormat> format = writtenFormatNamed(*target);
        if (!format) {
            return fail(io, "unknown target " + *target + " (" + formatNamesInWords(writtenFormats()) + ")");
        }
        options.target = cheatFileWriter(*format).target;
    }
    Document document;
    if (!openDatabase(io, document, pathFromUtf8(args->positionals[0]))) {
        return kFailed;
    }
    // The report is printed as it is found, a batch of lines at a time.
    std::string lines;
    const LintTotals totals = lintDatabase(document.text(), options, [&](const LintFinding& finding) {
        lines.append(lintRuleName(finding.rule)).append("\t").append(finding.key).append("\t");
        lines.append(finding.listedName).append("\t").append(finding.detail).append("\n");
        if (lines.size() >= kBatch) {
            io.out << toUtf8(lines);
            lines.clear();
        }
    });
    lines.append(std::to_string(totals.findings) + " findings in " + std::to_string(totals.gamesWithFindings) +
                 " games\n");
    io.out << toUtf8(lines);
    return totals.findings == 0 ? kDone : kProblems;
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
    // The file is only scanned, in parts side by side, and the cheats found are printed in text order as
    // they are found, a batch of lines at a time.
    const std::string& path = args->positionals[0];
    FileSystem& fs = realFileSystem();
    if (!databaseExists(io, fs, pathFromUtf8(path))) {
        return kFailed;
    }
    std::string lines;
    std::size_t cheats = 0, games = 0, lastGame = 0;
    const SearchFound print = [&](const SearchHit& hit) {
        games += cheats == 0 || hit.gameStart != lastGame;
        lastGame = hit.gameStart;
        ++cheats;
        lines.append(hit.key).append("\t").append(hit.listedName).append("\t").append(hit.line).append("\n");
        if (lines.size() >= kBatch) {
            io.out << toUtf8(lines);
            lines.clear();
        }
        return true;
    };
    const ReadResult read = searchDatabaseFile(fs, pathFromUtf8(path), *query, print);
    if (!read.ok) {
        io.out << toUtf8(lines);
        return fail(io, "cannot read " + path + ": " + read.error);
    }
    lines.append(std::to_string(cheats) + " cheats in " + std::to_string(games) + " games\n");
    io.out << toUtf8(lines);
    return cheats == 0 ? kProblems : kDone;
}

} // namespace kiv::cli
