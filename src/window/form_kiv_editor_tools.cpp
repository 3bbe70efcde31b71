// The tools of the main window: Find Cheat, favourites, the "Game ID:" button, the text editor, the
// web links and About, and Import from HTML.

#include "window/form_kiv_editor.h"

#include "base/web_address.h"
#include "base/web_addresses.h"
#include "database/favorites.h"
#include "database/game_text.h"
#include "database/layout.h"
#include "interchange/html_import.h"
#include "interchange/import_store.h"
#include "interchange/page_title.h"
#include "window/busy_cursor.h"
#include "window/database_text.h"
#include "window/form_cheat_text_editor.h"
#include "window/form_import_html.h"
#include "window/platform.h"
#include "window/user_settings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace kiv {

namespace {

// Runs `clicked` when the left mouse button is pressed on the watched widget.
class ClickFilter : public QObject {
public:
    // The filter is a child of the widget it watches and is destroyed with it, so the caller
    // creates it with new and never deletes it. Whatever `clicked` captures must stay valid for as
    // long as that widget lives.
    ClickFilter(QWidget* watched, std::function<void()> clicked) : QObject(watched), clicked_(std::move(clicked)) {
        watched->installEventFilter(this);
    }

protected:
    // The event type is tested before the cast, since only then is the event known to be a
    // QMouseEvent. Returning true keeps the press from the widget itself; other events and other
    // buttons pass through. In a double click Qt sends the second press as MouseButtonDblClick, so
    // `clicked` runs once, not twice.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            clicked_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> clicked_;
};

// Searches the rows of the list as it stands, not the database, so a game that the list does not
// hold gives nullopt. With a repeated key the first row wins.
std::optional<std::size_t> rowOfKey(const GameListModel& games, const std::string& key) {
    for (std::size_t row = 0; row < games.size(); ++row) {
        if (games.row(row).key() == key) {
            return row;
        }
    }
    return std::nullopt;
}

// A key that GameKey::parse rejects is not lost: the whole of it becomes the name, with an empty
// ID.
GameRow gameRowOf(const std::string& key) {
    const GameKey parts = GameKey::parse(key).value_or(GameKey{key, {}});
    return {std::string(parts.name), std::string(parts.id)};
}

QString aboutText() {
    QString text = QStringLiteral("KIV Cheat Database Editor %1, copyright the editor's contributors.\r\n")
                       .arg(QLatin1String(KIV_VERSION));
    // Empty entries are skipped, so they leave no blank lines in the box.
    for (const std::string_view page : web::kMakerPages) {
        if (!page.empty()) {
            text += QStringLiteral("\r\n") + toQString(page);
        }
    }
    return text;
}

} // namespace

// The actions and the widgets must exist before this runs. findChild gives null for a name that no
// action bears, and connect then only prints a warning, so a misspelt name shows up at run time as
// a missing connection, not as a build error.
void formKIVEditor::connectTools() {
    const auto on = [this](const char* name, auto&& slot) {
        connect(findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    // The stored lambda copies the string_view, not its characters, so `address` must point to
    // text that outlives the window, as the web:: constants do. `on` is held by reference, but is
    // used only while connectTools runs.
    const auto link = [this, &on](const char* name, std::string_view address) {
        on(name, [this, address] { openLink(address); });
    };
    on("mnuFileImport", [this] { ImportHTML(); });
    on("mnuEditGameInfo", [this] { GameInfo(); });
    link("mnuEditGamesReviews", web::kReviews);
    on("mnuEditFindCheat", [this] { FindCheat(); });
    on("mnuEditFindNext", [this] { FindNext(); });
    on("mnuEditTextEditor", [this] { TextEditor(); });
    on("mnuEditAddToFavorites", [this] { AddToFavorites(); });
    on("mnuEditSwitchToFavorites", [this] { SwitchToFavorites(); });
    link("mnuHelpKivHome", web::kCheatTool);
    link("mnuHelpCodeCreatorClub", web::kCodeClub);
    link("mnuHelpGameBuster", web::kCodeSite);
    link("mnuHelpVgs", web::kFirstEmulator);
    link("mnuHelpBleem", web::kSecondEmulator);
    on("mnuHelpAbout", [this] { About(); });

    connect(btnGetID, &QPushButton::clicked, this, &formKIVEditor::btnGetID_Click);
    connect(lstGames, &QListView::doubleClicked, this, [this] { TextEditor(); });
    connect(lstCheats, &QListWidget::itemDoubleClicked, this, [this] { TextEditor(); });
    lblCredits->setToolTip(toQString(web::kCredits));
    new ClickFilter(lblCredits, [this] { openLink(web::kCredits); });
}

// Find Cheat.

std::vector<std::string> formKIVEditor::cheatNames() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(lstCheats->count()));
    for (int i = 0; i < lstCheats->count(); ++i) {
        // Position i must stay row i, because selectCheat uses the finder's result as a row
        // number. A name that cannot be converted therefore becomes an empty string instead of
        // being left out: rows A, ?, C give {"A", "", "C"}, and a match on C is still row 2.
        names.push_back(toDatabaseBytes(lstCheats->item(i)->text()).value_or(std::string()));
    }
    return names;
}

