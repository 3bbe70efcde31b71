// kiv-editor [FILE] | --help | --version: the cheat database editor, on FILE or else codelist.inf beside
// the program.

#include "window/main/form_kiv_editor.h"
#include "window/platform/platform.h"
#include "window/platform/prompts.h"
#include "window/platform/user_settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

class CommandLine {
public:
    CommandLine() {
        parser_.setApplicationDescription(QStringLiteral("KIV Cheat Database Editor: edits the cheat database "
                                                         "FILE, or codelist.inf beside the program."));
        parser_.addOption(help_);
        parser_.addOption(version_);
        parser_.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The cheat database to open."),
                                      QStringLiteral("[FILE]"));
    }

    // Reads the words (the program's name first); false after reporting a usage error.
    bool read(QStringList words) {
        words[0] = QStringLiteral("kiv-editor");
        if (!parser_.parse(words) || parser_.positionalArguments().size() > 1) {
            const QString error =
                parser_.positionalArguments().size() > 1 ? QStringLiteral("more than one FILE") : parser_.errorText();
            std::fprintf(stderr, "kiv-editor: %s (see kiv-editor --help)\n", qUtf8Printable(error));
            return false;
        }
        return true;
    }

    // The exit status of --help or --version, printed; -1 when neither was asked.
    int answer() {
        if (parser_.isSet(help_)) {
            // Without an application object the parser knows no program name.
            std::printf("%s", qUtf8Printable(parser_.helpText().replace(QStringLiteral("<executable_name>"),
                                                                        QStringLiteral("kiv-editor"))));
            return 0;
        }
        if (parser_.isSet(version_)) {
            std::printf("kiv-editor %s\n", KIV_VERSION);
            return 0;
        }
        return -1;
    }

    QString file() const { return parser_.positionalArguments().value(0); }

private:
    QCommandLineParser parser_;
    QCommandLineOption help_{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Prints this help.")};
    QCommandLineOption version_{QStringLiteral("version"), QStringLiteral("Prints the version.")};
};

// Help and the version are answered before any window exists, so that an installation can be checked on a
// machine without a display.
bool asksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "--version") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    CommandLine commandLine;
    if (asksForHelpOrVersion(argc, argv)) {
        QStringList words;
        for (int i = 0; i < argc; ++i) {
            words << QString::fromLocal8Bit(argv[i]);
        }
        return commandLine.read(words) ? commandLine.answer() : 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(kiv::applicationTitle());
    QApplication::setOrganizationName(kiv::applicationTitle());
    // The words as the system gives them (on Windows in UTF-16, which argv has lost), less Qt's own options.
    if (!commandLine.read(QApplication::arguments())) {
        return 2;
    }

    kiv::QtPrompts prompts;
    kiv::UserSettings settings;
    kiv::formKIVEditor window({prompts, settings, kiv::programDirectory()});
    const QString file = commandLine.file();
    window.start(file.isEmpty() ? std::filesystem::path() : kiv::pathOf(file));
    return QApplication::exec();
}
