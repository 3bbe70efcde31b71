// The real main window (offscreen) on a generated database, timed against the kivdb commands of the
// same run:
//   kiv-window-bench [GAMES]            (default 50,000 games)
// prints two Markdown tables: each window step with its time, the figure it is held against and the
// ratio of the two; then the peak memory after each step against 4x the file size + 20 MiB + the
// window's own peak on an empty database. The time targets: start-up to a filled list within 2x
// `kivdb games` plus the window's start-up on an empty database; selecting a game within 50 ms; Sort
// Games and Merge Database (its review answered OK at once) within 2x `kivdb sort` and `kivdb merge`; a
// page of the game list within one frame (16 ms); the merge review opened (the merged file read, the
// plan, the dialog painted with the first game side by side) within `kivdb merge`, each step in it
// within 50 ms.
//
// The databases are generated and the kivdb commands run in child processes before the window starts,
// so that neither the generator's texts nor a command's memory count in the window's peak.

#include "synthetic_database.h"

#include "cli/kivdb.h"
#include "database/document.h"
#include "database/layout.h"
#include "window/main/form_kiv_editor.h"
#include "window/merge/merge_review_dialog.h"
#include "window/platform/platform.h"
#include "window/platform/prompts.h"
#include "window/platform/user_settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every question is answered Yes and every dialog gives the next prepared path.
class BenchPrompts : public kiv::Prompts {
public:
    QString nextFile;
    kiv::Answer message(QWidget*, const kiv::MessageRequest&) override { return kiv::Answer::Yes; }
    QString openFile(QWidget*, const kiv::FileRequest&) override { return nextFile; }
    QString saveFile(QWidget*, const kiv::FileRequest&) override { return nextFile; }
    QStringList openFiles(QWidget*, const kiv::FileRequest&) override { return {nextFile}; }
    QString chooseFolder(QWidget*, const kiv::FileRequest&) override { return nextFile; }
    QString input(QWidget*, const kiv::InputRequest&) override { return {}; }
};

double millisecondsOf(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double mebibytes(long kibibytes) {
    return static_cast<double>(kibibytes) / 1024.0;
}

// The peak resident memory of this process so far.
double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return mebibytes(usage.ru_maxrss);
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "window bench: %s\n", what.c_str());
    std::exit(2);
}

struct ChildRun {
    double milliseconds = 0;
    double peak = 0; // MiB
};

// Runs `work` in a child process, like a separate command: its time from fork to exit, its peak memory.
ChildRun inChild(const std::function<bool()>& work) {
    std::fflush(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child < 0) {
        fail("cannot fork");
    }
    if (child == 0) {
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("a child step failed");
    }
    return {static_cast<double>(timer.nsecsElapsed()) / 1e6, mebibytes(usage.ru_maxrss)};
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

ChildRun kivdb(const std::vector<std::string>& words, const std::string& outputFile) {
    return inChild([&] {
        std::ofstream out(outputFile, std::ios::binary);
        std::ostringstream err;
        if (kiv::cli::runKivdb(words, out, err) > 1) {
            std::fprintf(stderr, "kivdb failed: %s", err.str().c_str());
            return false;
        }
        return true;
    });
}

// The core's load and durable save with nothing in between: the floor of the window's Save.
ChildRun loadAndSave(const std::string& database, const std::string& target) {
    return inChild([&] {
        kiv::Document document;
        return document.load(database).ok && document.writeDatabase(target).saved();
    });
}

// Lets a window react and paint what a step changed, as the event loop does before the user sees it: the
// game list, for one, lays itself out from the event loop.
void paintWidget(QWidget* widget) {
    QCoreApplication::processEvents();
    widget->repaint();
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
        paint();
    }
    void paint() const { paintWidget(window.get()); }
    template <typename Widget> Widget* get(const char* name) const {
        Widget* widget = window->findChild<Widget*>(QLatin1String(name));
        if (widget == nullptr) {
            fail(std::string("no control ") + name);
        }
        return widget;
    }
    std::size_t listedGames() const {
        return static_cast<std::size_t>(get<QListView>("lstGames")->model()->rowCount());
    }
};

