#pragma once
// The main window: the game list, the cheat list and the cheat editor over the one open document.
// The document does all work on the database text; the window shows it and asks the user.

#include "database/document.h"
#include "window/game_list_model.h"
#include "window/prompts.h"
#include "window/status_line.h"
#include "window/toggle_group.h"

#include <QMainWindow>

#include <filesystem>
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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction, in this order.
    void createWidgets();
    void layOutWidgets();
    void createMenus();
    void connectSignals();

    // Saving before the document is given up; false when the user keeps it.
    bool confirmDiscard();
    Answer ask(const QString& text, Answer defaultAnswer);
    void inform(const QString& text);
    void showError(const QString& text);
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

    // Reactions of the editor's controls.
    void markModified(bool fieldNotEmpty);
    bool isModified() const;
    void gameIdChanged();
    void codesChanged();
    void jokerClicked();
    void onlyClicked();
    bool filterCodesKey(QKeyEvent* key);

    void refuseCharacter(const QString& character);

    EditorServices services_;
    Document document_;
    QString caption_;
    std::unique_ptr<StatusLine> status_;
    bool selectionReactions_ = true;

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