// Without a match the current row stays as it is.
void formKIVEditor::selectCheat(std::optional<std::size_t> row) {
    if (row) {
        lstCheats->setCurrentRow(static_cast<int>(*row));
    }
}

std::string formKIVEditor::askFindCheatText() {
    const QString answer =
        services_.prompts.input(this, {QStringLiteral("Find Cheat"), QStringLiteral("Enter text to find:"), QString()});
    // Text that cannot be converted to the database's bytes counts as an empty answer.
    return toDatabaseBytes(answer).value_or(std::string());
}

void formKIVEditor::FindCheat() {
    // The prompt is passed as a function, so cheatFinder_ decides whether and when the user is
    // asked.
    selectCheat(cheatFinder_.FindCheat(cheatNames(), [this] { return askFindCheatText(); }));
}

void formKIVEditor::FindNext() {
    // With no cheat selected the finder gets nullopt as its starting point, not row 0, so it can
    // tell the two cases apart.
    const std::optional<int> selected = selectedCheatRow();
    const std::optional<std::size_t> from =
        selected ? std::optional<std::size_t>(static_cast<std::size_t>(*selected)) : std::nullopt;
    selectCheat(cheatFinder_.FindNext(cheatNames(), from, [this] { return askFindCheatText(); }));
}

// Favourites.

std::filesystem::path formKIVEditor::favoritesPath() const {
    return services_.programDirectory / kFavoritesFileName;
}

void formKIVEditor::AddToFavorites() {
    // The kiv:: is needed: inside the class the plain name finds the member function, which hides
    // the free function of the same name.
    const FavoritesOutcome outcome = kiv::AddToFavorites(document_, favoritesPath());
    if (outcome.failed) {
        showError(QString::fromLocal8Bit(outcome.message));
    }
}

void formKIVEditor::SwitchToFavorites() {
    // Saving is handed over as a function, so SwitchToFavorites decides whether it happens.
    // dbfile() is read when that function is called, not here.
    const SwitchOutcome outcome =
        kiv::SwitchToFavorites(document_, favoritesPath(), [this] { return SaveDatabase(document_.dbfile()); });
    if (outcome.reloaded) {
        opGameList->clear();
        opGameList->select(3);
        status_->showCredits();
    }
    // Tested apart from `reloaded`, so an error can be shown even after the list was refreshed. A
    // failure without a message is passed over silently.
    if (outcome.failed && !outcome.message.empty()) {
        showError(QString::fromLocal8Bit(outcome.message));
    }
}

// The "Game ID:" button of the cheat editor.

void formKIVEditor::btnGetID_Click() {
    const std::string id = GetID(services_.discDrives, document_.fileSystem());
    // When no ID was found, what the user has typed in the field stays.
    if (!id.empty()) {
        txtID->setText(toQString(id));
    }
}

// The text editor.

void formKIVEditor::TextEditor() {
    // The editor works on a copy of the game's text; the document is changed further down, by
    // applyGameText, and only if the user applied something.
    const std::optional<std::string> block = editableGameText(document_);
    if (!block) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    std::string findtext;
    if (const std::optional<int> row = selectedCheatRow()) {
        findtext = toDatabaseBytes(lstCheats->item(*row)->text()).value_or(std::string());
    }
    formCheatTextEditor editor(services_.prompts, this);
    editor.load(*block, findtext);
    editor.exec();
    if (!editor.appliedText()) {
        return;
    }
    // Created after the dialog has closed, so that the user does not edit under a wait cursor; it
    // lasts until the method returns.
    BusyCursor busy;
    // Taken before applyGameText, which can give the game another key. The list still holds the
    // old one: after a change from "Foo" to "Bar" the row is found as "Foo" and then rewritten as
    // "Bar".
    const std::string oldKey = document_.selectedgame();
    const AppliedGameText applied = applyGameText(document_, *editor.appliedText(), progressSink());
    if (applied.listChanged) {
        FillGames("");
        // Refilling the list makes earlier row numbers worthless, so the game is looked up again
        // by its key. If the key is empty or the list does not show the game, no row is selected
        // here.
        if (const std::optional<std::size_t> row = rowOfKey(*games, applied.key); row && !applied.key.empty()) {
            selectGameRow(row);
        }
        return;
    }
    // The same game under a new name or ID: its row shows them, and its cheats are listed anew.
    if (const std::optional<std::size_t> row = rowOfKey(*games, oldKey)) {
        games->replaceGame(*row, gameRowOf(applied.key));
    }
    ShowGame(applied.key);
    ListCheats();
}

