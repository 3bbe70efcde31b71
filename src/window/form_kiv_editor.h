#pragma once
// The main window: the game list, the cheat list and the cheat editor over the one open document.
// The document does all work on the database text; the window shows it and asks the user.

#include "database/cheat_edits.h"
#include "database/document.h"
#include "database/find_cheat.h"
#include "window/cdrom_drives.h"
#include "window/game_list_model.h"
#include "window/prompts.h"
#include "window/status_line.h"
#include "window/toggle_group.h"
#include "window/web_links.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kiv {

class UserSettings;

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

    // File menu.
    void OpenDatabase(std::filesystem::path path);
    bool SaveDatabase(const std::filesystem::path& defaultFilename);
    void MergeDatabase();
    void ExportToePSXe();
    // Edit menu.
    void DeleteGame();
    void SortGames();

    // Cheats frame.
    void AddCommand();
    void UpdateCommand();
    void RemoveCommand();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction, in this order.
    void createWidgets();
    void layOutWidgets();
    void createMenus();
    void connectSignals();
    void setUpKeyboardUse();
    // Add's caption ("&Add" or, in the adding mode, "&Save") and its accessible name with it.
    void setAddCaption(const QString& caption);

    // Saving before the document is given up; false when the user keeps it.
    bool confirmDiscard();
    Answer ask(const QString& text, Answer defaultAnswer);
    void inform(const QString& text);
    void showError(const QString& text);
    // Runs a step that holds a whole database in memory; when memory runs out, says so and gives false.
    // The document stays as it was: its steps build the new text before they replace the old one.
    bool withinMemory(const std::function<void()>& step);
    Progress progressSink();

    // The game list.
    void FillGames(std::string_view filter);
    std::optional<std::size_t> selectedGameRow() const;
    std::string SelectedGameKey() const;
    void selectGameRow(std::optional<std::size_t> row);
    void gameSelected();
    void regionSelected(std::size_t index);
    void findClicked();
    void typeAhead();
    void moveGameSelection(int step);
    void RemoveGame(const std::string& key);

    // The cheat list and the editor.
    void FillCheats(const std::string& key);
    void showCheatNames(const std::vector<std::string>& names);
    void ListCheats();
    std::optional<int> selectedCheatRow() const;
    void cheatSelected();
    void ResetEditor(bool cheatFields, bool gameFields);
    void ShowGame(const std::string& key);
    void ShowCheat(const std::string& key, const std::string& listedName);
    CheatFields editorFields() const;
    // Writes the trimmed values back and, for a failure, shows its message and moves the focus.
    bool showValidation(const CheatValidation& validation);
    void placeNewGame(const AddCheatResult& added, const std::string& key);
    void renameGame(const std::string& newKey);

    // Reactions of the editor's controls.
    void markModified(bool fieldNotEmpty);
    bool isModified() const;
    void gameIdChanged();
    void codesChanged();
    void jokerClicked();
    void onlyClicked();
    bool filterCodesKey(QKeyEvent* key);

    void refuseCharacter(const QString& character);

    // The tools (form_kiv_editor_tools.cpp): find cheat, favourites, game ID, text editor, web links,
    // HTML import.
    void connectTools();
    std::vector<std::string> cheatNames() const;
    void selectCheat(std::optional<std::size_t> row);
    std::string askFindCheatText();
    void FindCheat();
    void FindNext();
    void AddToFavorites();
    void SwitchToFavorites();
    void btnGetID_Click();
    void TextEditor();
    void openLink(std::string_view address);
    void GameInfo();
    void About();
    void ImportHTML();
    void insertCreatedGame(std::size_t row, const std::string& key);
    std::filesystem::path favoritesPath() const;

    CheatFinder cheatFinder_;

    EditorServices services_;
    Document document_;
    QString caption_;
    std::unique_ptr<StatusLine> status_;
    bool selectionReactions_ = true;
    // The rows selected when a mouse button went down on a list: a click on the selected row runs the
    // selection's reaction again (to edit the game or the cheat anew), as a click on another row does.
    std::optional<std::size_t> gameRowBeforePress_;
    std::optional<int> cheatRowBeforePress_;

    // The controls, named as the window's documentation names them.
    QGroupBox* frmGames = nullptr;
    ToggleGroup* opGameList = nullptr;
    QListView* lstGames = nullptr;
    GameListModel* games = nullptr; // the game names with the hidden ID list beside them
    QLineEdit* txtFind = nullptr;
    QPushButton* btnFind = nullptr;
    QGroupBox* frmCheats = nullptr;
    QListWidget* lstCheats = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnAdd = nullptr;
    QGroupBox* frmCheat = nullptr;
    QLabel* lblGameName = nullptr;
    QLineEdit* txtGameName = nullptr;
    QPushButton* btnGetID = nullptr;
    QLineEdit* txtID = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLabel* lblComments = nullptr;
    QLineEdit* txtComments = nullptr;
    QCheckBox* chkJoker = nullptr;
    ToggleGroup* optJoker = nullptr;
    QLabel* lblCodes = nullptr;
    QPlainTextEdit* txtCodes = nullptr;
    QLabel* lblExtensions = nullptr;
    QCheckBox* chkCodeExtensionsOnly = nullptr;
    QPlainTextEdit* txtExtensions = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblCredits = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileExportToePSXe = nullptr;
};

// The main window's caption, also the title of its message boxes.
QString mainCaption();

} // namespace kiv
