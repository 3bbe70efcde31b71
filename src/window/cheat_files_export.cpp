/*
 * Exports games as cheat files of another emulator and sums up what was written and lost.
 * exportedBlocks() picks the text of the games, and run() plans the files and writes them in the
 * background behind a progress window. The writes are then matched with the plan by index to build
 * the counts, the report and at most one message for a failure or warning.
 */
#include "window/cheat_files_export.h"

#include "database/layout.h"
#include "interchange/export_plan.h"
#include "window/progress_window.h"

#include <new>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Export Cheats");

} // namespace

QString CheatFilesExportResult::summary() const {
    return QStringLiteral("%1 cheats exported to %2 files, %3 notes").arg(cheats).arg(files).arg(report.size());
}

// The blocks are views into the document's own text, so the document must not change until the
// export is over.
std::vector<std::string_view> exportedBlocks(const Document& document, bool allGames) {
    std::vector<std::string_view> blocks;
    if (!document.isCheckedOut()) {
        // With no game checked out there is no selected game to export, and the list stays empty.
        if (!allGames) {
            return blocks;
        }
    } else if (!allGames) {
        blocks.push_back(document.gamecontent());
        return blocks;
    }
    const std::string_view text = document.dbcontent();
    // npos equals no header's position, so with nothing checked out each block comes from the
    // database text.
    const std::size_t checkedOut = document.isCheckedOut() ? findGameBlock(text, document.selectedgame()) : npos;
    forEachHeaderLine(text, [&](std::size_t position, std::string_view) {
        // The checked-out game stands in its usual place but with the text being edited, so that
        // its changes are exported too.
        blocks.push_back(position == checkedOut ? std::string_view(document.gamecontent())
                                                : text.substr(position, blockEnd(text, position) - position));
    });
    return blocks;
}

CheatFilesExport::CheatFilesExport(const Document& document, Prompts& prompts, QWidget* owner)
    : document_(document), prompts_(prompts), owner_(owner) {}

std::optional<CheatFilesExportResult> CheatFilesExport::run(const std::vector<std::string_view>& blocks,
                                                            CheatTarget target, const std::filesystem::path& folder,
                                                            bool replace) {
    try {
        std::vector<PlannedFile> planned;
        std::vector<ExportWrite> writes;
        ProgressWindow progress(kCaption, owner_);
        const auto label = [&](std::size_t done) {
            return QStringLiteral("Exporting game %1 of %2").arg(done).arg(blocks.size());
        };
        progress.runInBackground(blocks.size(), label, [&](FilesRun& run) {
            planned = planExport(blocks, target, folder);
            for (PlannedFile& file : planned) {
                // Looked at between files only: a stop lets the file in hand be finished.
                if (run.stopped) {
                    break;
                }
                // One entry per file tried, in the plan's order: writes[i] belongs to planned[i],
                // and `writes` may be the shorter list.
                writes.push_back(writePlannedFile(document_.fileSystem(), file, replace, document_.dbfile()));
                ++run.done;
                // No further file is tried after a failure, so a failed write can only be the last
                // entry; the code below relies on that.
                if (writes.back().status == ExportWrite::Status::Failed) {
                    break;
                }
            }
        });
        // Hidden before any message, as the object itself lives on to the end of the block.
        progress.hide();

        CheatFilesExportResult result;
        std::string warning;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const PlannedFile& file = planned[i];
            const ExportWrite& write = writes[i];
            if (write.status == ExportWrite::Status::Written) {
                ++result.files;
                result.cheats += file.exported.file->cheats;
                // Only the first warning is kept, so many files with the same trouble cost the
                // user one message.
                if (warning.empty()) {
                    warning = write.outcome.warning();
                }
            }
            // Notes are reported for each file tried, written or not; files never reached add
            // none.
            for (const std::vector<LossEvent>* events : {&file.notes, &file.exported.events}) {
                for (const LossEvent& event : *events) {
                    result.report.push_back({file.exported.key, event});
                }
            }
        }
        // A failure takes precedence: a warning from an earlier file is then not shown.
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
        // A failed file counts as tried and has its own line above. With 10 games and a failure at
        // the third, `writes` holds 3 and the report says 7 were not exported.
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
        // Files written before memory ran out stay in the folder; the caller gets no result to
        // report.
        prompts_.message(owner_, {kCaption, QStringLiteral("Not enough memory to finish this."), MessageIcon::Error,
                                  MessageButtons::Ok, Answer::Ok});
        return std::nullopt;
    }
}

} // namespace kiv
