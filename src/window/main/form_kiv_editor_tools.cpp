// The tools of the main window: Find Cheat, favourites, the "Game ID:" button, the text editor, the
// web links and About, and Import from HTML.

#include "window/main/form_kiv_editor.h"

#include "database/favorites.h"
#include "database/game_text.h"
#include "database/import_store.h"
#include "database/layout.h"
#include "interchange/page/html_import.h"
#include "interchange/page/import_dialog.h"
#include "interchange/page/page_title.h"
#include "window/html_import/form_import_html.h"
#include "window/panels/cheat_editor_panel.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"
#include "window/platform/web_address.h"
#include "window/platform/web_addresses.h"
#include "window/text_editor/form_cheat_text_editor.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/database_text.h"

namespace kiv {

namespace {

constexpr const char* kPublicationYears = "2026";

GameRow gameRowOf(const std::string& key) {
    const GameKey parts = GameKey::parse(key).value_or(GameKey{key, {}});
    return {std::string(parts.name), std::string(parts.id)};
}

// The years of publication with the holder of the rights, an empty line, then the maker's pages.
QString aboutText() {
    QString text = QStringLiteral("KIV Cheat Database Editor %1\r\nCopyright %2 the editor's contributors.\r\n")
                       .arg(QLatin1String(KIV_VERSION), QLatin1String(kPublicationYears));
    for (const std::string_view page : web::kMakerPages) {
        if (!page.empty()) {
            text += QStringLiteral("\r\n") + toQString(page);
        }
    }
    return text;
}

} // namespace

// Find Cheat.

std::string formKIVEditor::askFindCheatText() {
    const QString answer =
        services_.prompts.input(this, {QStringLiteral("Find Cheat"), QStringLiteral("Enter text to find:"), QString()});
    return toDatabaseBytes(answer).value_or(std::string());
}

void formKIVEditor::findCheat() {
    showFoundCheat(cheatFinder_.findCheat(cheats_->names(), [this] { return askFindCheatText(); }));
}

void formKIVEditor::findNext() {
    showFoundCheat(
        cheatFinder_.findNext(cheats_->names(), cheats_->selectedRow(), [this] { return askFindCheatText(); }));
}

void formKIVEditor::showFoundCheat(std::optional<std::size_t> row) {
    if (row) {
        cheats_->selectRow(row);
        focusFound();
    }
}

// Favourites.

std::filesystem::path formKIVEditor::favoritesPath() const {
    return services_.programDirectory / kFavoritesFileName;
}

void formKIVEditor::addToFavorites() {
    const FavoritesOutcome outcome = kiv::addToFavorites(document_, favoritesPath());
    if (outcome.failed) {
        showError(QString::fromStdString(outcome.message));
    }
}

void formKIVEditor::switchToFavorites() {
    if (!letFieldsGo()) {
        return;
    }
    const SwitchOutcome outcome =
        kiv::switchToFavorites(document_, favoritesPath(), [this] { return saveDatabase(document_.file()); });
    if (outcome.reloaded) {
        showLoadedDatabase();
    }
    if (outcome.failed && !outcome.message.empty()) {
        showError(QString::fromStdString(outcome.message));
    }
}

// The "Game ID:" button of the cheat editor.

// The text editor.

void formKIVEditor::textEditor() {
    if (!letFieldsGo()) {
        return;
    }
    const std::optional<std::string> block = editableGameText(document_);
    if (!block) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    const std::string selectedCheat = cheats_->selectedName();
    formCheatTextEditor editor(services_.prompts, this);
    editor.load(*block, selectedCheat);
    editor.exec();
    if (!editor.appliedText()) {
        return;
    }
    BusyCursor busy;
    const std::string oldKey = document_.selectedGame();
    const AppliedGameText applied = applyGameText(document_, *editor.appliedText(), progressSink());
    if (applied.listChanged) {
        // Under the list's filter, as the region buttons and the find box show it.
        fillGames(listFilter_);
        if (!applied.key.empty()) {
            showFound(applied.key, {});
        }
        return;
    }
    // The same game under a new name or ID: its row shows them, and its cheats are listed anew.
    if (const std::optional<std::size_t> row = games_->rowOfKey(oldKey)) {
        games_->replaceGame(*row, gameRowOf(applied.key));
    }
    // The editor shows what the text holds now: the cheat that was selected, when it is still there.
    resetEditor(EditorMode::GameEditing);
    showGame(applied.key);
    listCheats();
    if (!selectedCheat.empty()) {
        cheats_->selectRow(cheats_->rowOfName(selectedCheat));
    }
}

// Web links.

void formKIVEditor::openLink(std::string_view address) {
    services_.openLink(toQString(address));
}

void formKIVEditor::gameInfo() {
    if (!games_->selectedRow()) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    openLink(gameInfoAddress(web::kSearch, games_->selectedName()));
}

void formKIVEditor::about() {
    inform(aboutText());
    openLink(web::kMakerPages[0]);
}

// Import from HTML.

void formKIVEditor::insertCreatedGame(std::size_t row, const std::string& key) {
    // A list that shows only some regions may hold fewer rows than the database has games before it.
    if (row > games_->rows().size()) {
        return;
    }
    games_->insertGame(row, gameRowOf(key));
    games_->selectRow(row);
}

void formKIVEditor::importHtml() {
    if (!letFieldsGo()) {
        return;
    }
    const QString chosen =
        services_.prompts.openFile(this, {QStringLiteral("Web Pages|*.htm*;*.?htm*;*.asp;*.php|All files (*.*)|*.*"),
                                          QStringLiteral("Import Codes from Web Page"), QString(), QString()});
    const std::filesystem::path path = pathOf(chosen);
    FileSystem& fs = document_.fileSystem();
    if (chosen.isEmpty() || !fileExists(path, fs)) {
        return;
    }
    status_->show(QStringLiteral("Importing HTML..."));
    ReadResult page;
    std::string title;
    {
        BusyCursor busy;
        page = fs.readWholeFile(path);
        if (page.ok) {
            title = findPageTitle(page.data);
        }
    }
    if (!page.ok) {
        status_->showCredits();
        showError(QStringLiteral("Cannot read ") + displayPath(path) + QStringLiteral("\r\n") +
                  QString::fromStdString(page.error));
        return;
    }

    formImportHTML dialog(services_.prompts, services_.discDrives, fs, this);
    const std::optional<std::size_t> row = games_->selectedRow();
    const GameRow* selected = row ? &games_->rows().row(*row) : nullptr;
    dialog.fill(openImportDialog(title, selected ? std::string_view(selected->name) : std::string_view(),
                                 selected ? std::optional<std::string_view>(selected->id) : std::nullopt));
    dialog.exec();
    const ImportSettings settings = dialog.settings();
    if (settings.GameTitle.empty()) {
        status_->showCredits();
        return;
    }
    if (settings.AllowWildcards &&
        services_.prompts.message(this, {applicationTitle(), toQString(kWildcardWarning), MessageIcon::Error,
                                         MessageButtons::YesNo, Answer::Yes}) != Answer::Yes) {
        status_->showCredits();
        return;
    }
    {
        BusyCursor busy;
        const std::vector<Cheat> cheats =
            readPageCheats(std::move(page.data), settings.Category, settings.AllowWildcards);
        const ImportStoreResult stored =
            storeImportedCheats(document_, importTargetOf(settings), cheats, games_->rows().size(), progressSink());
        const std::string key = GameKey{settings.GameTitle, settings.GameID}.format();
        if (stored.newGame) {
            insertCreatedGame(stored.newGameRow, key);
        }
        listCheats();
        // The store checked the game out: it is the one selected, with its cheats and none of the
        // fields shown before.
        if (!stored.newGame) {
            if (games_->selectedRow() && selectedGameKey() == key) {
                gameSelected();
            } else {
                showFound(key, {});
            }
        }
    }
    inform(toQString(kImportDoneMessage));
    status_->showCredits();
}

} // namespace kiv