// Web links.

void formKIVEditor::openLink(std::string_view address) {
    services_.openLink(toQString(address));
}

void formKIVEditor::GameInfo() {
    const std::optional<std::size_t> row = selectedGameRow();
    if (!row) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    openLink(gameInfoAddress(web::kSearch, games->row(*row).name));
}

void formKIVEditor::About() {
    inform(aboutText());
    openLink(web::kMakerPages[0]);
}

// Import from HTML.

void formKIVEditor::insertCreatedGame(std::size_t row, const std::string& key) {
    // A list that shows only some regions may hold fewer rows than the database has games before it.
    if (row > games->size()) {
        // The game is then in the database but gets no row: with 12 games listed, row 40 has no
        // place here. Row 12 is still accepted and appends at the end.
        return;
    }
    games->insertGame(row, gameRowOf(key));
    selectGameRow(row);
    // The tooltip holds a fixed number, so it has to be written again after each insertion.
    lstGames->setToolTip(QString::number(games->size()) + QStringLiteral(" games listed"));
}

void formKIVEditor::ImportHTML() {
    const QString chosen =
        services_.prompts.openFile(this, {QStringLiteral("Web Pages|*.htm*;*.?htm*;*.asp;*.php|All files (*.*)|*.*"),
                                          QStringLiteral("Import Codes from Web Page"), QString(), QString()});
    const std::filesystem::path path = pathOf(chosen);
    FileSystem& fs = document_.fileSystem();
    // A cancelled prompt and a file that does not exist both end here, before the status line is
    // touched. Each later way out must call showCredits, or "Importing HTML..." stays on the line.
    if (chosen.isEmpty() || !FileExists(path, fs)) {
        return;
    }
    status_->show(QStringLiteral("Importing HTML..."));
    ReadResult page;
    std::string title;
    {
        // The inner block ends the busy cursor before an error box or the import dialog opens.
        BusyCursor busy;
        page = fs.readWholeFile(path);
        if (page.ok) {
            title = findPageTitle(page.data);
        }
    }
    if (!page.ok) {
        status_->showCredits();
        showError(QStringLiteral("Cannot read ") + chosen + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(page.error));
        return;
    }

    formImportHTML dialog(services_.prompts, services_.discDrives, fs, this);
    const std::optional<std::size_t> row = selectedGameRow();
    // Without a selected game the name is empty but the ID is nullopt, which differs from a
    // selected game whose ID is empty.
    dialog.fill(openImportDialog(title, row ? std::string_view(games->row(*row).name) : std::string_view(),
                                 row ? std::optional<std::string_view>(games->row(*row).id) : std::nullopt));
    dialog.exec();
    const ImportSettings settings = dialog.settings();
    // The result of exec() is not looked at; an empty GameTitle is what marks the import as given
    // up.
    if (settings.GameTitle.empty()) {
        status_->showCredits();
        return;
    }
    // The question comes up only when wildcards are allowed, and anything but Yes stops the import
    // before the document is changed.
    if (settings.AllowWildcards &&
        services_.prompts.message(this, {applicationTitle(), toQString(kWildcardWarning), MessageIcon::Error,
                                         MessageButtons::YesNo, Answer::Yes}) != Answer::Yes) {
        status_->showCredits();
        return;
    }
    {
        BusyCursor busy;
        const std::vector<ImportedCheat> cheats =
            readPageCheats(std::move(page.data), settings.Category, settings.AllowWildcards);
        const ImportStoreResult stored =
            storeImportedCheats(document_, importTargetOf(settings), cheats, games->size(), progressSink());
        // A game that already existed has its row. For a new one insertCreatedGame comes first, as
        // it selects the row, and ListCheats then lists the imported cheats.
        if (stored.newGame) {
            insertCreatedGame(stored.gameindex, GameKey{settings.GameTitle, settings.GameID}.format());
        }
        ListCheats();
    }
    inform(toQString(kImportDoneMessage));
    status_->showCredits();
}

} // namespace kiv
