/*
 * Collects the text blocks of the games to export and has them written as cheat files on another
 * thread behind a progress window. The blocks are views into the document's text and its edited
 * copy, not copies, so the document must stay alive and unchanged from exportedBlocks until run
 * returns. A failure or warning from the writing is shown once, after the progress window has
 * gone.
 */
#include "window/cheat_files/cheat_files_export.h"

#include "database/layout.h"
#include "interchange/formats/cheat_file_batch.h"
#include "window/widgets/progress_window.h"

#include <new>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Export Cheats");

} // namespace

// With no game checked out and allGames false the result is empty, which the caller has to treat
// as nothing to export.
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
    // With no game checked out this is npos, which no header position equals, so every block then
    // comes from the text.
    const std::size_t checkedOut = document.isCheckedOut() ? findGameBlock(text, document.selectedGame()) : npos;
    forEachHeaderLine(text, [&](std::size_t position, std::string_view) {
        // With headers at 0, 120 and 300 and the game at 120 checked out, the second block is the
        // edited copy and the others are cut from the text.
        blocks.push_back(position == checkedOut ? std::string_view(document.gameCopy())
                                                : text.substr(position, blockEnd(text, position) - position));
    });
    return blocks;
}

CheatFilesExport::CheatFilesExport(const Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat)
    : document_(document), prompts_(prompts), owner_(owner), dat_(dat) {}

std::optional<CheatFilesExported> CheatFilesExport::run(const std::vector<std::string_view>& blocks, CheatFormat format,
                                                        const std::filesystem::path& folder, bool replace) {
    try {
        CheatFilesExported result;
        ProgressWindow progress(kCaption, owner_);
        const auto label = [&](std::size_t done) {
            return QStringLiteral("Exporting game %1 of %2").arg(done).arg(blocks.size());
        };
        // The returned flag is not looked at: a cancelled export still has files to report, so its
        // result goes back to the caller like a full one.
        progress.runInBackground(blocks.size(), label, [&](FilesRun& run) {
            // Cancel stops between games; the files written by then stay.
            result = exportCheatFileBatch(document_.fileSystem(), blocks,
                                          {format, folder, replace, false, document_.file(), dat_}, &run);
        });
        progress.hide();
        // A failure takes the place of a warning, so at most one message appears.
        if (const std::string& shown = result.failure.empty() ? result.warning : result.failure; !shown.empty()) {
            prompts_.message(
                owner_, {kCaption, QString::fromStdString(shown), MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
        }
        return result;
    } catch (const std::bad_alloc&) {
        prompts_.message(owner_, {kCaption, QStringLiteral("Not enough memory to finish this."), MessageIcon::Error,
                                  MessageButtons::Ok, Answer::Ok});
        return std::nullopt;
    }
}

} // namespace kiv
