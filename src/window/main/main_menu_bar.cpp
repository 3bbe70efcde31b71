/*
 * Builds the four top-level menus in the constructor's initializers and appends items to them,
 * giving menus and actions object names by which findChild can reach them.
 */
#include "window/main/main_menu_bar.h"

namespace kiv {

MainMenuBar::MainMenuBar(QWidget* parent)
    : QMenuBar(parent), mnuFile(addNamedMenu("mnuFile", "&File")), mnuEdit(addNamedMenu("mnuEdit", "&Edit")),
      mnuTools(addNamedMenu("mnuTools", "&Tools")), mnuHelp(addNamedMenu("mnuHelp", "&Help")) {}

QMenu* MainMenuBar::addNamedMenu(const char* name, const char* title) {
    QMenu* menu = addMenu(QLatin1String(title));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// An empty shortcut, as the shorter item() overload passes, leaves the action without a key.
QAction* MainMenuBar::addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(QLatin1String(caption));
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

} // namespace kiv
