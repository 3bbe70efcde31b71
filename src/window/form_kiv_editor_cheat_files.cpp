// File > Import Cheat Files... and File > Export Cheats...: other emulators' cheat files.

#include "window/form_kiv_editor.h"

#include "interchange/games_store.h"
#include "window/form_export_cheats.h"
#include "window/form_import_cheat_files.h"

namespace kiv {

void formKIVEditor::ImportCheatFiles() {
    formImportCheatFiles dialog(document_, services_.prompts, this, dat_.table(services_.prompts, this, caption_));
    connect(&dialog, &formImportCheatFiles::stored, this, &formKIVEditor::showImported);
    dialog.exec();
}

void formKIVEditor::showImported(const GamesStoreResult& stored) {
    // The store checked everything in and left nothing checked out: the list is filled anew.
    FillGames(listFilter_);
    if (!stored.games.empty()) {
        showFound(stored.games.front(), {});
    }
    followHistory();
}

void formKIVEditor::ExportCheats() {
    // The export reads the checked-out game's edited copy itself.
    formExportCheats(document_, services_.prompts, this, dat_.table(services_.prompts, this, caption_)).exec();
}

} // namespace kiv
