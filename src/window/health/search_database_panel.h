#pragma once
// Search Database: every cheat of every game whose name or comment holds the typed text, or whose code
// lines hold the typed hex digits, listed as the user types; a double click or Enter asks the owner to
// select the game and the cheat. A panel the main window docks beside its lists, so that the user can go on
// editing with the results open; the owner searches again after each change of the text.

#include "window/platform/prompts.h"
#include "window/widgets/database_text_source.h"

#include <QWidget>

#include <cstddef>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kiv {

class SearchHitsModel;
struct CountedHits;

class SearchDatabasePanel : public QWidget {
    Q_OBJECT
public:
    // At most this many cheats are listed, so that a search for a common text stays quick while typing.
    static constexpr std::size_t kListedCheats = 1000;

    SearchDatabasePanel(Prompts& prompts, DatabaseTextSource source, QWidget* parent,
                        std::size_t listedCheats = kListedCheats);

    // Searches again for the same text in the database as it stands now (the owner calls it when the text
    // has changed); the chosen row and the scrolled place stay where the new list still has them.
    void searchAgain();

signals:
    // The user chose a cheat found: select this game and cheat.
    void cheatChosen(const QString& key, const QString& listedName);
    void closeRequested();

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    // Searches the database as it stands now for the text of the field.
    void search();
    void showHits(CountedHits found);
    void showNoHits(const QString& reason);

    Prompts& prompts_;
    DatabaseTextSource source_;
    std::size_t listedCheats_;
    SearchHitsModel* hits_ = nullptr;

    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkCodes = nullptr;
    QTableView* tblResults = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace kiv
