/*
 * Turns the results of single files and games into one outcome for a whole batch, with its totals,
 * report and messages. The import first looks for an error in any file, then gathers the notes and
 * games of all files and stores the games in a single call. The export passes the blocks on and
 * collects what comes back through a callback, then translates the totals into a failure, a
 * warning or a closing note.
 */
#include "interchange/formats/cheat_file_batch.h"

#include "base/path_text.h"
#include "base/text.h"

#include <algorithm>
#include <iterator>

namespace kiv {

std::string CheatFilesImported::summary() const {
    return counted(stored.cheats, "cheat") + " imported into " + counted(stored.games.size(), "game") + " from " +
           counted(files, "file") + ", " + counted(report.size(), "note");
}

std::string importError(const std::vector<FileImport>& imports) {
    const auto failed = std::find_if(imports.begin(), imports.end(),
                                     [](const FileImport& imported) { return !imported.error.empty(); });
    return failed == imports.end() ? std::string() : failed->error;
}

CheatFilesImported importCheatFileBatch(Document& document, std::vector<FileImport> imports, const Progress& progress) {
    CheatFilesImported result;
    // Checked before anything is moved or stored, so one failed file leaves the document
    // untouched.
    result.error = importError(imports);
    if (!result.error.empty()) {
        return result;
    }
    std::vector<GameImport> games;
    for (FileImport& imported : imports) {
        // A skipped file has no format: it is not counted, yet its notes still reach the report.
        result.files += imported.format ? 1 : 0;
        std::move(imported.notes.begin(), imported.notes.end(), std::back_inserter(result.report));
        std::move(imported.games.begin(), imported.games.end(), std::back_inserter(games));
    }
    result.stored = storeImportedGames(document, std::move(games), progress);
    return result;
}

std::string CheatFilesExported::summary() const {
    return counted(cheats, "cheat") + " exported to " + counted(files, "file") + ", " + counted(notes, "note");
}

CheatFilesExported exportCheatFileBatch(FileSystem& fs, const std::vector<std::string_view>& blocks,
                                        const ExportRequest& request, FilesRun* run,
                                        const std::function<void(ReportLine&&)>& each) {
    CheatFilesExported result;
    // Every note passes through here, so the count is right whether the line is handed on or kept.
    const auto report = [&](ReportLine line) {
        ++result.notes;
        if (each) {
            each(std::move(line));
        } else {
            result.report.push_back(std::move(line));
        }
    };
    const ExportSummary summary = exportCheatFiles(
        fs, blocks, request,
        [&](ExportedGame&& game) {
            for (LossEvent& event : game.notes) {
                report({game.key, std::move(event)});
            }
        },
        run);
    result.cheats = summary.cheats;
    result.files = summary.files;
    // This error ends the work here: the totals so far are kept, but no warning or closing note is
    // added.
    if (!summary.error.empty()) {
        result.failure = summary.error;
        return result;
    }
    // Single files that failed do not end the function, so a warning and the closing note can
    // still follow.
    if (summary.failed > 0) {
        result.failure = counted(summary.failed, "file") + " could not be written (see the notes)";
    }
    if (!summary.notDurable.empty()) {
        result.warning = utf8FromPath(request.folder) +
                         ": the files were written, but may not survive a power cut: the folder could not be flushed "
                         "to disk.\r\n" +
                         summary.notDurable;
    }
    // Fewer games done than blocks given means an early stop: 10 blocks with 7 done give "3 games
    // not exported". The line's key is empty, as it is about no single game.
    if (summary.games < blocks.size()) {
        report({{},
                {kNoGame,
                 {},
                 LossKind::FileSkipped,
                 "the export stopped: " + counted(blocks.size() - summary.games, "game") + " not exported"}});
    }
    return result;
}

} // namespace kiv
