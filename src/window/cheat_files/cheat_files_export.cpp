#include "window/cheat_files/cheat_files_export.h"

#include "database/layout.h"
#include "interchange/formats/export_plan.h"
#include "window/widgets/progress_window.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <span>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Export Cheats");
// As many files as the file layer makes durable at once.
constexpr std::size_t kMostFilesPerBatch = 128;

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
        std::vector<PlannedFile> planned;
        std::vector<ExportWrite> writes;
        ProgressWindow progress(kCaption, owner_);
        const auto label = [&](std::size_t done) {
            return QStringLiteral("Exporting game %1 of %2").arg(done).arg(blocks.size());
        };
        progress.runInBackground(blocks.size(), label, [&](FilesRun& run) {
            planned = planExport(blocks, format, folder, dat_);
            // The files go out in batches made durable together, which is many times faster than file by
            // file; Cancel stops between batches. They grow from one file, so that a Cancel soon after
            // the start stops at once.
            const std::span<PlannedFile> files(planned);
            for (std::size_t first = 0, size = 1; first < files.size() && !run.stopped;
                 first += size, size = std::min(size * 2, kMostFilesPerBatch)) {
                const std::span<PlannedFile> batch = files.subspan(first, std::min(size, files.size() - first));
                std::vector<ExportWrite> done =
                    writePlannedFiles(document_.fileSystem(), batch, replace, document_.file());
                const bool failed = done.size() < batch.size() || done.back().status == ExportWrite::Status::Failed;
                run.done += done.size();
                writes.insert(writes.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
                if (failed) {
                    break;
                }
            }
        });
        progress.hide();

        CheatFilesExportResult result;
        std::string warning;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const PlannedFile& file = planned[i];
            const ExportWrite& write = writes[i];
            if (write.status == ExportWrite::Status::Written) {
                ++result.files;
                result.cheats += file.exported.file->cheats;
                if (warning.empty()) {
                    warning = write.outcome.warning();
                }
            }
            for (const LossEvent& event : reportedNotes(file, write.status)) {
                result.report.push_back({file.exported.key, event});
            }
        }
        if (!writes.empty() && writes.back().status == ExportWrite::Status::Failed) {
            const std::string failure = writes.back().outcome.message();
            prompts_.message(owner_, {kCaption, QString::fromStdString(failure), MessageIcon::Error, MessageButtons::Ok,
                                      Answer::Ok});
            result.report.push_back(
                {planned[writes.size() - 1].exported.key, {kNoGame, {}, LossKind::FileSkipped, failure}});
        } else if (!warning.empty()) {
            prompts_.message(owner_, {kCaption, QString::fromStdString(warning), MessageIcon::Error, MessageButtons::Ok,
                                      Answer::Ok});
        }
        if (writes.size() < blocks.size()) {
            result.report.push_back({{},
                                     {kNoGame,
                                      {},
                                      LossKind::FileSkipped,
                                      "the export stopped: " + std::to_string(blocks.size() - writes.size()) +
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
