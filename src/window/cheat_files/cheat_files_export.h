#pragma once
// Exporting games into other emulators' cheat files from the window: the files planned and written on
// another thread while the progress shows and Cancel can stop it (the files written by then stay), then
// the report. The document is only read.

#include "cheats/code_support.h"
#include "database/document.h"
#include "interchange/formats/cheat_file_batch.h"
#include "window/platform/prompts.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class QWidget;

namespace kiv {

// The blocks to export: the checked-out game's, or every game's, in text order; the checked-out game's
// block is its edited copy.
std::vector<std::string_view> exportedBlocks(const Document& document, bool allGames);

class CheatFilesExport {
public:
    // With `dat`, libretro files are named after the DAT's disc names.
    CheatFilesExport(const Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat = nullptr);

    // Exports the blocks; files that cannot be written are in the report, and told. Nothing when memory ran
    // out (which has been shown).
    std::optional<CheatFilesExported> run(const std::vector<std::string_view>& blocks, CheatFormat format,
                                          const std::filesystem::path& folder, bool replace);

private:
    const Document& document_;
    Prompts& prompts_;
    QWidget* owner_;
    const DatTable* dat_;
};

} // namespace kiv