// A figure of a step that did not do its work would mislead.
void require(bool done, const char* what) {
    if (!done) {
        fail(std::string("step failed: ") + what);
    }
}

struct Scrolling {
    std::size_t pages = 0;
    double total = 0; // ms
    double worst = 0; // ms, the slowest page
};

// Pages through the whole game list from top to bottom, painting the list after every page.
Scrolling scrollThrough(QListView* list) {
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->minimum());
    Scrolling scrolling;
    while (true) {
        const double page = millisecondsOf([&] {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            list->viewport()->repaint();
        });
        ++scrolling.pages;
        scrolling.total += page;
        scrolling.worst = std::max(scrolling.worst, page);
        if (bar->value() >= bar->maximum()) {
            return scrolling;
        }
    }
}

// Counts the paints of a control while it lives: a long step must keep showing its progress.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) : watched_(watched) { watched_->installEventFilter(this); }
    ~PaintCounter() override { watched_->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    std::size_t paints() const { return paints_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints_;
        }
        return false;
    }

private:
    QWidget* watched_;
    std::size_t paints_ = 0;
};

struct MemoryRow {
    const char* step;
    double peak;
};

// The best time of each step over the passes, in the order the steps first ran.
class BestTimes {
public:
    void time(const std::string& step, const std::function<void()>& work) { record(step, millisecondsOf(work)); }
    void record(const std::string& step, double ms) {
        const auto known =
            std::find_if(best_.begin(), best_.end(), [&](const auto& entry) { return entry.first == step; });
        if (known == best_.end()) {
            best_.emplace_back(step, ms);
        } else {
            known->second = std::min(known->second, ms);
        }
    }
    double operator[](const std::string& step) const {
        const auto known =
            std::find_if(best_.begin(), best_.end(), [&](const auto& entry) { return entry.first == step; });
        if (known == best_.end()) {
            fail("no figure of " + step);
        }
        return known->second;
    }

private:
    std::vector<std::pair<std::string, double>> best_;
};

// Keystrokes one by one, each with what it paints; the mean and the slowest.
void typeKeys(BestTimes& best, const std::string& step, QWidget* window, const std::function<void()>& key) {
    constexpr int kKeys = 40;
    double total = 0;
    double worst = 0;
    for (int i = 0; i < kKeys; ++i) {
        const double ms = millisecondsOf([&] {
            key();
            QCoreApplication::processEvents();
        });
        total += ms;
        worst = std::max(worst, ms);
    }
    window->repaint();
    best.record(step + " mean", total / kKeys);
    best.record(step + " worst", worst);
}

// Times Edit > Undo and Edit > Redo of the step just done. The text the step made is remembered by its
// hash: a copy of it would count in the peak memory of the undo and the redo.
void undoAndRedo(BestTimes& best, const Editor& editor, const std::string& step) {
    const auto hashOf = [&] { return std::hash<std::string_view>{}(editor.window->document().text()); };
    const std::size_t done = hashOf();
    best.time("undo " + step, [&] {
        editor.get<QAction>("mnuEditUndo")->trigger();
        editor.paint();
    });
    require(!editor.window->document().modified(), "the undo comes back to the loaded text");
    best.time("redo " + step, [&] {
        editor.get<QAction>("mnuEditRedo")->trigger();
        editor.paint();
    });
    require(hashOf() == done, "the redo makes the step again");
}

constexpr std::size_t kBigGameCheats = 5000;

struct Files {
    std::string database, other, empty, saved, bigGame, bigGameChanged;
};

// What only the first pass records: the peak memory after each step and how the long steps painted.
struct FirstPass {
    std::vector<MemoryRow> memory;
    std::size_t pages = 0;
    std::size_t sortStatusPaints = 0, sortListPaints = 0, mergeStatusPaints = 0;
};

// What the merge review of Merge Database took, measured from inside the dialog's event loop.
struct ReviewTimes {
    double opened = 0;   // ms from the command to the review painted
    double lastGame = 0; // selecting its last game, side by side
    double ticks = 0;    // Tick none and Tick all over every row
};

