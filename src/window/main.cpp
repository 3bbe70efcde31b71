// kiv-editor [FILE]: the cheat database editor, on FILE or else codelist.inf beside the program.

#include "window/form_kiv_editor.h"
#include "window/platform.h"
#include "window/prompts.h"
#include "window/user_settings.h"

#include <QApplication>
#include <QStringList>

// Builds the window on prompts and settings that live in this function, passes it the first
// argument as the file to open, or an empty path without one, and runs the event loop.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kiv::applicationTitle());
    QApplication::setOrganizationName(kiv::applicationTitle());

    kiv::QtPrompts prompts;
    kiv::UserSettings settings;
    // The window holds references to both objects, so they are declared before it and destroyed
    // after it.
    kiv::formKIVEditor window({prompts, settings, kiv::programDirectory()});
    const QStringList arguments = QApplication::arguments();
    window.start(arguments.size() > 1 ? kiv::pathOf(arguments.at(1)) : std::filesystem::path());
    return QApplication::exec();
}
