// The menus of the main window, item by item in the order they show: each item with its command.

#include "window/form_kiv_editor.h"

#include "base/web_addresses.h"
#include "window/field_undo.h"
#include "window/main_menu_bar.h"
#include "window/recent_files_menu.h"

namespace kiv {

// Each call appends, so the order of the calls is the order on screen. menus_ with its four menus
// and recentFiles_ must exist before this runs. connectTools looks up several of these actions by
// the same name strings, so a name changed here has to change there too. Within a menu the letters
// marked with & differ from each other, and no key combination written here is used twice: Qt
// fires neither of two actions that share an active shortcut.
void formKIVEditor::createMenus() {
    using Menus = MainMenuBar;
    QMenu* file = menus_->mnuFile;
    Menus::item(file, "mnuFileOpen", "&Open", Qt::CTRL | Qt::Key_O, this, &formKIVEditor::openCommand);
    Menus::item(file, "mnuFileSave", "&Save", Qt::CTRL | Qt::Key_S, this, &formKIVEditor::saveCommand);
    Menus::item(file, "mnuFileSaveAs", "Save &As...", this, &formKIVEditor::saveAsCommand);
    file->addSeparator();
    Menus::item(file, "mnuFileImport", "&Import from HTML...", Qt::CTRL | Qt::Key_G, this, &formKIVEditor::ImportHTML);
    Menus::item(file, "mnuFileMerge", "&Merge Database...", Qt::CTRL | Qt::Key_M, this, &formKIVEditor::MergeDatabase);
    // Kept in a member so that the action can be switched on after the menu is built.
    mnuFileExportToePSXe = Menus::item(file, "mnuFileExportToePSXe", "&Export to ePSXe...", Qt::CTRL | Qt::Key_E, this,
                                       &formKIVEditor::ExportToePSXe);
    // A disabled action ignores its shortcut as well, so Ctrl+E does nothing until
    // setEnabled(true) is called on this member.
    mnuFileExportToePSXe->setEnabled(false);
    Menus::item(file, "mnuFileImportCheatFiles", "Import &Cheat Files...", this, &formKIVEditor::ImportCheatFiles);
    Menus::item(file, "mnuFileExportCheats", "Export Chea&ts...", this, &formKIVEditor::ExportCheats);
    file->addSeparator();
    // addMenu does not take ownership of the submenu, so recentFiles_ needs an owner elsewhere.
    file->addMenu(recentFiles_);
    file->addSeparator();
    // Goes through QWidget::close rather than quitting outright, so the window gets a close event
    // and can still refuse to close.
    Menus::item(file, "mnuFileExit", "E&xit", this, &QWidget::close);

    QMenu* edit = menus_->mnuEdit;
    // first() needs a list that is not empty, so undoShortcuts() and redoShortcuts() must each
    // give at least one key sequence.
    mnuEditUndo = Menus::item(edit, "mnuEditUndo", "&Undo", undoShortcuts().first(), this, &formKIVEditor::undoCommand);
    mnuEditRedo = Menus::item(edit, "mnuEditRedo", "&Redo", redoShortcuts().first(), this, &formKIVEditor::redoCommand);
    // Replaces the single shortcut given above with the whole list, so each of the redo keys
    // works.
    mnuEditRedo->setShortcuts(redoShortcuts());
    edit->addSeparator();
    Menus::item(edit, "mnuEditGameInfo", "Game &Info...", Qt::CTRL | Qt::Key_I, this, &formKIVEditor::GameInfo);
    // The triggered signal carries no address, so a lambda supplies it; the Help links below do
    // the same.
    Menus::item(edit, "mnuEditGamesReviews", "&Games Reviews...", Qt::CTRL | Qt::Key_R, this,
                [this] { openLink(web::kReviews); });
    edit->addSeparator();
    Menus::item(edit, "mnuEditFindCheat", "&Find Cheat...", Qt::CTRL | Qt::Key_F, this, &formKIVEditor::FindCheat);
    Menus::item(edit, "mnuEditFindNext", "Find &Next", Qt::Key_F3, this, &formKIVEditor::FindNext);
    Menus::item(edit, "mnuEditSearchDatabase", "Searc&h Database...", Qt::CTRL | Qt::SHIFT | Qt::Key_F, this,
                &formKIVEditor::SearchDatabase);
    edit->addSeparator();
    Menus::item(edit, "mnuEditDeleteGame", "&Delete Game", Qt::SHIFT | Qt::Key_Delete, this,
                &formKIVEditor::DeleteGame);
    Menus::item(edit, "mnuEditTextEditor", "&Text Editor", Qt::CTRL | Qt::Key_T, this, &formKIVEditor::TextEditor);
    edit->addSeparator();
    Menus::item(edit, "mnuEditSortGames", "S&ort Games", this, &formKIVEditor::SortGames);
    Menus::item(edit, "mnuEditCheckDatabase", "Check Data&base...", this, &formKIVEditor::CheckDatabase);
    edit->addSeparator();
    // By default a focused QLineEdit claims Ctrl+A to select its text, so there the key does not
    // reach this action.
    Menus::item(edit, "mnuEditAddToFavorites", "&Add to Favorites", Qt::CTRL | Qt::Key_A, this,
                &formKIVEditor::AddToFavorites);
    Menus::item(edit, "mnuEditSwitchToFavorites", "&Switch to Favorites", Qt::CTRL | Qt::Key_L, this,
                &formKIVEditor::SwitchToFavorites);

    QMenu* tools = menus_->mnuTools;
    Menus::item(tools, "mnuToolsIdentifyDiscImage", "&Identify Disc Image...", this, &formKIVEditor::IdentifyDiscImage);
    Menus::item(tools, "mnuToolsChooseDat", "Choose &DAT File...", this, &formKIVEditor::ChooseDatFile);

    QMenu* help = menus_->mnuHelp;
    // The address constants are shared with connectTools, so a page that moves is changed in one
    // place.
    Menus::item(help, "mnuHelpKivHome", "KIV Home Page", this, [this] { openLink(web::kCheatTool); });
    Menus::item(help, "mnuHelpCodeCreatorClub", "Game Shark Code Creator Club Home Page", this,
                [this] { openLink(web::kCodeClub); });
    Menus::item(help, "mnuHelpGameBuster", "GameBuster's Paradise", this, [this] { openLink(web::kCodeSite); });
    help->addSeparator();
    Menus::item(help, "mnuHelpVgs", "Virtual Game Station Home Page", this, [this] { openLink(web::kFirstEmulator); });
    Menus::item(help, "mnuHelpBleem", "Bleem! Home Page", this, [this] { openLink(web::kSecondEmulator); });
    help->addSeparator();
    Menus::item(help, "mnuHelpAbout", "&About", this, &formKIVEditor::About);
}

} // namespace kiv
