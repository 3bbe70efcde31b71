// Check Database and Search Database: dialogs over the whole database that stay open beside the
// window; a finding chosen in them is selected in the window's lists.

#include "window/main/form_kiv_editor.h"

#include "window/health/check_database_dialog.h"
#include "window/health/search_database_dialog.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/widgets/database_text.h"

#include <QTimer>

namespace kiv {

namespace {

// Brings a dialog that may be hidden or behind the window to the front.
void present(QDialog* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

DatabaseTextSource formKIVEditor::databaseText() {
    // The dialogs look at what the user sees: the edits of the checked-out game included.
    return [this]() -> const std::string& {
        document_.checkIn();
        return document_.text();
    };
}

void formKIVEditor::checkDatabase() {
    if (!checkDialog_) {
        checkDialog_ = new CheckDatabaseDialog(databaseText(), this);
        connect(checkDialog_, &CheckDatabaseDialog::cheatChosen, this, &formKIVEditor::showChosen);
    }
    present(checkDialog_);
    checkDialog_->runCheck();
}

void formKIVEditor::searchDatabase() {
    if (!searchDialog_) {
        searchDialog_ = new SearchDatabaseDialog(services_.prompts, databaseText(), this);
        connect(searchDialog_, &SearchDatabaseDialog::cheatChosen, this,
                [this](const QString& key, const QString& listedName) {
                    showChosen(key, listedName, std::string::npos, std::string::npos);
                });
        searchAgain_ = new QTimer(this);
        searchAgain_->setSingleShot(true);
        searchAgain_->setInterval(0);
        connect(searchAgain_, &QTimer::timeout, searchDialog_, &SearchDatabaseDialog::searchAgain);
    } else if (searchDialog_->isHidden()) {
        // The text may have changed while the list was closed.
        searchDialog_->searchAgain();
    }
    present(searchDialog_);
}

void formKIVEditor::followText() {
    if (document_.revision() == seenRevision_) {
        return;
    }
    seenRevision_ = document_.revision();
    if (searchDialog_ && searchDialog_->isVisible()) {
        searchAgain_->start();
    }
}

void formKIVEditor::showChosen(const QString& key, const QString& listedName, std::size_t gameRow,
                               std::size_t cheatRow) {
    // The dialogs list only texts of the database, which the codec always takes back.
    showFound(toDatabaseBytes(key).value_or(std::string()), toDatabaseBytes(listedName).value_or(std::string()),
              gameRow, cheatRow);
    activateWindow();
}

void formKIVEditor::showFound(const std::string& key, const std::string& listedName, std::size_t gameRow,
                              std::size_t cheatRow) {
    std::optional<std::size_t> game = games_->rowOfKey(key);
    // A filtered list cannot tell which of the rows of a repeated header line is the found one.
    const bool repeated = game && games_->rowOfKey(key, *game + 1);
    if (!listFilter_.empty() && (!game || (repeated && gameRow != std::string::npos))) {
        games_->showAllGames();
        game = games_->rowOfKey(key);
    }
    // The row is checked against the key: the text may have changed since the dialog looked at it.
    if (listFilter_.empty() && gameRow < games_->rows().size() && games_->rows().row(gameRow).key() == key) {
        game = gameRow;
    }
    selectListed(game, listedName, cheatRow);
}

} // namespace kiv
