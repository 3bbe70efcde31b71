// The commands on a database's health: lint, search.

#include "base/cp1252.h"
#include "cli/commands.h"
#include "database/lint.h"

namespace kiv::cli {

int lintCommand(const Streams& io, const Words& words) {
    const auto args = parseCommand(io, words, {}, 1, 1);
    Document document;
    if (!args || !openDatabase(io, document, args->positionals[0])) {
        return kFailed;
    }
    const LintReport report = lintDatabase(document.dbcontent);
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

} // namespace kiv::cli
