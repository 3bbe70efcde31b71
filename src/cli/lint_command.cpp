// lint: the findings of the whole database, of the rules chosen, less those of a baseline.

#include "base/cp1252.h"
#include "cli/commands.h"
#include "cli/dat_option.h"
#include "cli/json_lines.h"
#include "database/lint.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/dat_disc_names.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace kiv::cli {

namespace {

using Json = nlohmann::json;

// Printed lines go to UTF-8 in batches of this size, which stay in the processor cache.
constexpr std::size_t kBatch = 64 * 1024;
const LintRuleRow& rowOf(LintRule rule) {
    return lintRules()[static_cast<std::size_t>(rule)];
}

// What makes a finding the same in another release of the database: its rule, game, cheat and detail,
// whatever lines were added or removed before it. UTF-8, as a baseline holds it.
std::string identity(std::string_view rule, std::string_view key, std::string_view name, std::string_view detail,
                     const std::vector<std::size_t>& lines) {
    std::string same(rule);
    same.append(1, '\0').append(key).append(1, '\0').append(name).append(1, '\0');
    return same.append(detailWithoutLines(detail, lines));
}

// The findings of an earlier `lint --json`, each as often as it was reported; nothing after reporting a
// file that cannot be read or is no such output.
std::optional<std::unordered_map<std::string, std::size_t>> readBaseline(const Streams& io, const std::string& named) {
    const ReadResult read = realFileSystem().readWholeFile(pathFromUtf8(named));
    if (!read.ok) {
        fail(io, "cannot read " + named + ": " + read.error);
        return std::nullopt;
    }
    std::unordered_map<std::string, std::size_t> findings;
    std::size_t number = 0;
    for (std::size_t start = 0; start < read.data.size();) {
        const std::size_t end = std::min(read.data.find('\n', start), read.data.size());
        const std::string_view line = std::string_view(read.data).substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const Json record = Json::parse(line, nullptr, false);
        if (record.is_object() && record.contains("summary")) {
            continue;
        }
        try {
            ++findings[identity(record.at("rule").get<std::string>(), record.at("key").get<std::string>(),
                                record.at("name").get<std::string>(), record.at("detail").get<std::string>(),
                                record.at("lines").get<std::vector<std::size_t>>())];
        } catch (const Json::exception&) {
            fail(io, named + " is not the output of kivdb lint --json: line " + std::to_string(number));
            return std::nullopt;
        }
    }
    return findings;
}

// The rules reported, by rule: those of --rule (every one without it), less those of --ignore.
std::vector<bool> reportedRules(const ParsedArguments& args) {
    std::vector<bool> reported(lintRules().size(), !args.has("--rule"));
    for (const std::string& rule : args.all("--rule")) {
        reported[static_cast<std::size_t>(*lintRuleNamed(rule))] = true;
    }
    for (const std::string& rule : args.all("--ignore")) {
        reported[static_cast<std::size_t>(*lintRuleNamed(rule))] = false;
    }
    return reported;
}

} // namespace

int lintCommand(const Streams& io, const ParsedArguments& args) {
    LintOptions options;
    bool datGiven = false;
    const std::optional<DatTable> dat = readDatOption(io, args, datGiven);
    if (!dat) {
        return kFailed;
    }
    if (datGiven) {
        options.discNames = datDiscNames(*dat);
    }
    if (const std::optional<std::string> target = args.value("--target")) {
        options.target = cheatFileWriter(*writtenFormatNamed(*target)).target;
    }
    const std::vector<bool> reported = reportedRules(args);
    for (const std::string& rule : args.all("--rule")) {
        const LintRuleRow& row = rowOf(*lintRuleNamed(rule));
        if ((row.needsTarget && !args.has("--target")) || (row.needsDat && !datGiven)) {
            return usageError(io, "--rule " + rule + " needs " + (row.needsTarget ? "--target" : "--dat"));
        }
    }
    std::optional<std::unordered_map<std::string, std::size_t>> baseline;
    if (const std::optional<std::string> file = args.value("--baseline")) {
        baseline = readBaseline(io, *file);
        if (!baseline) {
            return kFailed;
        }
    }
    Document document;
    if (!openDatabase(io, document, args.positionals[0], Input::StandardInputToo)) {
        return kFailed;
    }
    // The report is printed as it is found, a batch of lines at a time.
    const bool json = args.has("--json");
    std::string lines;
    std::size_t findings = 0, games = 0, lastGame = 0;
    lintDatabase(document.text(), options, [&](const LintFinding& finding) {
        if (!reported[static_cast<std::size_t>(finding.rule)]) {
            return;
        }
        const std::string_view rule = lintRuleName(finding.rule);
        const std::string key = toUtf8(finding.key), name = toUtf8(finding.listedName), detail = toUtf8(finding.detail);
        if (baseline) {
            const auto known = baseline->find(identity(rule, key, name, detail, finding.lines));
            if (known != baseline->end() && known->second > 0) {
                --known->second;
                return;
            }
        }
        games += findings == 0 || finding.gameRow != lastGame;
        lastGame = finding.gameRow;
        ++findings;
        if (json) {
            lines.append(JsonObject()
                             .text("rule", rule)
                             .text("key", key)
                             .text("name", name)
                             .text("detail", detail)
                             .numbers("lines", finding.lines)
                             .line());
        } else {
            lines.append(rule).append("\t").append(key).append("\t").append(name).append("\t").append(detail);
            lines.append("\n");
        }
        if (lines.size() >= kBatch) {
            io.out << lines;
            lines.clear();
        }
    });
    io.out << lines;
    if (json) {
        printSummary(io.out, JsonObject().number("findings", findings).number("games", games));
    } else {
        io.out << counted(findings, "finding") << " in " << counted(games, "game") << "\n";
    }
    return findings == 0 ? kDone : kProblems;
}

} // namespace kiv::cli
