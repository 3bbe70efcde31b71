// Undo and redo of the document's steps, shown where they happened, and the title that tells whether
// the text differs from the saved one.

#include "window/main/form_kiv_editor.h"

#include "database/layout.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/platform/platform.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/database_text.h"

#include <QAction>

namespace kiv {

namespace {

// The memory the undo history may hold; the oldest steps beyond it are forgotten (the last one is
// always kept, however large). A Sort Games step of a 75 MiB database holds about 2 MiB, a Merge
// Database step the blocks it replaced, and once undone the games it brought.
constexpr std::size_t kHistoryBudget = std::size_t{256} << 20;

// A step's name in a menu item: its "&" are shown, not taken as access letters.
QString menuText(const char* caption, const HistoryStep* step) {
    QString text = QLatin1String(caption);
    if (step) {
        text += QLatin1Char(' ') + toQString(step->name.text()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    return text;
}

} // namespace

void formKIVEditor::undoCommand() {
    moveInHistory(true);
}

void formKIVEditor::redoCommand() {
    moveInHistory(false);
}

void formKIVEditor::moveInHistory(bool back) {
    // Stored typed changes are the step done last now: undoing or redoing at once would take them back,
    // or find nothing to redo.
    if (const TypedEdits edits = settleTypedEdits(); edits == TypedEdits::Kept || edits == TypedEdits::Stored) {
        return;
    }
    std::optional<ShownStep> shown;
    {
        BusyCursor busy;
        if (!withinMemory([&] { shown = back ? document_.undo() : document_.redo(); })) {
            return;
        }
    }
    if (!shown) {
        return;
    }
    // The list shows the games as they are now, with the place of the step selected.
    fillGames(listFilter_);
    showPlace(shown->place);
}

void formKIVEditor::showPlace(const StepPlace& place) {
    // A step that took its game away leaves the list as it is: only a game that is there is worth
    // listing every game for, when the list's filter hides it.
    if (place.gameKey.empty() ||
        (!games_->rowOfKey(place.gameKey) && findGameBlock(document_.text(), place.gameKey) == std::string::npos)) {
        return;
    }
    showFound(place.gameKey, place.cheatName);
}

void formKIVEditor::selectListed(std::optional<std::size_t> game, const std::string& listedName, std::size_t cheatRow) {
    if (!game) {
        return;
    }
    games_->selectRow(game);
    // The fields' typed changes kept the game that was selected.
    if (listedName.empty() || games_->selectedRow() != game) {
        return;
    }
    cheats_->selectRow(
        cheats_->rowListing(listedName, cheatRow == std::string::npos ? std::nullopt : std::optional(cheatRow)));
}

void formKIVEditor::followHistory() {
    const TextHistory& history = document_.history();
    if (const std::size_t steps = history.undoSteps() + history.redoSteps(); steps != historySteps_) {
        document_.limitHistory(kHistoryBudget);
        historySteps_ = history.undoSteps() + history.redoSteps();
    }
    mnuEditUndo->setText(menuText("&Undo", history.nextUndo()));
    mnuEditUndo->setEnabled(history.nextUndo() != nullptr);
    mnuEditRedo->setText(menuText("&Redo", history.nextRedo()));
    mnuEditRedo->setEnabled(history.nextRedo() != nullptr);
    setWindowModified(document_.modified());
    followText();
}

void formKIVEditor::showTitle() {
    const std::filesystem::path& file = document_.file();
    setWindowTitle(file.empty() ? caption_ + QStringLiteral("[*]")
                                : displayPath(file.filename()) + QStringLiteral("[*] - ") + caption_);
    setWindowModified(document_.modified());
}

} // namespace kiv
