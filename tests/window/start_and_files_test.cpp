// Start-up with the disclaimer, opening, saving and the save question on every way out.

#include "editor_fixture.h"
#include "window/main/recent_files_menu.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>

#include <filesystem>

using namespace kiv;
using namespace kiv::test;

namespace {

// The text already ends with .end, so tests can compare a file with it byte for byte to show that
// nothing was written.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n.end\n");

// An edit of the first game: its first cheat's description is changed and stored with Update.
void editFirstGame(EditorFixture& f) {
    // The game has to be selected before its cheat. Setting the text only fills the field; the
    // click on Update stores it, after which the document counts as modified and the ways out of
    // it ask about saving.
    f.selectGame(0);
    f.selectCheat(0);
    f.line("txtDescription")->setText(QStringLiteral("Infinite Lives"));
    f.button("btnUpdate")->click();
}

} // namespace

// Each test builds its own EditorFixture, so no window, folder or script is carried over to the
// next. Answers and file names are queued before the action that asks for them; a dialog with no
// name left in its queue is cancelled, which several tests rely on to end a command.
class StartAndFilesTest : public QObject {
    Q_OBJECT
private slots:
    void disclaimerIsShownOncePerUser() {
        EditorFixture f;
        // A settings file that does not exist yet stands for a new user. It has to be in place
        // before start, since the window is given the settings when it is built.
        f.settings = std::make_unique<UserSettings>(f.folder.filePath(QStringLiteral("fresh.ini")));
        f.start(kDatabase);
        QCOMPARE(f.prompts.messages.size(), std::size_t(1));
        const MessageRequest& shown = f.prompts.messages[0].request;
        QCOMPARE(shown.title, mainCaption());
        QCOMPARE(shown.icon, MessageIcon::Information);
        // The start, the end and one place in the middle are compared, including the \r\n line
        // breaks and the blank line between paragraphs.
        QVERIFY(shown.text.startsWith(QStringLiteral("VERY IMPORTANT: (Please read)\r\nThis program is intended")));
        QVERIFY(shown.text.endsWith(QStringLiteral("database,\r\nplease contact me not the KIV-Team.")));
        QVERIFY(shown.text.contains(QStringLiteral("crash KIV.\r\n\r\nIf KIV")));
        // A second QSettings on the same file shows what really reached the disk: the text
        // "False".
        QSettings stored(f.folder.filePath(QStringLiteral("fresh.ini")), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("Settings/Disclaimer")).toString(), QStringLiteral("False"));

