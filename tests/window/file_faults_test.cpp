// Save, Add to Favorites, the favourites switch and the export when the disk lets the window down: the
// user is told why in one error box, no file changes, and the window keeps every edit for a later save.

#include "editor_fixture.h"
#include "support/memory_file_system.h"
#include "support/write_faults.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>

#include <optional>

using namespace kiv;
using namespace kiv::test;

namespace {

// A folder named outside ASCII ("été 日本"): the messages show it as the system names it.
// In the system's form, as the editor takes every path it is given.
const std::filesystem::path kProgram =
    std::filesystem::path("/program \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC").make_preferred();
// The three files the commands write to, all in one folder, so a fault of that folder strikes
// whichever of them is the target.
const std::filesystem::path kMain = kProgram / "codelist.inf";
const std::filesystem::path kFavourites = kProgram / "favorites.inf";
const std::filesystem::path kExported = kProgram / "demo.cht";

// crlf() gives the texts the line ends a saved file has; the tests look for "\r\n" when they
// search what was written.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n.end\n");
const std::string kFavouritesText = crlf("#Beta#SLES-00002\n\"Money\n80000000 0002\n.end\n");
// An older export is already there, so a failed one can be seen to have left it as it was.
const std::string kExportedText = crlf("#Old#\n");

// What was told, without the save dialog's questions before it creates a file.
std::vector<RecordedMessage> withoutCreateQuestions(const ScriptedPrompts& prompts) {
    std::vector<RecordedMessage> told;
    for (const RecordedMessage& message : prompts.messages) {
        // Matched by their endings, because the texts begin with a path that differs from test to
        // test.
        if (!message.request.text.endsWith(QStringLiteral("Do you want to create it?")) &&
            !message.request.text.endsWith(QStringLiteral("Do you want to replace it?"))) {
            told.push_back(message);
        }
    }
    return told;
}

// Travels through the test table as an int and is cast back when a row is fetched.
enum class Command { Save, CloseAndSave, AddToFavorites, SwitchToFavorites, Export };

// A fault of the table, or else the target of the command being read-only.
constexpr int kReadOnlyTarget = -1;

// A path as messages show it: with the system's separators.
QString shown(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path.string()));
}

// The file whose name the error box must show. The switch has no default, so a compiler that
// checks enum switches points out a new command that is not placed here.
std::filesystem::path targetOf(Command command) {
    switch (command) {
    case Command::AddToFavorites:
        return kFavourites;
    case Command::Export:
        return kExported;
    case Command::Save:
    case Command::CloseAndSave:
    case Command::SwitchToFavorites:
        break;
    }
    return kMain; // closing and the switch save the edits first
}

// Runs the real editor window on a file system held in memory, where a test can make writes fail
// at will. startAndEdit() opens the database and leaves one unsaved rename, run() carries out a
// command as the menus would, and the two expect functions check that the rename is still shown
// and that it reaches the disk once the fault is gone. The prompts of the fixture record what the
// user was told.
class FileFaultsTest : public QObject {
    Q_OBJECT

    MemoryFileSystem files;
    // Declared after the file system so that it is destroyed first: the window still works on
    // those files.
    std::unique_ptr<EditorFixture> f;

    void trigger(const char* action) const { f->window->findChild<QAction*>(QLatin1String(action))->trigger(); }

    void run(Command command) const {
        switch (command) {
        case Command::Save:
            trigger("mnuFileSave");
            break;
        case Command::CloseAndSave:
            // Yes to saving the changes. As the save then fails, close() must report false and
            // leave the window open, or the edits would be lost with it.
            f->prompts.answers = {Answer::Yes};
            QVERIFY(!f->window->close());
            QVERIFY(f->window->isVisible());
            break;
        case Command::AddToFavorites:
            trigger("mnuEditAddToFavorites");
            break;
        case Command::SwitchToFavorites:
            trigger("mnuEditSwitchToFavorites");
            break;
        case Command::Export:
            // A disabled action ignores trigger(), so without this signal the export would
            // silently do nothing.
            emit f->get<QMenu>("mnuFile")->aboutToShow(); // the export item is enabled as the menu opens
            trigger("mnuFileExportToePSXe");
            break;
        }
    }

