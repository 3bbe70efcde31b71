#include "interchange/formats/cheat_file_batch.h"

#include "base/text.h"
#include "interchange/formats/export_plan.h"

#include <algorithm>
#include <iterator>

namespace kiv {

namespace {

// As many files as the file layer makes durable at once.
constexpr std::size_t kMostFilesPerBatch = 128;

} // namespace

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
    result.error = importError(imports);
    if (!result.error.empty()) {
        return result;
    }
    std::vector<GameImport> games;
    for (FileImport& imported : imports) {
        result.files += imported.format ? 1 : 0;
        std::move(imported.notes.begin(), imported.notes.end(), std::back_inserter(result.report));
        std::move(imported.games.begin(), imported.games.end(), std::back_inserter(games));
    }
    result.stored = storeImportedGames(document, std::move(games), progress);
    return result;
}

std::string CheatFilesExported::summary() const {
    return counted(cheats, "cheat") + " exported to " + counted(files, "file") + ", " + counted(report.size(), "note");
}

CheatFilesExported exportCheatFileBatch(FileSystem& fs, const std::vector<std::string_view>& blocks,
                                        const ExportRequest& request, FilesRun* run) {
    std::vector<PlannedFile> planned = planExport(blocks, request.format, request.folder, request.dat);
    std::vector<ExportWrite> writes;
    if (request.dryRun) {
        writes = checkPlannedFiles(fs, planned, request.replace, request.database);
    } else {
        // The files go out in batches made durable together, which is many times faster than file by file;
        // a stop comes between batches. They grow from one file, so that a stop soon after the start comes
        // at once.
        const std::span<PlannedFile> files(planned);
        for (std::size_t first = 0, size = 1; first < files.size() && !(run && run->stopped);
             first += size, size = std::min(size * 2, kMostFilesPerBatch)) {
            const std::span<PlannedFile> batch = files.subspan(first, std::min(size, files.size() - first));
            std::vector<ExportWrite> done = writePlannedFiles(fs, batch, request.replace, request.database);
            const bool failed = done.size() < batch.size() || done.back().status == ExportWrite::Status::Failed;
            if (run) {
                run->done += done.size();
            }
            std::move(done.begin(), done.end(), std::back_inserter(writes));
            if (failed) {
                break;
            }
        }
    }
    CheatFilesExported result;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const PlannedFile& file = planned[i];
        const ExportWrite& write = writes[i];
        if (write.status == ExportWrite::Status::Failed) {
            result.failure = write.outcome.message();
            result.report.push_back({file.exported.key, {kNoGame, {}, LossKind::FileSkipped, result.failure}});
            continue;
        }
        if (write.status == ExportWrite::Status::Written) {
            ++result.files;
            result.cheats += file.exported.file->cheats;
            if (result.warning.empty()) {
                result.warning = write.outcome.warning();
            }
        }
        for (const LossEvent& event : reportedNotes(file, write.status)) {
            result.report.push_back({file.exported.key, event});
        }
    }
    if (writes.size() < blocks.size()) {
        result.report.push_back(
            {{},
             {kNoGame,
              {},
              LossKind::FileSkipped,
              "the export stopped: " + counted(blocks.size() - writes.size(), "game") + " not exported"}});
    }
    return result;
}

} // namespace kiv
