// File > Import Cheat Files... and File > Export Cheats...: other emulators' cheat files.

#include "window/main/form_kiv_editor.h"

#include "database/games_store.h"
#include "window/cheat_files/export_cheats_dialog.h"
#include "window/cheat_files/import_cheat_files_dialog.h"

namespace kiv {

void formKIVEditor::importCheatFiles() {
    if (!letFieldsGo()) {
        return;
    }
    ImportCheatFilesDialog dialog(document_, services_.prompts, this, dat_.table(services_.prompts, this, caption_));
    connect(&dialog, &ImportCheatFilesDialog::stored, this, &formKIVEditor::showImported);
    dialog.exec();
}

void formKIVEditor::showImported(const GamesStoreResult& stored) {
    // The store checked everything in and left nothing checked out: the list is filled anew.
    fillGames(listFilter_);
    if (!stored.games.empty()) {
        showFound(stored.games.front(), {});
    }
    followHistory();
}

void formKIVEditor::exportCheats() {
    // The export reads the checked-out game's edited copy itself.
    ExportCheatsDialog(document_, services_.prompts, this, dat_.table(services_.prompts, this, caption_),
                       &services_.settings)
        .exec();
}

} // namespace kiv
