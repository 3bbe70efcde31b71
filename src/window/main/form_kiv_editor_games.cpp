// The game list: filling and filtering it, selecting a game, Delete Game and Sort Games.

#include "window/main/form_kiv_editor.h"

#include "database/cheat_listing.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/database_text.h"

#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>

namespace kiv {

void formKIVEditor::fillGames(std::string_view filter) {
    BusyCursor busy;
    {
        const QSignalBlocker quietGames(games_);
        const QSignalBlocker quietCheats(cheats_);
        GameListing listing = document_.fillGames(filter, progressSink());
        listFilter_ = filter;
        cheats_->clear();
        games_->showListing(std::move(listing));
    }
    clearEditor(EditorMode::Idle);
    state_.removeEnabled = false;
    showState();
    status_->showCredits();
}

void formKIVEditor::showLoadedDatabase() {
    watchOpenFile();
    games_->clearRegion();
    games_->selectRegion(3);
    showTitle();
    status_->showCredits();
    // Typing goes to the list at once, and the arrows move through its games.
    games_->list()->setFocus();
}

std::string formKIVEditor::selectedGameKey() const {
    return games_->selectedKey();
}

void formKIVEditor::gameSelected() {
    if (hasTypedEdits()) {
        const std::optional<std::size_t> row = games_->selectedRow();
        const std::string chosen = selectedGameKey();
        if (!leaveForSelection()) {
            return;
        }
        // A store may have put a new game's row in: the game chosen is found again by its key.
        const QSignalBlocker quiet(games_);
        games_->selectRow(!row ? std::nullopt
                          : *row < games_->rows().size() && games_->rows().row(*row).key() == chosen
                              ? row
                              : games_->rowOfKey(chosen));
    }
    resetEditor(EditorMode::GameEditing);
    if (!games_->selectedRow()) {
        return;
    }
    const std::string key = selectedGameKey();
    showGame(key);
    fillCheats(key);
}

void formKIVEditor::deleteGame() {
    if (!games_->selectedRow()) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    const std::string key = selectedGameKey();
    if (ask(QStringLiteral("Do you want to delete '") + toQString(key) + QStringLiteral("'?"), Answer::Cancel) !=
        Answer::Yes) {
        return;
    }
    removeGame(key);
}

void formKIVEditor::removeGame(const std::string& key) {
    const auto row = games_->selectedRow();
    BusyCursor busy;
    if (!document_.removeGame(key, games_->selectedName(), progressSink())) {
        return;
    }
    {
        const QSignalBlocker quietGames(games_);
        const QSignalBlocker quietCheats(cheats_);
        cheats_->clear();
        if (row) {
            games_->removeGame(*row);
        }
        games_->selectRow(std::nullopt);
    }
    // Nothing of the deleted game stays in the editor.
    resetEditor(EditorMode::Idle);
    state_.removeEnabled = false;
    showState();
}

void formKIVEditor::showSortProgress(std::size_t row, std::string_view block) {
    const QSignalBlocker quietGames(games_);
    const QSignalBlocker quietCheats(cheats_);
    games_->selectRow(row);
    cheats_->showProgress(listCheatNames(block));
    games_->list()->repaint();
    cheats_->list()->repaint();
}

void formKIVEditor::sortGames() {
    if (!letFieldsGo()) {
        return;
    }
    if (ask(QStringLiteral("Do you want to sort the game list?\r\nWARNING: The sort may take a long time to process"),
            Answer::Cancel) != Answer::Yes) {
        return;
    }
    setWindowTitle(QStringLiteral("Sorting... Please wait, this process may take a long time[*]"));
    fillGames("");
    {
        BusyCursor busy;
        // Every game passes through the game list and the cheat list, at the pace the screen can show.
        PaintThrottle throttle;
        withinMemory([&] {
            document_.sortGames([&](std::size_t row, std::string_view block) {
                if (row < games_->rows().size() && throttle.due()) {
                    showSortProgress(row, block);
                }
            });
        });
    }
    fillGames("");
    showTitle();
}

} // namespace kiv
