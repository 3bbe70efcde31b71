// kiv-editor [FILE | --version]: the cheat database editor, on FILE or else codelist.inf beside the program.

#include "window/main/form_kiv_editor.h"
#include "window/platform/platform.h"
#include "window/platform/prompts.h"
#include "window/platform/user_settings.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Answered before any window exists, so that an installation can be checked without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kiv-editor %s\n", KIV_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(kiv::applicationTitle());
    QApplication::setOrganizationName(kiv::applicationTitle());

    kiv::QtPrompts prompts;
    kiv::UserSettings settings;
    kiv::formKIVEditor window({prompts, settings, kiv::programDirectory()});
    const QStringList arguments = QApplication::arguments();
    window.start(arguments.size() > 1 ? kiv::pathOf(arguments.at(1)) : std::filesystem::path());
    return QApplication::exec();
}
