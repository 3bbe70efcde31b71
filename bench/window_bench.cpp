// The real main window (offscreen) on a generated 50,000-game database, timed against the kivdb
// commands of the same run:
//   kiv-window-bench [GAMES]
// prints one Markdown table: each window step, its time, the kivdb figure it is held against and the
// ratio of the two. The targets: start-up to a filled list within 2x `kivdb games` plus the window's
// start-up on an empty database; selecting a game within 50 ms; Sort Games and Merge Database within
// 2x `kivdb sort` and `kivdb merge`.

#include "synthetic_database.h"

#include "cli/kivdb.h"
#include "window/form_kiv_editor.h"
#include "window/platform.h"
#include "window/prompts.h"
#include "window/user_settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Every question is answered Yes and every dialog gives the next prepared path.
class BenchPrompts : public kiv::Prompts {
public:
    QString nextFile;
    kiv::Answer message(QWidget*, const kiv::MessageRequest&) override { return kiv::Answer::Yes; }
    QString openFile(QWidget*, const kiv::FileRequest&) override { return nextFile; }
    QString saveFile(QWidget*, const kiv::FileRequest&) override { return nextFile; }
    QString input(QWidget*, const kiv::InputRequest&) override { return {}; }
};

double millisecondsOf(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double kivdbMilliseconds(const std::vector<std::string>& words, const std::string& outputFile) {
    return millisecondsOf([&] {
        std::ofstream out(outputFile, std::ios::binary);
        std::ostringstream err;
        if (kiv::cli::runKivdb(words, out, err) > 1) {
            std::fprintf(stderr, "kivdb failed: %s", err.str().c_str());
            std::exit(2);
        }
    });
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Editor {
    BenchPrompts prompts;
    std::unique_ptr<kiv::UserSettings> settings;
    std::unique_ptr<kiv::formKIVEditor> window;

    Editor(const QTemporaryDir& folder, const std::string& database) {
        settings = std::make_unique<kiv::UserSettings>(folder.filePath(QStringLiteral("settings.ini")));
        settings->setDisclaimerShown();
        window =
            std::make_unique<kiv::formKIVEditor>(kiv::EditorServices{prompts, *settings, kiv::pathOf(folder.path())});
        window->start(kiv::pathOf(QString::fromStdString(database)));
    }
    template <typename Widget> Widget* get(const char* name) const {
        return window->findChild<Widget*>(QLatin1String(name));
    }
};

void row(const char* step, double window, const char* against, double floor, const char* target) {
    std::printf("| %s | %.1f | %s | %.1f | %.2f | %s |\n", step, window, against, floor, window / floor, target);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const std::size_t games = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50000;

    QTemporaryDir folder;
    const auto file = [&](const char* name) { return folder.filePath(QLatin1String(name)).toStdString(); };
    kiv::bench::DatabaseShape shape;
    shape.games = games;
    write(file("db.inf"), kiv::bench::generateDatabase(shape));
    kiv::bench::DatabaseShape other = shape;
    other.seed = 2;
    other.sharedWith = shape.seed;
    write(file("other.inf"), kiv::bench::generateDatabase(other));
    write(file("empty.inf"), ".end\r\n");

    const double games_ms = kivdbMilliseconds({"games", file("db.inf")}, file("games.txt"));
    const double sort_ms = kivdbMilliseconds({"sort", file("db.inf"), "-o", file("sorted.inf")}, file("out.txt"));
    const double merge_ms =
        kivdbMilliseconds({"merge", file("db.inf"), file("other.inf"), "-o", file("merged.inf")}, file("out.txt"));

    const double emptyStart_ms = millisecondsOf([&] { Editor empty(folder, file("empty.inf")); });
    std::unique_ptr<Editor> editor;
    const double start_ms = millisecondsOf([&] { editor = std::make_unique<Editor>(folder, file("db.inf")); });
    auto* list = editor->get<QListView>("lstGames");

    const double region_ms = millisecondsOf([&] { editor->get<QPushButton>("opGameList1")->click(); });
    editor->get<QPushButton>("opGameList3")->click();
    const int nearEnd = list->model()->rowCount() - 10;
    const double select_ms = millisecondsOf([&] { list->setCurrentIndex(list->model()->index(nearEnd, 0)); });

    const double store_ms = millisecondsOf([&] {
        editor->get<QPushButton>("btnAdd")->click();
        editor->get<QLineEdit>("txtDescription")->setText(QStringLiteral("Benchmark Cheat"));
        editor->get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80012345 0001"));
        editor->get<QPushButton>("btnAdd")->click();
    });
    const double windowSort_ms = millisecondsOf([&] { editor->window->SortGames(); });

    Editor merging(folder, file("db.inf"));
    merging.prompts.nextFile = QString::fromStdString(file("other.inf"));
    const double windowMerge_ms = millisecondsOf([&] { merging.window->MergeDatabase(); });

    std::printf("Window on %zu games (ms; ratio = window / floor)\n\n", games);
    std::printf("| window step | window | held against | floor | ratio | target |\n|---|---|---|---|---|---|\n");
    row("start-up to a filled list", start_ms, "2x kivdb games + empty start-up", 2 * games_ms + emptyStart_ms, "<= 1");
    row("region filter (PAL)", region_ms, "kivdb games", games_ms, "");
    row("select a game near the end", select_ms, "50 ms", 50.0, "<= 1");
    row("store a cheat (Add, Save)", store_ms, "kivdb games", games_ms, "");
    row("Sort Games", windowSort_ms, "kivdb sort", sort_ms, "<= 2");
    row("Merge Database", windowMerge_ms, "kivdb merge", merge_ms, "<= 2");
    return 0;
}