// Acts on the merge review as soon as Merge Database shows it: takes the time it opened at from `clock`,
// then, when `interact`, selects its last game and ticks none and all; then presses `button`.
void answerReview(const QElapsedTimer& clock, ReviewTimes& times, bool interact, const char* button) {
    QTimer::singleShot(0, [&clock, &times, interact, button] {
        auto* review = qobject_cast<kiv::MergeReviewDialog*>(QApplication::activeModalWidget());
        if (review == nullptr) {
            answerReview(clock, times, interact, button); // not shown yet
            return;
        }
        paintWidget(review);
        times.opened = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        auto* changes = review->findChild<QTableView*>(QStringLiteral("tblChanges"));
        const int rows = changes->model()->rowCount();
        require(rows > 0 && review->findChild<QTableView*>(QStringLiteral("tblDiff"))->model()->rowCount() > 0,
                "the review shows its first game side by side");
        if (interact) {
            times.lastGame = millisecondsOf([&] {
                changes->setCurrentIndex(changes->model()->index(rows - 1, 1));
                paintWidget(review);
            });
            times.ticks = millisecondsOf([&] {
                review->findChild<QPushButton*>(QStringLiteral("btnTickNone"))->click();
                review->findChild<QPushButton*>(QStringLiteral("btnTickAll"))->click();
                paintWidget(review);
            });
        }
        review->findChild<QPushButton*>(QLatin1String(button))->click();
    });
}

// The game of 5,000 cheats with every 97th line of its block changed, as the only game of a database.
std::string bigGameChanged(const std::string& database) {
    const std::size_t start = kiv::findGameBlock(database, kiv::bench::kBigGameKey);
    require(start != std::string::npos, "the game of 5,000 cheats is there");
    std::string changed;
    std::size_t line = 0;
    for (std::size_t at = start, end = kiv::blockEnd(database, start); at < end; ++line) {
        const std::size_t lineEnd = database.find("\r\n", at);
        changed.append(database, at, lineEnd - at);
        changed.append(line > 0 && line % 97 == 0 ? " 1\r\n" : "\r\n");
        at = lineEnd + 2;
    }
    return changed + ".end\r\n";
}

