#pragma once
// The main window's menu bar: the File, Edit, Tools and Help menus. The window adds each item with its command
// in one statement, so that the menus read in the order they show.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace kiv {

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent);

    // An item named `name` (its object name) at the end of `menu`, running `command` on `receiver`.
    template <typename Receiver, typename Command>
    static QAction* item(QMenu* menu, const char* name, const char* caption, QKeySequence shortcut, Receiver* receiver,
                         Command command) {
        QAction* action = addItem(menu, name, caption, shortcut);
        connect(action, &QAction::triggered, receiver, command);
        return action;
    }
    template <typename Receiver, typename Command>
    static QAction* item(QMenu* menu, const char* name, const char* caption, Receiver* receiver, Command command) {
        return item(menu, name, caption, QKeySequence(), receiver, command);
    }

    QMenu* const mnuFile;
    QMenu* const mnuEdit;
    QMenu* const mnuTools;
    QMenu* const mnuHelp;

private:
    static QAction* addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut);
    QMenu* addNamedMenu(const char* name, const char* title);
};

} // namespace kiv
