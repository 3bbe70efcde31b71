#pragma once
// The "Game" frame: the region buttons, the game list with its hidden IDs, and the find box. It shows
// the rows the window gives it and tells the window what the user chose.

#include "database/game_list.h"
#include "window/panels/frame_panel.h"
#include "window/panels/game_list_model.h"
#include "window/widgets/toggle_group.h"

#include <optional>
#include <string>

class QLineEdit;
class QListView;
class QPushButton;

namespace kiv {

class GameListPanel : public FramePanel {
    Q_OBJECT
public:
    explicit GameListPanel(QWidget* parent);

    // Shows the rows of a listing, with its count as the list's tooltip; nothing is selected.
    void showListing(GameListing listing);
    GameListModel& rows() const { return *games; }
    // The first row of the key at or after `from`.
    std::optional<std::size_t> rowOfKey(const std::string& key, std::size_t from = 0) const;
    // A game inserted, renamed or removed at a row; the count in the tooltip follows an insertion.
    void insertGame(std::size_t row, GameRow game);
    void replaceGame(std::size_t row, GameRow game) { games->replaceGame(row, std::move(game)); }
    void removeGame(std::size_t row) { games->removeGame(row); }

    std::optional<std::size_t> selectedRow() const;
    // The selected game's key; "#" when no game is selected.
    std::string selectedKey() const;
    // The name of the selected game; empty when none is.
    std::string selectedName() const;
    // Selects the row (none: clears the selection); the selection's reaction runs unless signals are
    // blocked.
    void selectRow(std::optional<std::size_t> row);

    void clearRegion() { opGameList->clear(); }
    void selectRegion(std::size_t index) { opGameList->select(index); }
    // Asks for every game to be listed: the find box emptied and "All" chosen.
    void showAllGames();
    // The window kept the list as it was: the region buttons show its filter again.
    void revertFilterChoice();

    // The controls the window's Tab order and its sort progress need.
    QListView* list() const { return lstGames; }
    QList<QWidget*> tabOrder() const;

signals:
    // A region button or Find chose the filter of the list.
    void filterChosen(const std::string& filter);
    // The user selected a game, or clicked the selected one again.
    void gameChosen();
    void deletePressed();
    void textEditorRequested();
    void menuRequested(const QPoint& globalPosition);
    void characterRefused(const QString& character);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    void chooseFilter(const std::string& filter);
    void findClicked();
    void typeAhead();
    void moveSelection(int step);

    // The row selected when the left button went down on the list: a click on the selected row chooses
    // the game again (to edit it anew), as a click on another row does.
    std::optional<std::size_t> rowBeforePress_;
    // The region button down for the list shown; none for a list of the find box or before the first.
    std::optional<std::size_t> listedRegion_;

    ToggleGroup* opGameList = nullptr;
    QListView* lstGames = nullptr;
    GameListModel* games = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* btnFind = nullptr;
};

} // namespace kiv