        // The recorded disclaimer is dropped first, so an empty list after the second start with
        // the same settings shows that it was not repeated.
        f.prompts.forget();
        f.startWithoutDatabase();
        QVERIFY(f.prompts.messages.empty());
    }

    void theDialogsFiltersBecomeQtNameFilters() {
        // The request's filters are pairs of name and patterns, separated by "|"; Qt wants ";;"
        // between filters. These names already show their pattern in parentheses, so they are used
        // as they are.
        QCOMPARE(qtNameFilters(QStringLiteral("KIV Database File (*.inf)|*.inf|All files (*.*)|*.*")),
                 QStringLiteral("KIV Database File (*.inf);;All files (*.*)"));
        // This name shows no pattern, so the patterns are added in parentheses, with spaces in
        // place of the semicolons.
        QCOMPARE(qtNameFilters(QStringLiteral("Cheats|*.cht;*.txt")), QStringLiteral("Cheats (*.cht *.txt)"));
    }

    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once per row.
    void aSaveDialogStartsAtTheNamedFileOrInTheStartingFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("start");
        // The root path makes the folder absolute on every platform, with a drive letter on
        // Windows.
        const QString data = QDir::rootPath() + QStringLiteral("data");
        const QString inData = QDir::toNativeSeparators(data + QStringLiteral("/Demo Game.cht"));
        QTest::newRow("a bare name") << data << QStringLiteral("Demo Game.cht") << inData;
        // The separator that is already there must not be doubled: both spellings of the folder
        // give the same start.
        QTest::newRow("a bare name, the folder ending in a separator")
            << QDir::toNativeSeparators(data + QLatin1Char('/')) << QStringLiteral("Demo Game.cht") << inData;
        // The closing separator matters: without it a save dialog would take "data" for the name
        // of the file to save.
        QTest::newRow("no name") << data << QString() << QDir::toNativeSeparators(data + QLatin1Char('/'));
        const QString open = data + QStringLiteral("/open/codelist.inf");
        // A full path wins over the starting folder and passes through as it is, with either kind
        // of separator.
        QTest::newRow("the open file") << data << open << open;
        QTest::newRow("the open file in the system's form")
            << data << QDir::toNativeSeparators(open) << QDir::toNativeSeparators(open);
    }
    void aSaveDialogStartsAtTheNamedFileOrInTheStartingFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, start);
        QCOMPARE(saveDialogStart({QString(), QString(), folder, fileName}), start);
    }

    void startOpensTheDatabaseWithAllGamesListed() {
        EditorFixture f;
        f.start(kDatabase);
        QCOMPARE(f.gameNames(), QStringList({QStringLiteral("Demo Game"), QStringLiteral("Virus-Z")}));
        QVERIFY(f.button("opGameList3")->isChecked());
        QCOMPARE(f.window->document().file(), pathOf(f.path("codelist.inf")));
        QVERIFY(f.window->isVisible());
    }

    void aMissingOrEmptyDatabaseAsksForOne() {
        EditorFixture f;
        // The file exists but holds no bytes; start treats it as no database and asks for one.
        f.writeFile("codelist.inf", "");
        f.startWithoutDatabase();
        // No file name is scripted, so the dialog returns an empty name.
        QCOMPARE(f.prompts.dialogs.size(), std::size_t(1));
        const RecordedFileDialog& asked = f.prompts.dialogs[0];
        QVERIFY(!asked.save);
        QCOMPARE(asked.request.title, QStringLiteral("Open Cheat Database"));
        QCOMPARE(asked.request.filter, QStringLiteral("KIV Database File (*.inf)|*.inf|All files (*.*)|*.*"));
        QCOMPARE(asked.request.initialDirectory, f.folderPath());
        // Cancelled: the editor runs with no database.
        QVERIFY(f.gameNames().isEmpty());
        QVERIFY(f.window->document().file().empty());
    }

    void aFileGivenAtStartIsOpenedInstead() {
        EditorFixture f;
        const QString other = f.writeFile("other.inf", kDatabase);
        // The window is built by hand here because start has to be given a path. With a file
        // named, no dialog asks for a database.
        f.window = std::make_unique<formKIVEditor>(EditorServices{f.prompts, *f.settings, pathOf(f.folder.path())});
        f.window->start(pathOf(other));
        QCOMPARE(f.window->document().file(), pathOf(other));
        QVERIFY(f.prompts.dialogs.empty());
    }

    void saveAsAppendsTheExtensionAndClosesTheText() {
        EditorFixture f;
        // This text has no .end line; the file written below has one, so saving closes the text.
        f.start(crlf("#Demo#SLUS-00000\n\"A\n80012345 0001\n"));
        // The extension is added, not exchanged: cheats.txt becomes cheats.txt.inf. No answer is
        // scripted, so a question on the way gets its default, and the file is still written.
        f.prompts.files.push_back(f.path("cheats.txt"));
        f.window->findChild<QAction*>(QStringLiteral("mnuFileSaveAs"))->trigger();
        const RecordedFileDialog& asked = f.prompts.dialogs.back();
        QVERIFY(asked.save);
        QCOMPARE(asked.request.title, QStringLiteral("Save Cheat Database"));
        QCOMPARE(asked.request.filter, QStringLiteral("KIV Database File (*.inf)|*.inf"));
        // The dialog proposes the open file with its full path.
        QCOMPARE(asked.request.fileName, f.path("codelist.inf"));
        QCOMPARE(f.readFile(f.path("cheats.txt.inf")), crlf("#Demo#SLUS-00000\n\"A\n80012345 0001\n.end\n"));
        QCOMPARE(f.window->document().file(), pathOf(f.path("cheats.txt.inf")));
    }

    // The name asked about is the name written: Save writes the open file under its own name whatever its
    // extension; Save As and Export to ePSXe ask about the name with the extension they add, and No
    // leaves that file alone.
    void theFileAskedAboutIsTheFileWritten() {
        EditorFixture f;
        const QString mine = f.writeFile("mydb.txt", kDatabase);
        // This is the name a plain Save would hit if it added the extension, so its content must
        // stay as it is.
        const QString other = f.writeFile("mydb.txt.inf", "another database");
        f.window = std::make_unique<formKIVEditor>(EditorServices{f.prompts, *f.settings, pathOf(f.folder.path())});
        f.window->start(pathOf(mine));
        editFirstGame(f);
        f.window->findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger();
        QVERIFY(f.prompts.dialogs.empty());
        QVERIFY(!f.window->document().modified());
        QVERIFY(f.readFile(mine).find("\"Infinite Lives\r\n") != std::string::npos);
        QCOMPARE(f.readFile(other), std::string("another database"));

        const QString victim = f.writeFile("victim.inf", "keep me");
        const QString cheats = f.writeFile("victim.cht", "keep me too");
        // The name is given without an extension, but the question is about victim.inf. After No
        // the dialog comes back, finds no further name in the script and is cancelled, which ends
        // the command.
        f.prompts.files = {f.path("victim")};
        f.prompts.answers = {Answer::No};
        f.window->findChild<QAction*>(QStringLiteral("mnuFileSaveAs"))->trigger();
        f.selectGame(0);
        // QAction::trigger() does nothing while an action is disabled, so the signal that opening
        // the menu would send is emitted first.
        emit f.get<QMenu>("mnuFile")->aboutToShow();
        f.prompts.files = {f.path("victim")};
        f.prompts.answers = {Answer::No};
        f.window->findChild<QAction*>(QStringLiteral("mnuFileExportToePSXe"))->trigger();
        // The messages were not cleared since the start, so this exact list also shows that the
        // plain Save above asked nothing.
        QCOMPARE(f.prompts.texts(),
                 QStringList({victim + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                              cheats + QStringLiteral(" already exists.\r\nDo you want to replace it?")}));
        QCOMPARE(f.readFile(victim), std::string("keep me"));
        QCOMPARE(f.readFile(cheats), std::string("keep me too"));
        // A refused Save As must not move the document to the name that was refused.
        QCOMPARE(f.window->document().file(), pathOf(mine));
    }

    // Another program changed the open file: a save onto it by another spelling of its path asks too.
    void saveAsOntoTheOpenFileByAnotherSpellingAsksWhenItWasChanged_data() {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("with ./") << QStringLiteral("./codelist.inf");
#if !defined(_WIN32)
        QTest::newRow("through a link") << QStringLiteral("link.inf");
#endif
    }
    void saveAsOntoTheOpenFileByAnotherSpellingAsksWhenItWasChanged() {
        QFETCH(QString, spelling);
        EditorFixture f;
        f.start(kDatabase);
#if !defined(_WIN32)
        // The target is relative, so it is resolved from the folder that holds the link and leads
        // to the codelist.inf beside it.
        std::filesystem::create_symlink("codelist.inf", pathOf(f.path("link.inf")));
#endif
        editFirstGame(f);
        // Written after the window has read the file, so the disk no longer matches what was
        // opened.
        f.writeFile("codelist.inf", "#Changed#SLUS-00001\r\n.end\r\n");
        f.prompts.forget();
        // The path is put together by hand to keep the "./" in it; the save has to recognise the
        // open file all the same.
        f.prompts.files = {f.folder.path() + QLatin1Char('/') + spelling};
        // Yes agrees to replace the existing file; Cancel then answers the second question, about
        // the change by another program.
        f.prompts.answers = {Answer::Yes, Answer::Cancel};
        // An empty path makes saveDatabase ask for the name through the dialog. False means that
        // nothing was saved.
        QVERIFY(!f.window->saveDatabase({}));
        QCOMPARE(f.prompts.texts().size(), 2);
        QVERIFY(
            f.prompts.texts().back().contains(QStringLiteral("was changed by another program since it was opened")));
        // The other program's content stays on disk and the edits stay in the editor, so neither
        // side is lost.
        QCOMPARE(f.readFile(f.path("codelist.inf")), std::string("#Changed#SLUS-00001\r\n.end\r\n"));
        QVERIFY(f.window->document().modified());
    }

    void saveAsAsksBeforeItCreatesAFile() {
        EditorFixture f;
        f.start(crlf("#Demo#SLUS-00000\n.end\n"));
        // No goes back to the dialog; a file that exists is replaced only after its own question.
        f.prompts.files = {f.path("new"), f.path("codelist.inf")};
        // The two queues run in step: No refuses to create new.inf, the dialog comes back with
        // codelist.inf, and Yes replaces that.
        f.prompts.answers = {Answer::No, Answer::Yes};
        QVERIFY(f.window->saveDatabase({}));
        QCOMPARE(f.prompts.dialogs.size(), std::size_t(2));
        QCOMPARE(
            f.prompts.texts(),
            QStringList({f.path("new.inf") + QStringLiteral("\r\nThis file does not exist.\r\n"
                                                            "Do you want to create it?"),
                         f.path("codelist.inf") + QStringLiteral(" already exists.\r\nDo you want to replace it?")}));
        const MessageRequest& asked = f.prompts.messages.back().request;
        QCOMPARE(asked.title, QStringLiteral("Save Cheat Database"));
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        // With No as the default, a file is not replaced by a hasty confirmation.
        QCOMPARE(asked.defaultAnswer, Answer::No);
        // The question comes before the file is created, so a No leaves no empty new.inf behind.
        QVERIFY(!QFile::exists(f.path("new.inf")));

        f.prompts.forget();
        f.prompts.files = {f.path("new")};
        f.prompts.answers = {Answer::Yes};
        QVERIFY(f.window->saveDatabase({}));
        QCOMPARE(f.prompts.messages.size(), std::size_t(1));
        QCOMPARE(f.readFile(f.path("new.inf")), crlf("#Demo#SLUS-00000\n.end\n"));
    }

    void recentFilesHoldTheLastEightNewestFirstForTheUser() {
        EditorFixture f;
        f.start(kDatabase);
        // Together with codelist.inf, opened by start, this makes ten files. The list keeps eight,
        // so codelist.inf and db1.inf drop off its end.
        for (int i = 1; i <= 9; ++i) {
            const std::string name = "db" + std::to_string(i) + ".inf";
            f.window->openDatabase(pathOf(f.writeFile(name.c_str(), kDatabase)));
        }
        // Reads the menu afresh at each call, since its items change with the files opened. The
        // text is the item's number, used as its access key, and the shortened name.
        const auto shown = [&] {
            QStringList items;
            for (const QAction* item : f.get<QMenu>("mnuFileRecent")->actions()) {
                items << item->text();
            }
            return items;
        };
        QCOMPARE(shown(),
                 QStringList({QStringLiteral("&1 db9.inf"), QStringLiteral("&2 db8.inf"), QStringLiteral("&3 db7.inf"),
                              QStringLiteral("&4 db6.inf"), QStringLiteral("&5 db5.inf"), QStringLiteral("&6 db4.inf"),
                              QStringLiteral("&7 db3.inf"), QStringLiteral("&8 db2.inf")}));
        // The numbers in the action names count from 1 like the items. The tool tip gives the full
        // path that the text leaves out.
        QCOMPARE(f.get<QAction>("mnuFileRecent3")->toolTip(), f.path("db7.inf"));

        // Choosing one asks to save the edits first; it comes to the top.
        editFirstGame(f);
        // No drops the edits and lets the chosen file open.
        f.prompts.answers = {Answer::No};
        f.get<QAction>("mnuFileRecent3")->trigger();
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("Do you want to save the changes?")});
        QCOMPARE(f.window->document().file(), pathOf(f.path("db7.inf")));
        QCOMPARE(shown().first(), QStringLiteral("&1 db7.inf"));

        // One that is gone is reported and leaves the list, also for the next start.
        QFile::remove(f.path("db8.inf"));
        f.prompts.forget();
        // With db7.inf moved to the top the order is db7, db9, db8, so the third item is now
        // db8.inf.
        f.get<QAction>("mnuFileRecent3")->trigger();
        QCOMPARE(f.prompts.texts(),
                 QStringList{f.path("db8.inf") + QStringLiteral("\r\nThis file does not exist or is empty.")});
        QCOMPARE(f.window->document().file(), pathOf(f.path("db7.inf")));
        // Start opens codelist.inf again, which goes above the seven files left and makes eight.
        f.start(kDatabase);
        QCOMPARE(shown().size(), 8);
        QVERIFY(!shown().contains(QStringLiteral("&3 db8.inf")));
        QCOMPARE(shown().first(), QStringLiteral("&1 codelist.inf"));
    }

    // Names written by an earlier version, by hand or by another dialog name one file in several ways: the
    // list holds it once, in the system's form, and opening it by yet another name keeps it once.
    void recentFilesHoldEachFileOnceHoweverItIsNamed() {
        EditorFixture f;
        const QString database = f.writeFile("db.inf", kDatabase);
        const QString other = f.writeFile("other.inf", kDatabase);
        QDir(f.folder.path()).mkdir(QStringLiteral("sub"));
        const QString folder = f.folder.path(); // as Qt gives it, with "/"
        // Five entries for two files: db.inf in four spellings and other.inf once.
        QStringList stored = {folder + QStringLiteral("/./db.inf"), database, folder + QStringLiteral("/db.inf"), other,
                              folder + QStringLiteral("/sub/../db.inf")};
#if defined(Q_OS_WIN)
        // Windows does not tell upper from lower case in file names, so this is db.inf once more.
        stored << folder.toUpper() + QStringLiteral("/DB.INF");
#endif
        // The temporary QSettings writes its values to the file when it is destroyed at the end of
        // this statement, before start reads them.
        QSettings(f.settingsPath(), QSettings::IniFormat).setValue(QStringLiteral("Window/RecentFiles"), stored);
        f.start(kDatabase);
        const auto tips = [&] {
            QStringList shown;
            for (const QAction* item : f.get<QMenu>("mnuFileRecent")->actions()) {
                shown << item->toolTip();
            }
            return shown;
        };
        // codelist.inf is on top because start has just opened it. db.inf keeps the place of its
        // first spelling, ahead of other.inf.
        QCOMPARE(tips(), QStringList({f.path("codelist.inf"), database, other}));

        // The "./" spelling moves the existing entry to the top instead of adding a second one.
        f.window->openDatabase(pathOf(folder + QStringLiteral("/./db.inf")));
        QCOMPARE(tips(), QStringList({database, f.path("codelist.inf"), other}));
    }

    void theDatabaseDialogsStartInTheOpenDatabasesFolder_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Open") << QStringLiteral("mnuFileOpen");
        QTest::newRow("Merge") << QStringLiteral("mnuFileMerge");
        QTest::newRow("Save As") << QStringLiteral("mnuFileSaveAs");
    }
    void theDatabaseDialogsStartInTheOpenDatabasesFolder() {
        QFETCH(QString, command);
        EditorFixture f;
        f.start(kDatabase);
        // The folder has to exist before a file can be written into it. It differs from the folder
        // the editor was started with, so the two cannot be mistaken for each other below.
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("kept")));
        f.window->openDatabase(pathOf(f.writeFile("kept/db.inf", kDatabase)));
        // Clears what was recorded so far, so the count below covers this command's dialog alone.
        // No file name is scripted, so the dialog is cancelled and the command changes nothing.
        f.prompts.forget();
        f.get<QAction>(command.toLatin1().constData())->trigger();
        QCOMPARE(f.prompts.dialogs.size(), std::size_t(1));
        QCOMPARE(f.prompts.dialogs.front().request.initialDirectory, f.path("kept"));
    }

    void recentFilesShowAsMuchOfThePathAsTellsThemApart_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("different names") << QStringList{QStringLiteral("/a/one.inf"), QStringLiteral("/a/two.inf")}
                                         << QStringList{QStringLiteral("one.inf"), QStringLiteral("two.inf")};
        // Only the names that clash get their folder in front; other.inf stays bare.
        QTest::newRow("the same name in two folders")
            << QStringList{QStringLiteral("/home/x/cancel.inf"), QStringLiteral("/media/y/cancel.inf"),
                           QStringLiteral("/z/other.inf")}
            << QStringList{QStringLiteral("x/cancel.inf"), QStringLiteral("y/cancel.inf"), QStringLiteral("other.inf")};
        // With one folder added both would still read db/cancel.inf, so a second one is needed.
        QTest::newRow("folders of the same name")
            << QStringList{QStringLiteral("/p/db/cancel.inf"), QStringLiteral("/q/db/cancel.inf")}
            << QStringList{QStringLiteral("p/db/cancel.inf"), QStringLiteral("q/db/cancel.inf")};
        // The shorter path has no further folder to show and stays at db/cancel.inf; the longer
        // one grows by "q" and differs.
        QTest::newRow("one path the tail of another")
            << QStringList{QStringLiteral("/db/cancel.inf"), QStringLiteral("/q/db/cancel.inf")}
            << QStringList{QStringLiteral("db/cancel.inf"), QStringLiteral("q/db/cancel.inf")};
    }
    void recentFilesShowAsMuchOfThePathAsTellsThemApart() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, names);
        // The rows are written with "/", while the names are expected with the system's separator.
        for (QString& name : names) {
            name = QDir::toNativeSeparators(name);
        }
        QCOMPARE(RecentFilesMenu::distinguishingNames(paths), names);
    }

    void aDatabaseDroppedOnTheWindowOpensAfterTheSaveQuestion() {
        EditorFixture f;
        f.start(kDatabase);
        const QString other = f.writeFile("other.inf", crlf("#Beta#SLUS-00002\n.end\n"));
        // The events keep a pointer to this object and do not own it, so it has to outlive both
        // drops.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(other)});
        // Sends what Qt sends for a real drag: the window must first accept the enter event, then
        // the drop.
        const auto drop = [&] {
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(f.window.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(f.window.get(), &dropped);
            QVERIFY(dropped.isAccepted());
        };
        editFirstGame(f);
        f.prompts.answers = {Answer::Cancel};
        drop();
        // The check is repeated while events are processed, so the question may also come after
        // the drop event has returned.
        QTRY_COMPARE(f.prompts.texts(), QStringList{QStringLiteral("Do you want to save the changes?")});
        QCOMPARE(f.gameNames(), QStringList({QStringLiteral("Demo Game"), QStringLiteral("Virus-Z")}));

        // Cancel left the edits in place, so the second drop asks again; this time No lets the
        // file open.
        f.prompts.answers = {Answer::No};
        drop();
        QTRY_COMPARE(f.gameNames(), QStringList{QStringLiteral("Beta")});
        QCOMPARE(f.window->document().file(), pathOf(other));

        // Two files at once, or something that is not a file, are not taken.
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(f.path("codelist.inf"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &two, Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.window.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void saveWritesTheCheckedOutEdits() {
        EditorFixture f;
        f.start(kDatabase);
        editFirstGame(f);
        QVERIFY(f.window->document().modified());
        f.window->findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger();
        // The open file has a name and exists, so Save writes it without a dialog.
        QVERIFY(f.prompts.dialogs.empty());
        QVERIFY(!f.window->document().modified());
        // The changed description stands directly above its unchanged code line, with \r\n line
        // ends.
        QVERIFY(f.readFile(f.path("codelist.inf")).find("\"Infinite Lives\r\n80012345 03E7\r\n") != std::string::npos);
    }

    void aFailedSaveKeepsTheOldFileAndTheEdits_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("read-only file") << true << QStringLiteral("Cannot replace ");
        QTest::newRow("missing folder") << false << QString();
    }
    void aFailedSaveKeepsTheOldFileAndTheEdits() {
        QFETCH(bool, readOnly);
        QFETCH(QString, messageStart);
        EditorFixture f;
        f.start(kDatabase);
        editFirstGame(f);
        QString target = f.path("codelist.inf");
        if (readOnly) {
            // This call replaces the whole set of permissions, so the owner can read the file but
            // not write it. The folder stays writable.
            std::filesystem::permissions(pathOf(target), std::filesystem::perms::owner_read);
        } else {
            // Neither folder exists, so the file cannot be created even after Yes.
            target = f.path("missing/folder/db.inf");
        }
        f.prompts.files.push_back(target);
        f.prompts.answers = {Answer::Yes}; // replace it, or create it
        QVERIFY(!f.window->saveDatabase({}));
        // The question comes first and the error after it, so the last message is the one to
        // check.
        const RecordedMessage& shown = f.prompts.messages.back();
        QCOMPARE(shown.request.icon, MessageIcon::Error);
        QCOMPARE(shown.request.title, mainCaption());
        if (readOnly) {
            QCOMPARE(shown.request.text, messageStart + target + QStringLiteral("\r\nIt is marked read-only"));
        } else {
            QVERIFY(shown.request.text.startsWith(target + QStringLiteral(" couldn't be saved.")));
        }
        // The document still counts as modified, so the edits can be saved elsewhere and closing
        // still asks about them.
        QVERIFY(f.window->document().modified());
        QCOMPARE(f.readFile(f.path("codelist.inf")), kDatabase);
    }

    void closingWithEditsAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        // The answer travels through the table as an int and is cast back to Answer in the test.
        QTest::newRow("Yes saves and closes") << int(Answer::Yes) << true << true;
        QTest::newRow("No closes without saving") << int(Answer::No) << true << false;
        QTest::newRow("Cancel stays open") << int(Answer::Cancel) << false << false;
    }
    void closingWithEditsAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        EditorFixture f;
        f.start(kDatabase);
        editFirstGame(f);
        f.prompts.forget();
        f.prompts.answers.push_back(Answer(answer));
        // QWidget::close() returns whether the window agreed to close, so Cancel shows up as
        // false.
        QCOMPARE(f.window->close(), closed);
        QCOMPARE(f.prompts.messages.size(), std::size_t(1));
        const MessageRequest& asked = f.prompts.messages[0].request;
        QCOMPARE(asked.text, QStringLiteral("Do you want to save the changes?"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(asked.buttons, MessageButtons::YesNoCancel);
        QCOMPARE(asked.defaultAnswer, Answer::Yes);
        // Any write of the edited text makes the file differ from the original, so the comparison
        // tells whether it was saved.
        QCOMPARE(f.readFile(f.path("codelist.inf")) != kDatabase, written);
    }

    void yesWithACancelledSaveDialogStaysOpen() {
        EditorFixture f;
        f.start(kDatabase);
        editFirstGame(f);
        std::filesystem::remove(pathOf(f.path("codelist.inf"))); // the save dialog is needed now
        f.prompts.answers.push_back(Answer::Yes);
        // The answer Yes leads to a dialog with no name scripted, which counts as cancelled. The
        // window has to stay open then, or the edits would be lost although the user asked to keep
        // them.
        QVERIFY(!f.window->close());
        QCOMPARE(f.window->document().file(), pathOf(f.path("codelist.inf")));
    }

    void closingWithoutEditsDoesNotAsk() {
        EditorFixture f;
        f.start(kDatabase);
        // Selecting a game and a cheat fills the fields; that alone must not count as an edit.
        f.selectGame(1);
        f.selectCheat(0);
        QVERIFY(f.window->close());
        QVERIFY(f.prompts.messages.empty());
    }

    void newStartsAnEmptyDatabaseThatTheFirstSaveNames() {
        EditorFixture f;
        f.start(kDatabase);
        editFirstGame(f);
        f.prompts.answers.push_back(Answer::No);
        f.window->findChild<QAction*>(QStringLiteral("mnuFileNew"))->trigger();
        QCOMPARE(f.prompts.texts().back(), QStringLiteral("Do you want to save the changes?"));
        QVERIFY(f.gameNames().isEmpty());
        // An empty database is not an empty text: it holds the closing .end line.
        QCOMPARE(f.text(), std::string(".end\r\n"));
        // With no file name, the next Save has to ask for one instead of writing over
        // codelist.inf.
        QVERIFY(f.window->document().file().empty());
        QVERIFY(!f.window->document().modified());

        f.prompts.files.push_back(f.path("mine"));
        f.prompts.answers.push_back(Answer::Yes); // create it
        f.window->findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(f.prompts.dialogs.back().request.title, QStringLiteral("Save Cheat Database"));
        // The extension is added to "mine" here as well, although the command was Save and not
        // Save As.
        QCOMPARE(f.readFile(f.path("mine.inf")), std::string(".end\r\n"));
        QCOMPARE(f.readFile(f.path("codelist.inf")), kDatabase);
    }

    void openAfterNoDiscardsTheEdits() {
        EditorFixture f;
        f.start(kDatabase);
        editFirstGame(f);
        const QString other = f.writeFile("other.inf", crlf("#Other#SLUS-00001\n\"X\n80000000 0001\n"));
        // The answer and the file name wait in separate queues, so the order of these two lines
        // does not matter.
        f.prompts.answers.push_back(Answer::No);
        f.prompts.files.push_back(other);
        f.window->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
        QCOMPARE(f.prompts.dialogs.back().request.title, QStringLiteral("Open Cheat Database"));
        QCOMPARE(f.gameNames(), QStringList{QStringLiteral("Other")});
        // The text is shown as it was read: the missing .end line is not added by opening, so the
        // document is not modified.
        QCOMPARE(f.text(), crlf("#Other#SLUS-00001\n\"X\n80000000 0001\n"));
        QVERIFY(!f.window->document().modified());
    }

    // Another emulator's cheat file, or lines that hold no game, are refused by Open and Merge: the open
    // database stays, and nothing is written that would damage the file.
    void openAndMergeRefuseWhatIsNoDatabase_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("DuckStation") << QByteArray("[Infinite Health]\nType = Gameshark\n80000000 0001\n")
                                     << QStringLiteral(" is a DuckStation cheat file, not a cheat database.\r\n"
                                                       "Import it with File > Import Cheat Files.");
        QTest::newRow("no game") << QByteArray("root:x:0:0:root:/root:/bin/bash\n")
                                 << QStringLiteral(" is not a cheat database.");
    }

    void openAndMergeRefuseWhatIsNoDatabase() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        EditorFixture f;
        f.start(kDatabase);
        // Both rows use the same file name, so the different messages come from the content and
        // not from the extension.
        const QString other = f.writeFile("SLUS-00001.cht", bytes.toStdString());
        // Both commands run in the same window, so Merge also shows that the refused Open left it
        // usable.
        for (const char* command : {"mnuFileOpen", "mnuFileMerge"}) {
            f.prompts.messages.clear();
            f.prompts.files.push_back(other);
            f.window->findChild<QAction*>(QString::fromLatin1(command))->trigger();
            QCOMPARE(f.prompts.messages.size(), std::size_t(1));
            // One message is expected per command: the refusal, starting with the file's path.
            QCOMPARE(f.prompts.messages.back().request.text, displayPath(pathOf(other)) + message);
            QCOMPARE(f.text(), kDatabase);
            QCOMPARE(f.window->document().file(), pathOf(f.path("codelist.inf")));
            QVERIFY(!f.window->document().modified());
        }
        QCOMPARE(f.readFile(other), bytes.toStdString());
    }
};

QTEST_MAIN(StartAndFilesTest)

#include "start_and_files_test.moc"
