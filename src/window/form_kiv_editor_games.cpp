// The game list: filling and filtering it, selecting a game, Delete Game and Sort Games.

#include "window/form_kiv_editor.h"

#include "database/cheat_listing.h"
#include "window/busy_cursor.h"
#include "window/cheat_list_panel.h"
#include "window/database_text.h"
#include "window/game_list_panel.h"

#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>

namespace kiv {

// Keeps the game list, the cheat list and the editor in step while games are listed, selected,
// deleted or sorted. Selecting a game puts its key into the editor and then has FillCheats check
// it out and list its cheats. Filling and deleting change both lists with their signals blocked,
// so no selection handling starts halfway, and reset the editor themselves afterwards.
void formKIVEditor::FillGames(std::string_view filter) {
    BusyCursor busy;
    {
        const QSignalBlocker quietGames(games_);
        const QSignalBlocker quietCheats(cheats_);
        GameListing listing = document_.FillGames(filter, progressSink());
        // Callers also pass listFilter_ itself as the filter, so the filter is used before this
        // assignment.
        listFilter_ = filter;
        cheats_->clear();
        games_->showListing(std::move(listing));
    }
    ResetEditor(EditorMode::Idle);
    // Set after ResetEditor, which replaces the whole of state_; showState then passes it to the
    // panels.
    state_.removeEnabled = false;
    showState();
    status_->showCredits();
}

std::string formKIVEditor::SelectedGameKey() const {
    return games_->selectedKey();
}

void formKIVEditor::gameSelected() {
    // Comes before the row check, so losing the selection empties the editor too.
    ResetEditor(EditorMode::GameEditing);
    if (!games_->selectedRow()) {
        return;
    }
    const std::string key = SelectedGameKey();
    ShowGame(key);
    // Last, because for a game new to the database this resets the editor to Idle.
    FillCheats(key);
}

void formKIVEditor::DeleteGame() {
    if (!games_->selectedRow()) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    const std::string key = SelectedGameKey();
    if (ask(QStringLiteral("Do you want to delete '") + toQString(key) + QStringLiteral("'?"), Answer::Cancel) !=
        Answer::Yes) {
        return;
    }
    RemoveGame(key);
}

void formKIVEditor::RemoveGame(const std::string& key) {
    const auto row = games_->selectedRow();
    BusyCursor busy;
    // On failure the lists and the editor stay as they were.
    if (!document_.RemoveGame(key, games_->selectedName(), progressSink())) {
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
    ResetEditor(EditorMode::Idle);
    state_.removeEnabled = false;
    showState();
}

void formKIVEditor::showSortProgress(std::size_t row, std::string_view block) {
    const QSignalBlocker quietGames(games_);
    const QSignalBlocker quietCheats(cheats_);
    games_->selectRow(row);
    cheats_->showProgress(listCheatNames(block));
    // The sort holds the event loop, so the lists are painted at once.
    games_->list()->repaint();
    cheats_->list()->repaint();
}

void formKIVEditor::SortGames() {
    if (ask(QStringLiteral("Do you want to sort the game list?\r\nWARNING: The sort may take a long time to process"),
            Answer::Cancel) != Answer::Yes) {
        return;
    }
    setWindowTitle(QStringLiteral("Sorting... Please wait, this process may take a long time[*]"));
    // Unfiltered, so that the rows the sort reports can be matched to list rows.
    FillGames("");
    {
        BusyCursor busy;
        // Every game passes through the game list and the cheat list, at the pace the screen can show.
        PaintThrottle throttle;
        withinMemory([&] {
            document_.SortGames([&](std::size_t row, std::string_view block) {
                if (row < games_->rows().size() && throttle.due()) {
                    showSortProgress(row, block);
                }
            });
        });
    }
    // Runs even if memory ran out, replacing the progress display with the document's current
    // games.
    FillGames("");
    showTitle();
}

} // namespace kiv
