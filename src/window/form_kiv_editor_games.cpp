// The game list: filling and filtering it, the type-ahead search, selecting a game, Delete Game and
// Sort Games.

#include "window/form_kiv_editor.h"

#include "database/cheat_listing.h"
#include "window/busy_cursor.h"
#include "window/database_text.h"
#include "window/quiet_selection.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

namespace kiv {

void formKIVEditor::FillGames(std::string_view filter) {
    BusyCursor busy;
    QString tooltip;
    {
        QuietSelection quiet(selectionReactions_);
        GameListing listing = document_.FillGames(filter, progressSink());
        tooltip = toQString(listing.tooltip());
        lstCheats->clear();
        games->setRows(std::move(listing.rows));
    }
    ResetEditor(false, false);
    btnRemove->setEnabled(false);
    lstGames->setToolTip(tooltip);
    status_->showCredits();
}

std::optional<std::size_t> formKIVEditor::selectedGameRow() const {
    const QModelIndexList selected = lstGames->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(selected.first().row());
}

std::string formKIVEditor::SelectedGameKey() const {
    const auto row = selectedGameRow();
    return row ? games->row(*row).key() : std::string("#");
}

void formKIVEditor::selectGameRow(std::optional<std::size_t> row) {
    if (!row) {
        lstGames->selectionModel()->clearSelection();
        lstGames->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = games->index(static_cast<int>(*row));
    lstGames->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    lstGames->scrollTo(index);
}

void formKIVEditor::gameSelected() {
    ResetEditor(false, true);
    if (!selectedGameRow()) {
        return;
    }
    const std::string key = SelectedGameKey();
    ShowGame(key);
    FillCheats(key);
}

void formKIVEditor::regionSelected(std::size_t index) {
    FillGames(kRegionFilters[index]);
}

void formKIVEditor::findClicked() {
    opGameList->clear();
    const std::optional<std::string> filter = toDatabaseBytes(txtFind->text());
    FillGames(filter.value_or(std::string()));
}

void formKIVEditor::typeAhead() {
    const std::optional<std::string> prefix = toDatabaseBytes(txtFind->text());
    if (prefix && !prefix->empty()) {
        selectGameRow(games->typeAhead(*prefix));
    }
    QPalette colours = txtFind->palette();
    colours.setColor(QPalette::Text, selectedGameRow() ? Qt::blue : Qt::red);
    txtFind->setPalette(colours);
}

void formKIVEditor::moveGameSelection(int step) {
    const auto row = selectedGameRow();
    if (step > 0) {
        const std::size_t next = row ? *row + 1 : 0;
        if (next < games->size()) {
            selectGameRow(next);
        }
        return;
    }
    if (row && *row > 0) {
        selectGameRow(*row - 1);
    } else {
        selectGameRow(std::nullopt);
    }
}

void formKIVEditor::DeleteGame() {
    if (!selectedGameRow()) {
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
    const auto row = selectedGameRow();
    const std::string name = row ? games->row(*row).name : std::string();
    BusyCursor busy;
    if (!document_.RemoveGame(key, name, progressSink())) {
        return;
    }
    {
        QuietSelection quiet(selectionReactions_);
        lstCheats->clear();
        btnRemove->setEnabled(false);
        lstCheats->setToolTip({});
        if (row) {
            games->removeGame(*row);
        }
        selectGameRow(std::nullopt);
    }
    status_->showCredits();
}

void formKIVEditor::SortGames() {
    if (ask(QStringLiteral("Do you want to sort the game list?\r\nWARNING: The sort may take a long time to process"),
            Answer::Cancel) != Answer::Yes) {
        return;
    }
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Sorting... Please wait, this process may take a long time"));
    FillGames("");
    {
        BusyCursor busy;
        // Every game passes through the game list and the cheat list, at the pace the screen can show.
        PaintThrottle throttle;
        withinMemory([&] {
            document_.SortGames([&](std::size_t row, std::string_view block) {
                if (row >= games->size() || !throttle.due()) {
                    return;
                }
                QuietSelection quiet(selectionReactions_);
                selectGameRow(row);
                lstCheats->clear();
                for (const std::string& name : listCheatNames(block)) {
                    lstCheats->addItem(toQString(name));
                }
                lstGames->repaint();
                lstCheats->repaint();
            });
        });
    }
    FillGames("");
    setWindowTitle(caption);
}

} // namespace kiv
