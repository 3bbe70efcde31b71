#include "window/cheat_files/cheat_files_export.h"

#include "database/layout.h"
#include "interchange/formats/export_run.h"
#include "window/platform/platform.h"
#include "window/widgets/progress_window.h"

#include <new>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Export Cheats");

} // namespace

QString CheatFilesExportResult::summary() const {
    return QStringLiteral("%1 cheats exported to %2 files, %3 notes").arg(cheats).arg(files).arg(report.size());
}

std::vector<std::string_view> exportedBlocks(const Document& document, bool allGames) {
    std::vector<std::string_view> blocks;
    if (!document.isCheckedOut()) {
        if (!allGames) {
            return blocks;
        }
    } else if (!allGames) {
        blocks.push_back(document.gameCopy());
        return blocks;
    }
    const std::string_view text = document.text();
    const std::size_t checkedOut = document.isCheckedOut() ? findGameBlock(text, document.selectedGame()) : npos;
    forEachHeaderLine(text, [&](std::size_t position, std::string_view) {
        blocks.push_back(position == checkedOut ? std::string_view(document.gameCopy())
                                                : text.substr(position, blockEnd(text, position) - position));
    });
    return blocks;
}

CheatFilesExport::CheatFilesExport(const Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat)
    : document_(document), prompts_(prompts), owner_(owner), dat_(dat) {}

std::optional<CheatFilesExportResult> CheatFilesExport::run(const std::vector<std::string_view>& blocks,
                                                            CheatFormat format, const std::filesystem::path& folder,
                                                            bool replace) {
    try {
        CheatFilesExportResult result;
        ExportSummary summary;
        ExportRequest request;
        request.format = format;
        request.folder = folder;
        request.replace = replace;
        request.database = document_.file();
        request.dat = dat_;
        ProgressWindow progress(kCaption, owner_);
        const auto label = [&](std::size_t done) {
            return QStringLiteral("Exporting game %1 of %2").arg(done).arg(blocks.size());
        };
        // Cancel stops between games; the files written by then stay.
        progress.runInBackground(blocks.size(), label, [&](FilesRun& run) {
            summary = exportCheatFiles(
                document_.fileSystem(), blocks, request,
                [&](ExportedGame&& game) {
                    for (LossEvent& event : game.notes) {
                        result.report.push_back({game.key, std::move(event)});
                    }
                },
                &run);
        });
        progress.hide();
        result.files = summary.files;
        result.cheats = summary.cheats;
        QString problem;
        if (!summary.error.empty()) {
            problem = QString::fromStdString(summary.error);
        } else if (summary.failed > 0) {
            problem = QStringLiteral("%1 of the files could not be written: the report says why.").arg(summary.failed);
        } else if (!summary.notDurable.empty()) {
            problem = displayPath(folder) +
                      QStringLiteral(": the files were written, but may not survive a power cut: the folder could "
                                     "not be flushed to disk.\r\n") +
                      QString::fromStdString(summary.notDurable);
        }
        if (!problem.isEmpty()) {
            prompts_.message(owner_, {kCaption, problem, MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
        }
        if (summary.error.empty() && summary.games < blocks.size()) {
            result.report.push_back({{},
                                     {kNoGame,
                                      {},
                                      LossKind::FileSkipped,
                                      "the export stopped: " + std::to_string(blocks.size() - summary.games) +
                                          " games were not exported"}});
        }
        return result;
    } catch (const std::bad_alloc&) {
        prompts_.message(owner_, {kCaption, QStringLiteral("Not enough memory to finish this."), MessageIcon::Error,
                                  MessageButtons::Ok, Answer::Ok});
        return std::nullopt;
    }
}

} // namespace kiv