// One pass of the window steps; `first` is filled on the first pass only, while the peak still tells.
void runPass(const QTemporaryDir& folder, const Files& files, std::size_t games, BestTimes& best, FirstPass* first) {
    const auto peakAfter = [&](const char* step) {
        if (first != nullptr) {
            first->memory.push_back({step, peakMiB()});
        }
    };
    best.time("empty start-up", [&] { Editor empty(folder, files.empty); });
    peakAfter("start-up on an empty database");

    std::unique_ptr<Editor> editor;
    best.time("start-up", [&] { editor = std::make_unique<Editor>(folder, files.database); });
    require(editor->listedGames() == games, "start-up lists every game");
    peakAfter("start-up to a filled list");
    auto* list = editor->get<QListView>("lstGames");

    const Scrolling scrolling = scrollThrough(list);
    best.record("scroll mean", scrolling.total / static_cast<double>(scrolling.pages));
    best.record("scroll worst", scrolling.worst);
    peakAfter("scrolling the whole list");

    best.time("region", [&] {
        editor->get<QPushButton>("opGameList1")->click();
        editor->paint();
    });
    require(editor->listedGames() > 0 && editor->listedGames() < games, "the region filter narrows the list");
    best.time("all", [&] {
        editor->get<QPushButton>("opGameList3")->click();
        editor->paint();
    });
    require(editor->listedGames() == games, "All lists every game again");

    // The find narrows the list to the names holding a text; the type-ahead of a name that no game has
    // looks through every row.
    auto* find = editor->get<QLineEdit>("txtFind");
    best.time("type-ahead", [&] {
        find->setText(QStringLiteral("zzzz no such game"));
        editor->paint();
    });
    find->setText(QStringLiteral("Ra"));
    best.time("find", [&] {
        editor->get<QPushButton>("btnFind")->click();
        editor->paint();
    });
    require(editor->listedGames() > 0 && editor->listedGames() < games, "the find narrows the list");
    editor->get<QPushButton>("opGameList3")->click();
    peakAfter("filters and find");

    const int nearEnd = list->model()->rowCount() - 10;
    best.time("select", [&] {
        list->setCurrentIndex(list->model()->index(nearEnd, 0));
        editor->paint();
    });
    require(!editor->window->document().gameCopy().empty(), "the game is checked out");
    best.time("next", [&] {
        list->setCurrentIndex(list->model()->index(nearEnd + 1, 0));
        editor->paint();
    });
    peakAfter("selecting games");

    best.time("store", [&] {
        editor->get<QPushButton>("btnAdd")->click();
        editor->get<QLineEdit>("txtDescription")->setText(QStringLiteral("Benchmark Cheat"));
        editor->get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("80012345 0001"));
        editor->get<QPushButton>("btnAdd")->click();
        editor->paint();
    });
    require(editor->window->document().gameCopy().find("\"Benchmark Cheat\r\n") != std::string::npos,
            "the cheat is stored");
    peakAfter("storing a cheat");

    write(files.saved, ".end\r\n"); // an existing file is saved over without the dialog
    best.time("save", [&] {
        require(editor->window->saveDatabase(files.saved), "the save");
        editor->paint();
    });
    require(!editor->window->document().modified(), "the save leaves the document unmodified");
    peakAfter("Save (durable)");

    best.time("sort", [&] {
        const PaintCounter status(editor->get<QLabel>("lblCredits"));
        const PaintCounter gameList(list->viewport());
        editor->window->sortGames();
        editor->paint();
        if (first != nullptr) {
            first->sortStatusPaints = status.paints();
            first->sortListPaints = gameList.paints();
        }
    });
    require(editor->window->document().modified() && editor->listedGames() == games, "sort");
    peakAfter("Sort Games");

    // A game of thousands of cheats: listing them all and showing one near their end.
    editor.reset();
    editor = std::make_unique<Editor>(folder, files.bigGame);
    auto* bigList = editor->get<QListView>("lstGames");
    best.time("big game", [&] {
        bigList->setCurrentIndex(bigList->model()->index(bigList->model()->rowCount() - 1, 0));
        editor->paint();
    });
    auto* cheats = editor->get<QListWidget>("lstCheats");
    require(static_cast<std::size_t>(cheats->count()) >= kBigGameCheats, "the big game lists its cheats");
    best.time("big game cheat", [&] {
        cheats->setCurrentRow(cheats->count() - 10);
        editor->paint();
    });
    require(!editor->get<QLineEdit>("txtDescription")->text().isEmpty(), "the cheat is shown");
    peakAfter("the game of 5,000 cheats");

    // Keys typed into the fields of that cheat, each checked as it is typed; in the extensions a "%"
    // line makes the check look through the block's groups.
    auto* description = editor->get<QLineEdit>("txtDescription");
    typeKeys(best, "key in the description", editor->window.get(), [&] { description->insert(QStringLiteral("x")); });
    require(editor->get<QLabel>("lblCheck")->text().isEmpty(), "the typed cheat passes its check");
    editor->get<QPlainTextEdit>("txtCodes")->setPlainText(QStringLiteral("800123?? 0001"));
    auto* extensions = editor->get<QPlainTextEdit>("txtExtensions");
    extensions->setPlainText(QStringLiteral("%"));
    extensions->moveCursor(QTextCursor::End);
    typeKeys(best, "key in the extensions", editor->window.get(),
             [&] { extensions->insertPlainText(QStringLiteral("x")); });
    require(!editor->get<QLabel>("lblCheck")->text().isEmpty(), "a group that does not exist is shown");

    // A merge that replaces the game of 5,000 cheats: the review opens on its two blocks of over 10,000
    // lines side by side; Cancel.
    editor->prompts.nextFile = QString::fromStdString(files.bigGameChanged);
    {
        ReviewTimes review;
        QElapsedTimer clock;
        answerReview(clock, review, false, "btnCancel");
        clock.start();
        editor->window->mergeDatabase();
        best.record("review big game", review.opened);
    }
    require(!editor->window->document().modified(), "Cancel leaves the text as it was");

    // The merge starts from the file as kivdb's merge does.
    editor.reset();
    editor = std::make_unique<Editor>(folder, files.database);
    editor->prompts.nextFile = QString::fromStdString(files.other);
    {
        // The review opens once the file is read; OK merges every game. The time of the steps taken in the
        // review is not the command's.
        const PaintCounter status(editor->get<QLabel>("lblCredits"));
        ReviewTimes review;
        QElapsedTimer clock;
        answerReview(clock, review, true, "btnOK");
        clock.start();
        editor->window->mergeDatabase();
        editor->paint();
        best.record("merge", static_cast<double>(clock.nsecsElapsed()) / 1e6 - review.lastGame - review.ticks);
        best.record("review", review.opened);
        best.record("review last", review.lastGame);
        best.record("review ticks", review.ticks);
        if (first != nullptr) {
            first->mergeStatusPaints = status.paints();
        }
    }
    require(editor->listedGames() > games, "the merge adds the other database's own games");
    peakAfter("Merge Database");

    // Undo and redo through the window, last, so that the texts they make and free do not count in the
    // peaks of the steps above: the text back, the list filled again.
    undoAndRedo(best, *editor, "merge");
    peakAfter("Undo and Redo of Merge Database");
    editor.reset();
    editor = std::make_unique<Editor>(folder, files.database);
    editor->window->sortGames();
    undoAndRedo(best, *editor, "sort");
    peakAfter("Sort Games, its Undo and Redo");
    if (first != nullptr) {
        first->pages = scrolling.pages;
    }
}

