// The menus of the main window, item by item in the order they show: each item with its command.

#include "window/main/form_kiv_editor.h"

#include "window/main/main_menu_bar.h"
#include "window/main/recent_files_menu.h"
#include "window/platform/web_addresses.h"
#include "window/widgets/field_undo.h"

namespace kiv {

// Fills the File, Edit, Tools and Help menus held by menus_, tying items to member functions of
// the window or to lambdas that open a web address. It must run once, since a second run would
// append everything again, and only after menus_ and recentFiles_ exist. It must also come before
// followHistory(), which writes through the undo and redo pointers set here. Several conditions
// are checked in the commands rather than by disabling items: Game Info, for example, tells the
// user to select a game when none is selected.
void formKIVEditor::createMenus() {
    using Menus = MainMenuBar;
    QMenu* file = menus_->mnuFile;
    Menus::item(file, "mnuFileNew", "&New", Qt::CTRL | Qt::Key_N, this, &formKIVEditor::newCommand);
    Menus::item(file, "mnuFileOpen", "&Open", Qt::CTRL | Qt::Key_O, this, &formKIVEditor::openCommand);
    Menus::item(file, "mnuFileSave", "&Save", Qt::CTRL | Qt::Key_S, this, &formKIVEditor::saveCommand);
    Menus::item(file, "mnuFileSaveAs", "Save &As...", this, &formKIVEditor::saveAsCommand);
    file->addSeparator();
    Menus::item(file, "mnuFileImport", "&Import from HTML...", Qt::CTRL | Qt::Key_G, this, &formKIVEditor::importHtml);
    Menus::item(file, "mnuFileMerge", "&Merge Database...", Qt::CTRL | Qt::Key_M, this, &formKIVEditor::mergeDatabase);
    mnuFileExportToePSXe = Menus::item(file, "mnuFileExportToePSXe", "&Export to ePSXe...", Qt::CTRL | Qt::Key_E, this,
                                       &formKIVEditor::exportToEpsxe);
    // While the item is disabled Ctrl+E does nothing either, as Qt does not fire the shortcut of a
    // disabled action.
    mnuFileExportToePSXe->setEnabled(false);
    Menus::item(file, "mnuFileImportCheatFiles", "Import &Cheat Files...", this, &formKIVEditor::importCheatFiles);
    // T is the access letter because Import Cheat Files has C and Export to ePSXe has E; a shared
    // letter would only move between the items instead of running one.
    Menus::item(file, "mnuFileExportCheats", "Export Chea&ts...", this, &formKIVEditor::exportCheats);
    file->addSeparator();
    // QMenu::addMenu does not take ownership, so recentFiles_ must be kept alive elsewhere.
    file->addMenu(recentFiles_);
    file->addSeparator();
    // Going through close() sends the window a close event, which can still refuse the exit.
    Menus::item(file, "mnuFileExit", "E&xit", this, &QWidget::close);

    QMenu* edit = menus_->mnuEdit;
    // The caption holds only until followHistory() adds the step's name: a step called "A & B"
    // gives "&Undo A && B".
    mnuEditUndo = Menus::item(edit, "mnuEditUndo", "&Undo", undoShortcuts().first(), this, &formKIVEditor::undoCommand);
    mnuEditRedo = Menus::item(edit, "mnuEditRedo", "&Redo", redoShortcuts().first(), this, &formKIVEditor::redoCommand);
    // Replaces the single key given above with the whole list, so every redo key works; the list
    // must not be empty, because first() needs an element.
    mnuEditRedo->setShortcuts(redoShortcuts());
    edit->addSeparator();
    Menus::item(edit, "mnuEditGameInfo", "Game &Info...", Qt::CTRL | Qt::Key_I, this, &formKIVEditor::gameInfo);
    Menus::item(edit, "mnuEditGamesReviews", "&Games Reviews...", Qt::CTRL | Qt::Key_R, this,
                [this] { openLink(web::kReviews); });
    edit->addSeparator();
    Menus::item(edit, "mnuEditFindCheat", "&Find Cheat...", Qt::CTRL | Qt::Key_F, this, &formKIVEditor::findCheat);
    Menus::item(edit, "mnuEditFindNext", "Find &Next", Qt::Key_F3, this, &formKIVEditor::findNext);
    Menus::item(edit, "mnuEditSearchDatabase", "Searc&h Database...", Qt::CTRL | Qt::SHIFT | Qt::Key_F, this,
                &formKIVEditor::searchDatabase);
    edit->addSeparator();
    // The key alone deletes nothing: deleteGame() asks first, with Cancel as the default answer.
    Menus::item(edit, "mnuEditDeleteGame", "&Delete Game", Qt::SHIFT | Qt::Key_Delete, this,
                &formKIVEditor::deleteGame);
    Menus::item(edit, "mnuEditTextEditor", "&Text Editor", Qt::CTRL | Qt::Key_T, this, &formKIVEditor::textEditor);
    edit->addSeparator();
    Menus::item(edit, "mnuEditSortGames", "S&ort Games", this, &formKIVEditor::sortGames);
    Menus::item(edit, "mnuEditCheckDatabase", "Check Data&base...", this, &formKIVEditor::checkDatabase);
    edit->addSeparator();
    Menus::item(edit, "mnuEditAddToFavorites", "&Add to Favorites", Qt::CTRL | Qt::Key_A, this,
                &formKIVEditor::addToFavorites);
    Menus::item(edit, "mnuEditSwitchToFavorites", "&Switch to Favorites", Qt::CTRL | Qt::Key_L, this,
                &formKIVEditor::switchToFavorites);

    QMenu* tools = menus_->mnuTools;
    Menus::item(tools, "mnuToolsIdentifyDiscImage", "&Identify Disc Image...", this, &formKIVEditor::identifyImage);
    Menus::item(tools, "mnuToolsChooseDat", "Choose &DAT File...", this, &formKIVEditor::chooseDatFile);

    QMenu* help = menus_->mnuHelp;
    Menus::item(help, "mnuHelpKivHome", "KIV Home Page", this, [this] { openLink(web::kCheatTool); });
    Menus::item(help, "mnuHelpCodeCreatorClub", "Game Shark Code Creator Club Home Page", this,
                [this] { openLink(web::kCodeClub); });
    Menus::item(help, "mnuHelpGameBuster", "GameBuster's Paradise", this, [this] { openLink(web::kCodeSite); });
    help->addSeparator();
    Menus::item(help, "mnuHelpVgs", "Virtual Game Station Home Page", this, [this] { openLink(web::kFirstEmulator); });
    Menus::item(help, "mnuHelpBleem", "Bleem! Home Page", this, [this] { openLink(web::kSecondEmulator); });
    help->addSeparator();
    // about() also opens the first of the maker's pages after its message.
    Menus::item(help, "mnuHelpAbout", "&About", this, &formKIVEditor::about);
}

} // namespace kiv
