#pragma once
// The main window: it holds the open document and the panels that show it (the game list, the cheat
// list, the cheat editor and the menu bar) and wires them: each command reads the panels, lets the
// document do the work, and shows the outcome.
//
// A new menu command is a member function added in createMenus (form_kiv_editor_menus.cpp) with one
// MainMenuBar::item statement; a dialog goes through services_.prompts or is a class of its own that
// the command opens. showPlace selects a game and a cheat as the user would.

#include "database/cheat_edits.h"
#include "database/document.h"
#include "database/find_cheat.h"
#include "window/discs/disc_dat.h"
#include "window/main/editor_state.h"
#include "window/panels/anchored_layout.h"
#include "window/platform/cdrom_drives.h"
#include "window/platform/prompts.h"
#include "window/platform/web_links.h"
#include "window/widgets/database_text_source.h"
#include "window/widgets/status_line.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDockWidget;
class QLabel;
class QTimer;

namespace kiv {

class ChangedOnDiskBar;
class CheatEditorPanel;
class CheatListPanel;
class CheckDatabasePanel;
class FileWatch;
class GameListPanel;
class MainMenuBar;
class RecentFilesMenu;
class SearchDatabasePanel;
class UserSettings;
struct GamesStoreResult;

// What became of typed changes of the editor's fields when the editor was to let them go.
enum class TypedEdits {
    None,      // there were none
    Stored,    // stored, as Update or Add stores
    Discarded, // dropped: the fields show what they showed before
    Kept,      // still in the fields: the user chose Cancel, or the check refused the store
};

// What the window needs from outside; tests give scripted prompts and their own folders.
struct EditorServices {
    Prompts& prompts;
    UserSettings& settings;
    std::filesystem::path programDirectory;
    FileSystem& fileSystem = realFileSystem();
    // The tools: web links and the CD-ROM drives of the "Game ID:" buttons.
    LinkOpener openLink = openWebAddress;
    DiscDrives& discDrives = mountedCdroms();
};

class formKIVEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit formKIVEditor(EditorServices services, QWidget* parent = nullptr);
    ~formKIVEditor() override;

    // Start-up: the disclaimer once per user, the credit line, then `file` or else codelist.inf of the
    // program directory.
    void start(const std::filesystem::path& file = {});

    const Document& document() const { return document_; }

    // Selects the game of the key when the list shows it, then the cheat listed under the name, as
    // clicks on them would; what is not listed stays unselected.
    void showPlace(const StepPlace& place);

    // File menu.
    void openDatabase(std::filesystem::path path);
    bool saveDatabase(const std::filesystem::path& defaultFilename);
    void mergeDatabase();
    void exportToEpsxe();
    // Edit menu.
    void deleteGame();
    void sortGames();

    // Cheats frame.
    void addCommand();
    void updateCommand();
    void removeCommand();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A database file dropped on the window is opened, after the save question.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Construction, in this order.
    void createWidgets();
    void layOutWidgets();
    void createMenus();
    void connectSignals();
    // The size and place the user last gave the window, or else the designed size in the middle of the
    // screen.
    void restorePlace();

    // Messages titled with the window's caption.
    Answer ask(const QString& text, Answer defaultAnswer);
    void inform(const QString& text);
    void showError(const QString& text);
    void refuseCharacter(const QString& character);
    // Saving before the document is given up; false when the user keeps it.
    bool confirmDiscard();
    // Runs a step that holds a whole database in memory; when memory runs out, says so and gives false.
    // The document stays as it was: its steps build the new text before they replace the old one.
    bool withinMemory(const std::function<void()>& step);
    Progress progressSink();

    // File menu (form_kiv_editor_files.cpp).
    // The save dialog of a file that gets `extension` unless it ends with it; the chosen path, or empty
    // when the user cancelled.
    QString saveDialog(const FileRequest& request, std::string_view extension);
    void newCommand();
    void openCommand();
    void saveCommand();
    void saveAsCommand();
    // Opens a file the user named without a dialog (a recent file, a dropped one): one that is missing
    // or empty is reported and leaves the recent files.
    void openFile(const QString& name);
    void rememberFile(const std::filesystem::path& path);
    // The folder the database dialogs start in: the open database's, or else the program's.
    QString databaseFolder() const;

