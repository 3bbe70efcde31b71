// Makes the picture of the editor for the README: the sample database opened, a game and one of its
// cheats selected, the window grabbed into a PNG file.
//   window_screenshot DATABASE OUT.png

#include "scripted_prompts.h"
#include "window/main/form_kiv_editor.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"

#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        return 2;
    }
    QTemporaryDir folder;
    kiv::test::ScriptedPrompts prompts;
    kiv::UserSettings settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.setDisclaimerShown();
    kiv::formKIVEditor window({prompts, settings, kiv::pathOf(folder.path())});
    window.start(kiv::pathOf(QString::fromLocal8Bit(argv[1])));
    auto* games = window.findChild<QListView*>(QStringLiteral("lstGames"));
    games->setCurrentIndex(games->model()->index(2, 0));
    auto* cheats = window.findChild<QListWidget*>(QStringLiteral("lstCheats"));
    cheats->setCurrentRow(1);
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