    // The first game's first cheat renamed with Update: an edit that only memory holds.
    void startAndEdit() {
        f.reset(); // the old window goes before the files it works on
        // A fresh file system also drops faults, read-only marks and devices set by an earlier
        // test or row.
        files = {};
        files.addFile(kMain, kDatabase);
        files.addFile(kFavourites, kFavouritesText);
        files.addFile(kExported, kExportedText);
        f = std::make_unique<EditorFixture>();
        f->startOn(files, kProgram);
        f->selectGame(0);
        f->selectCheat(0);
        f->line("txtDescription")->setText(QStringLiteral("Infinite Lives"));
        f->button("btnUpdate")->click();
        QVERIFY(f->window->document().modified());
        // Messages from starting up are dropped, so the counts in the tests begin with the command
        // under test.
        f->prompts.forget();
    }

    void expectEditsShown() const {
        QVERIFY(f->window->document().modified());
        // The list must not have been reloaded or moved to another game by the failed command.
        QCOMPARE(f->selectedGame(), 0);
        QCOMPARE(f->cheatNames(), QStringList({QStringLiteral("Infinite Lives")}));
    }

    // Saving once the disk works again writes the edits.
    void expectALaterSaveWritesTheEdits() {
        f->prompts.files = {shown(kMain)}; // asked for when a removed folder took the database along
        QVERIFY(f->window->saveDatabase(f->window->document().file()));
        QVERIFY(!f->window->document().modified());
        // The new name is searched together with its code line, which shows that the rename kept
        // the cheat's code.
        QVERIFY(files.contentOf(kMain).value_or("").find("\"Infinite Lives\r\n80012345 03E7\r\n") != std::string::npos);
    }

private slots:
    void aFailedWriteIsShownAndTheEditsStay_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("fault");
        const std::pair<Command, const char*> commands[] = {{Command::Save, "save"},
                                                            {Command::CloseAndSave, "close, saving"},
                                                            {Command::AddToFavorites, "add to favourites"},
                                                            {Command::SwitchToFavorites, "switch"},
                                                            {Command::Export, "export"}};
        for (const auto& [command, name] : commands) {
            // Begins at -1, the read-only case, and then takes each entry of kWriteFaults, so
            // every command meets every fault. The cast to int matters: compared with an unsigned
            // size, -1 would turn into a huge number and the loop would not run at all.
            for (int fault = kReadOnlyTarget; fault < int(std::size(kWriteFaults)); ++fault) {
                const char* what = fault == kReadOnlyTarget ? "read-only target" : kWriteFaults[fault].what;
                QTest::addRow("%s, %s", name, what) << int(command) << fault;
            }
        }
    }
    void aFailedWriteIsShownAndTheEditsStay() {
        QFETCH(int, command);
        QFETCH(int, fault);
        startAndEdit();
        const std::filesystem::path target = targetOf(Command(command));
        QString message = shown(target) + QStringLiteral(" couldn't be saved.\r\n");
        if (fault == kReadOnlyTarget) {
            // All three are marked, so the message must name the command's own target and not just
            // any read-only file.
            files.readOnlyFiles = {kMain, kFavourites, kExported};
            message = QStringLiteral("Cannot replace ") + shown(target) + QStringLiteral("\r\nIt is marked read-only");
        } else {
            kWriteFaults[fault].injectInto(files, kProgram);
            message += QLatin1String(kWriteFaults[fault].reason);
        }
        // Taken after the edit and before the command, to show later that no word of success
        // reached the status bar.
        const QString idle = f->status();
        // What the file dialog returns if the command opens one. For the export it is "demo"
        // without an extension; the file then written is demo.cht.
        f->prompts.files = {shown(Command(command) == Command::Export ? kProgram / "demo" : kMain)};
        if (Command(command) == Command::Export) {
            f->prompts.answers = {Answer::Yes}; // the file exists: replace it
        }

        run(Command(command));
        // Closing asks its save question first.
        const std::vector<RecordedMessage> messages = withoutCreateQuestions(f->prompts);
        // Two for closing, which are its save question and the error; one for each of the others.
        QCOMPARE(messages.size(), std::size_t(Command(command) == Command::CloseAndSave ? 2 : 1));
        const MessageRequest& told = messages.back().request;
        QCOMPARE(told.text, message);
        QCOMPARE(told.icon, MessageIcon::Error);
        QCOMPARE(told.title, mainCaption());
        QCOMPARE(f->status(), idle);
        // A removed folder took its files along, so there is nothing to compare. The read-only
        // case is tested first because its value of -1 must not be used as an index into the
        // table.
        if (fault == kReadOnlyTarget || kWriteFaults[fault].folder != WriteFault::Folder::Removed) {
            QCOMPARE(files.contentOf(kMain), std::optional(kDatabase));
            QCOMPARE(files.contentOf(kFavourites), std::optional(kFavouritesText));
            QCOMPARE(files.contentOf(kExported), std::optional(kExportedText));
        }
        // A failed save must not leave a backup behind either.
        QVERIFY(!files.contentOf(kMain.string() + ".bak"));
        QCOMPARE(f->window->document().file(), kMain);
        expectEditsShown();

        // The disk is put right in the way it was broken, and the same window, still holding its
        // edits, has to save without a restart.
        files.readOnlyFiles.clear();
        if (fault != kReadOnlyTarget) {
            kWriteFaults[fault].clearFrom(files, kProgram);
        }
        expectALaterSaveWritesTheEdits();
    }

    void aFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo() {
        startAndEdit();
        const std::string elsewhere = crlf("#Elsewhere#\n.end\n");
        // Written behind the window's back, so the file no longer matches what was opened.
        files.addFile(kMain, elsewhere);

        f->prompts.answers = {Answer::Cancel};
        trigger("mnuFileSave");
        QCOMPARE(f->prompts.messages.size(), std::size_t(1));
        const MessageRequest& asked = f->prompts.messages[0].request;
        QCOMPARE(asked.text, shown(kMain) + QStringLiteral(" was changed by another program since it was opened.\r\n"
                                                           "Merge its changes into yours before saving, or "
                                                           "overwrite them?"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(asked.buttons, MessageButtons::YesNoCancel);
        // The captions follow the order of the buttons: Yes merges, No overwrites, Cancel leaves
        // both sides alone.
        QCOMPARE(asked.captions, QStringList({QStringLiteral("&Merge Their Changes"), QStringLiteral("&Overwrite"),
                                              QStringLiteral("Cancel")}));
        QCOMPARE(files.contentOf(kMain), std::optional(elsewhere));
        expectEditsShown();

        f->prompts.answers = {Answer::No}; // Overwrite
        trigger("mnuFileSave");
        QCOMPARE(f->prompts.messages.size(), std::size_t(2));
        QVERIFY(!f->window->document().modified());
        QVERIFY(files.contentOf(kMain).value_or("").find("\"Infinite Lives\r\n") != std::string::npos);
        // Every save was made holding the file.
        QCOMPARE(files.writesUnderLock, std::vector<bool>({true}));
    }

    void aSaveThatMayNotSurviveAPowerCutSaysSo() {
        startAndEdit();
        // The file itself is written and only the flush of its folder fails. The document
        // therefore counts as saved, while the user still gets an error box.
        files.writeFault = MemoryFileSystem::Fault::FolderSyncFails;
        trigger("mnuFileSave");
        QVERIFY(!f->window->document().modified());
        QCOMPARE(f->prompts.texts(),
                 QStringList({shown(kMain) + QStringLiteral(" was saved, but may not survive a power cut: its folder "
                                                            "could not be flushed to disk.\r\nInput/output error")}));
        QCOMPARE(f->prompts.messages[0].request.icon, MessageIcon::Error);
    }

    void specialTargetsAreRefused() {
        startAndEdit();
        const std::filesystem::path device = kProgram / "device.inf";
        const std::filesystem::path deviceCheats = kProgram / "device.cht";
        files.devices = {device, deviceCheats};
        // Taken in order: the first path answers Save As, the second the export, where "device"
        // becomes device.cht.
        f->prompts.files = {shown(device), shown(kProgram / "device")};
        trigger("mnuFileSaveAs");
        emit f->get<QMenu>("mnuFile")->aboutToShow();
        trigger("mnuFileExportToePSXe");
        QStringList texts;
        for (const RecordedMessage& message : withoutCreateQuestions(f->prompts)) {
            texts << message.request.text;
        }
        QCOMPARE(texts,
                 QStringList({shown(device) + QStringLiteral(" couldn't be saved.\r\nNot a regular file"),
                              shown(deviceCheats) + QStringLiteral(" couldn't be saved.\r\nNot a regular file")}));
        // The failed Save As must not make the device the document's file, or the next Save would
        // go there.
        QCOMPARE(f->window->document().file(), kMain);
        expectEditsShown();
    }

    void runningOutOfMemoryIsShownAndTheDocumentStays() {
        startAndEdit();
        files.addFile(kProgram / "other.inf", kFavouritesText);
        files.writeFault = MemoryFileSystem::Fault::OutOfMemory;
        // One path for Merge and one for Open.
        f->prompts.files = {shown(kProgram / "other.inf"), shown(kProgram / "other.inf")};
        f->prompts.answers = {Answer::No}; // Open asks to save the changes first
        trigger("mnuFileMerge");
        trigger("mnuFileOpen");
        const QString message = QStringLiteral("Not enough memory to finish this.\r\nThe database was left as it was.");
        // filter() keeps the texts that contain the message, which leaves out Open's question
        // about saving: one is from Merge, one from Open.
        QCOMPARE(f->prompts.texts().filter(message).size(), 2);
        QCOMPARE(f->window->document().file(), kMain);
        // The rename survives even though the user declined to save it, because Open failed before
        // replacing the document.
        QVERIFY(f->window->document().text().find("\"Infinite Lives\r\n") != std::string::npos);
        QCOMPARE(f->gameNames(), QStringList({QStringLiteral("Demo Game"), QStringLiteral("Virus-Z")}));
        files.writeFault = MemoryFileSystem::Fault::None;
    }

    void aSwitchWhoseRenamesFailIsShownAndTheListStays() {
        startAndEdit();
        // Saved first, so the switch has no edits to write and the renames are the step that
        // fails.
        QVERIFY(f->window->saveDatabase(kMain));
        f->prompts.forget();
        files.writeFault = MemoryFileSystem::Fault::RenameFails;

        trigger("mnuEditSwitchToFavorites");
        QCOMPARE(f->prompts.messages.size(), std::size_t(1));
        const MessageRequest& told = f->prompts.messages[0].request;
        // The switch begins by moving the main file aside to .bak. As that already fails, neither
        // the files nor the list have changed.
        QCOMPARE(told.text, QStringLiteral("Cannot switch to favorites.\r\n") + shown(kMain) +
                                QStringLiteral(" couldn't be renamed to ") + shown(kMain) +
                                QStringLiteral(".bak.\r\nPermission denied"));
        QCOMPARE(told.icon, MessageIcon::Error);
        QCOMPARE(files.contentOf(kFavourites), std::optional(kFavouritesText));
        QCOMPARE(f->gameNames(), QStringList({QStringLiteral("Demo Game"), QStringLiteral("Virus-Z")}));
        QCOMPARE(f->cheatNames(), QStringList({QStringLiteral("Infinite Lives")}));

        // The same switch works once the disk does.
        files.writeFault = MemoryFileSystem::Fault::None;
        trigger("mnuEditSwitchToFavorites");
        QCOMPARE(f->gameNames(), QStringList({QStringLiteral("Beta")}));
        // The switch exchanges the two files: the window now shows Beta, and the former main list,
        // with its renamed cheat, is found under the favourites' name.
        QVERIFY(files.contentOf(kFavourites).value_or("").find("\"Infinite Lives\r\n") != std::string::npos);
    }
};

} // namespace

QTEST_MAIN(FileFaultsTest)

#include "file_faults_test.moc"