    // The game list (form_kiv_editor_games.cpp).
    void fillGames(std::string_view filter);
    // A database just loaded: every game listed, the title naming it, the focus on the list.
    void showLoadedDatabase();
    std::string selectedGameKey() const;
    void gameSelected();
    void removeGame(const std::string& key);
    void showSortProgress(std::size_t row, std::string_view block);

    // The cheat list and the editor (form_kiv_editor_cheats.cpp).
    void fillCheats(const std::string& key);
    void showCheatNames(const std::vector<std::string>& names);
    void listCheats();
    void cheatSelected();
    void resetEditor(EditorMode mode);
    // The editor emptied and its state reset, not yet shown.
    void clearEditor(EditorMode mode);
    void showGame(const std::string& key);
    void showCheat(const std::string& key, const std::string& listedName);
    // The editor's state in every control of the Cheats and Cheat frames, with the live check.
    void showState();
    void showCheck();
    // Reactions of the editor's controls.
    void markModified(bool fieldNotEmpty);
    void codesChanged(bool notEmpty);
    void jokerClicked();
    void onlyClicked();

    // The commands of the Cheats frame (form_kiv_editor_commands.cpp).
    // Writes the trimmed values back and, for a failure, shows its message and moves the focus.
    bool showValidation(const CheatValidation& validation);
    void enterAddingMode();
    // The stores of Add / Save, of Update of a cheat and of Update of the game's name and ID; false when the
    // check refused the fields.
    bool storeNewCheat();
    bool storeEditedCheat();
    bool storeGameFields();
    // Selects the game a cheat was stored into, inserting its row when the game is new.
    void showStoredGame(const AddCheatResult& added, const std::string& key);
    bool renameGame(const std::string& newKey);

    // Typed changes not stored yet (form_kiv_editor_typed_edits.cpp).
    // The fields as the editor was filled, or as they were stored, and the place they belong to.
    void rememberShownFields();
    bool hasTypedEdits() const;
    // Asks whether to store typed changes before the editor lets them go, and does what the user chose.
    TypedEdits settleTypedEdits();
    // True unless the typed changes stay.
    bool letFieldsGo();
    // Refuses a file read as the database that is none (another emulator's cheat file, say), with a
    // message naming it: written back, it would be damaged.
    static TextRefusal databaseRefusal(const std::filesystem::path& path);
    // The same when the user selected another row: the edited place is selected again first.
    bool leaveForSelection();
    QString typedEditsSubject() const;
    bool storeTypedEdits();
    void discardTypedEdits();

    // Undo and redo (form_kiv_editor_history.cpp).
    void undoCommand();
    void redoCommand();
    void moveInHistory(bool back);
    // Selects the game's row, as a click on it would, then the cheat: at `cheatRow` while that row lists
    // the name, or else the first row of the name.
    void selectListed(std::optional<std::size_t> game, const std::string& listedName,
                      std::size_t cheatRow = std::string::npos);
    // The menu items name the next steps, the title shows whether the text differs from the saved one,
    // and the history keeps within its memory budget.
    void followHistory();
    void showTitle();

    // The tools (form_kiv_editor_tools.cpp): find cheat, favourites, game ID, text editor, web links,
    // HTML import.
    std::string askFindCheatText();
    void findCheat();
    void findNext();
    // Selects the cheat found, when one was, and gives its row the focus.
    void showFoundCheat(std::optional<std::size_t> row);
    void addToFavorites();
    void switchToFavorites();
    void onGetIdClicked();
    void textEditor();
    void openLink(std::string_view address);
    void gameInfo();
    void about();
    void importHtml();
    void insertCreatedGame(std::size_t row, const std::string& key);
    std::filesystem::path favoritesPath() const;