void timeRow(const char* step, double window, const char* against, double floor, const char* target) {
    std::printf("| %s | %.1f | %s | %.1f | %.2f | %s |\n", step, window, against, floor, window / floor, target);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::size_t games = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (games < 20 || runs < 1) {
        fail("usage: kiv-window-bench [GAMES (at least 20)] [RUNS]");
    }
    QTemporaryDir folder;
    const auto file = [&](const char* name) { return folder.filePath(QLatin1String(name)).toStdString(); };
    const Files files{file("db.inf"),    file("other.inf"),    file("empty.inf"),
                      file("saved.inf"), file("big-game.inf"), file("big-game-changed.inf")};
    inChild([&] {
        kiv::bench::DatabaseShape shape;
        shape.games = games;
        write(files.database, kiv::bench::generateDatabase(shape));
        kiv::bench::DatabaseShape other = shape;
        other.seed = 2;
        other.sharedWith = shape.seed;
        write(files.other, kiv::bench::generateDatabase(other));
        write(files.empty, ".end\r\n");
        kiv::bench::DatabaseShape bigGame;
        bigGame.games = 100;
        bigGame.bigGameCheats = kBigGameCheats;
        const std::string bigGameText = kiv::bench::generateDatabase(bigGame);
        write(files.bigGame, bigGameText);
        write(files.bigGameChanged, bigGameChanged(bigGameText));
        return true;
    });
    const double fileMiB = static_cast<double>(std::filesystem::file_size(files.database)) / 1048576.0;

    BestTimes best;
    double sortPeak = 0;
    double mergePeak = 0;
    for (int run = 0; run < runs; ++run) {
        best.record("kivdb games", kivdb({"games", files.database}, file("games.txt")).milliseconds);
        const ChildRun sorting = kivdb({"sort", files.database, "-o", file("sorted.inf")}, file("out.txt"));
        best.record("kivdb sort", sorting.milliseconds);
        const ChildRun merging =
            kivdb({"merge", files.database, files.other, "-o", file("merged.inf")}, file("out.txt"));
        best.record("kivdb merge", merging.milliseconds);
        best.record("load and save", loadAndSave(files.database, file("saved-floor.inf")).milliseconds);
        sortPeak = std::max(sortPeak, sorting.peak);
        mergePeak = std::max(mergePeak, merging.peak);
    }

    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    FirstPass first;
    for (int run = 0; run < runs; ++run) {
        runPass(folder, files, games, best, run == 0 ? &first : nullptr);
    }

    std::printf("### %zu games (%.1f MiB)\n\nBest of %d runs, in ms; ratio = window / held against.\n\n", games,
                fileMiB, runs);
    std::printf("| window step | window | held against | that | ratio | target |\n|---|---|---|---|---|---|\n");
    timeRow("start-up to a filled list", best["start-up"], "2x kivdb games + empty start-up",
            2 * best["kivdb games"] + best["empty start-up"], "<= 1");
    timeRow("region filter (PAL)", best["region"], "kivdb games", best["kivdb games"], "");
    timeRow("back to All", best["all"], "kivdb games", best["kivdb games"], "");
    timeRow("type-ahead of a name no game has", best["type-ahead"], "50 ms", 50.0, "<= 1");
    timeRow("Find \"Ra\"", best["find"], "kivdb games", best["kivdb games"], "");
    timeRow("select a game near the end", best["select"], "50 ms", 50.0, "<= 1");
    timeRow("select the next game", best["next"], "50 ms", 50.0, "<= 1");
    timeRow("scroll one page (mean)", best["scroll mean"], "one frame", 16.0, "<= 1");
    timeRow("scroll one page (slowest)", best["scroll worst"], "one frame", 16.0, "<= 1");
    timeRow("select the game of 5,000 cheats", best["big game"], "50 ms", 50.0, "<= 1");
    timeRow("select one of its last cheats", best["big game cheat"], "50 ms", 50.0, "<= 1");
    timeRow("a key in a field of that cheat, with the live check (mean)", best["key in the description mean"], "2 ms",
            2.0, "<= 1");
    timeRow("a key in a field of that cheat, with the live check (slowest)", best["key in the description worst"],
            "2 ms", 2.0, "<= 1");
    timeRow("a key in its extensions after \"%\", the groups looked up (mean)", best["key in the extensions mean"],
            "2 ms", 2.0, "<= 1");
    timeRow("a key in its extensions after \"%\", the groups looked up (slowest)", best["key in the extensions worst"],
            "2 ms", 2.0, "<= 1");
    timeRow("store a cheat (Add, Save)", best["store"], "kivdb games", best["kivdb games"], "");
    timeRow("Save (durable)", best["save"], "core load + durable save", best["load and save"], "");
    timeRow("Sort Games", best["sort"], "kivdb sort", best["kivdb sort"], "<= 2");
    timeRow("Merge Database", best["merge"], "kivdb merge", best["kivdb merge"], "<= 2");
    timeRow("Undo of Merge Database", best["undo merge"], "Merge Database", best["merge"], "<= 1");
    timeRow("Redo of Merge Database", best["redo merge"], "Merge Database", best["merge"], "<= 1");
    timeRow("Undo of Sort Games", best["undo sort"], "Sort Games", best["sort"], "<= 1");
    timeRow("Redo of Sort Games", best["redo sort"], "Sort Games", best["sort"], "<= 1");
    timeRow("merge review: open (file read, plan, painted)", best["review"], "kivdb merge", best["kivdb merge"],
            "<= 1");
    timeRow("merge review: select the last game", best["review last"], "50 ms", 50.0, "<= 1");
    timeRow("merge review: tick none, tick all", best["review ticks"], "50 ms", 50.0, "<= 1");
    timeRow("merge review: open on a replaced game of 5,000 cheats", best["review big game"], "50 ms", 50.0, "<= 1");
    std::printf("\nScrolling went through %zu pages. Paints while the long steps ran: Sort Games %zu of the status "
                "line and %zu of the game list, Merge Database %zu of the status line.\n\n",
                first.pages, first.sortStatusPaints, first.sortListPaints, first.mergeStatusPaints);

    const double emptyPeak = first.memory.front().peak;
    const double limit = 4 * fileMiB + 20 + emptyPeak;
    std::printf("Peak memory of the first run in MiB after each step (the process's peak so far), against 4x the "
                "file + 20 MiB + the empty window's peak = %.1f MiB; kivdb's own peaks: sort %.1f, merge %.1f.\n\n",
                limit, sortPeak, mergePeak);
    std::printf("| after | peak MiB | within %.1f |\n|---|---|---|\n", limit);
    for (const MemoryRow& row : first.memory) {
        std::printf("| %s | %.1f | %s |\n", row.step, row.peak, row.peak <= limit ? "yes" : "**no**");
    }
    return 0;
}