    // The open file changed by another program (form_kiv_editor_disk.cpp): the bar that says so, Reload
    // and Merge Their Changes, and the question at Save.
    enum class DiskChangeAnswer { Merged, Overwrite, Cancel };
    // Watches the open file anew: the document stands on the file as it is now.
    void watchOpenFile();
    void showDiskChange();
    // Dismiss: the bar comes back when the file changes again, and as the question at Save.
    void dismissDiskChange();
    // A bar that hides with the focus on its button hands the focus on to the next control, a region
    // button: the commands of the bar give it to the list instead.
    bool diskBarHasFocus() const;
    void reloadFromDisk();
    // False when the changes were not merged: the file could not be read, or the user cancelled.
    bool mergeTheirChanges();
    // Save found the file changed: merges its changes first, overwrites it, or saves nothing.
    DiskChangeAnswer askAtSave(const std::filesystem::path& name);
    // The lists filled anew after a change of the whole text, the place selected before selected again.
    void showTextAgain(const StepPlace& selected);

    // Disc images and the DAT (form_kiv_editor_discs.cpp): Tools > Identify Disc Image... selects the
    // game of an image's ID, or offers to add it under the DAT's name; Tools > Choose DAT File... keeps
    // the DAT that names discs here and in the cheat file dialogs.
    void identifyImage();
    void chooseDatFile();

    // Other emulators' cheat files (form_kiv_editor_cheat_files.cpp).
    void importCheatFiles();
    void exportCheats();
    // The stored games listed anew, the first one stored selected and checked out.
    void showImported(const GamesStoreResult& stored);

    // The panels over the whole database (form_kiv_editor_database.cpp): Check Database and Search
    // Database, docked beside the lists, and what they found shown in the window.
    void checkDatabase();
    void searchDatabase();
    DatabaseTextSource databaseText();
    QDockWidget* dockPanel(QWidget* panel, const char* name);
    // Shows the dock, the window wider by it when it was hidden, with the focus on `focus`.
    void presentDock(QDockWidget* dock, QWidget* focus);
    // Searches and checks again, once the command that changed the text is done, while they are open.
    void refreshPanels();
    // Selects the game and the cheat, as clicks on them would, listing every game first when the list
    // does not show the game. `gameRow` (in the unfiltered list) and `cheatRow` (in the cheat list)
    // tell a later block or entry of a repeated name from the first; npos where they are not known.
    void showFound(const std::string& key, const std::string& listedName, std::size_t gameRow = std::string::npos,
                   std::size_t cheatRow = std::string::npos);
    // A finding chosen in a dialog, shown in the window, which takes the focus for the edits.
    void showChosen(const QString& key, const QString& listedName, std::size_t gameRow, std::size_t cheatRow);
    // The focus on the row found: the cheat's, or the game's for a finding about a game.
    void focusFound();
    // The focus on the cheat's row when one is selected, or else on the game list.
    void focusList();
    // Has the open panels follow a change of the text.
    void followText();

    EditorServices services_;
    Document document_;
    DiscDat dat_;
    CheatFinder cheatFinder_;
    QString caption_;
    EditorState state_;
    struct ShownFields {
        CheatFields fields;
        std::optional<std::size_t> gameRow;
        std::optional<std::size_t> cheatRow;
        std::string cheatName;
    };
    ShownFields shown_;
    std::unique_ptr<StatusLine> status_;

    GameListPanel* games_ = nullptr;
    CheatListPanel* cheats_ = nullptr;
    CheatEditorPanel* editor_ = nullptr;
    MainMenuBar* menus_ = nullptr;
    QWidget* client_ = nullptr;
    ChangedOnDiskBar* diskBar_ = nullptr;
    FileWatch* fileWatch_ = nullptr;
    AnchoredLayout clientLayout_;
    QSize designedClient_;
    QLabel* Image1 = nullptr;
    QLabel* lblCredits = nullptr;
    QAction* mnuFileExportToePSXe = nullptr;
    RecentFilesMenu* recentFiles_ = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    // The filter of the listed games, to list them again after an undo.
    std::string listFilter_;
    std::size_t historySteps_ = 0;
    CheckDatabasePanel* checkPanel_ = nullptr;
    SearchDatabasePanel* searchPanel_ = nullptr;
    QDockWidget* checkDock_ = nullptr;
    QDockWidget* searchDock_ = nullptr;
    // The revision of the text the window last followed.
    std::uint64_t seenRevision_ = 0;
    // The file as it was when the user dismissed the bar about its change.
    std::optional<FileStamp> dismissedStamp_;
    QTimer* followAgain_ = nullptr;
};

// The main window's caption, also the title of its message boxes.
QString mainCaption();

} // namespace kiv
