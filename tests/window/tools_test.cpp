// The tools of the main window, driven through the real window with scripted prompts.

#include "modal_dialog.h"
#include "scripted_prompts.h"
#include "window/html_import/form_import_html.h"
#include "window/main/form_kiv_editor.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"
#include "window/text_editor/form_cheat_text_editor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace kiv {
namespace {

// The tests rely on row numbers and text in this database: Alpha lists Infinite Health, Max Money
// and Infinite Ammo as cheat rows 0, 1 and 2, and Beta is game row 1 with a single cheat. The
// first line, which belongs to no game, shows whether text outside the game blocks survives.
// Expected values elsewhere repeat these bytes, line ends included, so a change here has to be
// carried into them.
const QByteArray kDatabase = "; leading line\r\n"
                             "#Alpha#SLUS-00001\r\n"
                             "\"Infinite Health\r\n80000000 0001\r\n"
                             "\"Max Money\r\n80000002 0002\r\n"
                             "\"Infinite Ammo\r\n80000004 0003\r\n"
                             "#Beta#SLES-00002\r\n"
                             "\"Cheat one\r\n80000006 0004\r\n"
                             ".end\r\n";

// Stands in for the disc drives. The list is read anew at each call, so a test can change it while
// the window is open, as the game ID test does between two clicks.
class FixedDrives final : public DiscDrives {
public:
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> systemCnfFiles() override { return files; }
};

// A file that can't be opened reads as a marker text, so a comparison tells a missing file from an
// empty one.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the whole file, and the data is on disk once the QFile goes out of scope. A failed
// QVERIFY marks the test as failed but returns from this helper alone, so the calling test still
// runs on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

using test::whenModal;

// Each test works on its own window, folder and scripted prompts, made in init and driven through
// the object names of the controls. The window is handed the prompts, settings and drives that
// live here, so a test scripts an answer by changing these members before it triggers the action
// that asks.
class ToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<UserSettings> settings;
    std::unique_ptr<formKIVEditor> window;
    FixedDrives drives;
    // The addresses the window asked to open, oldest first. They are collected here and no browser
    // starts.
    QStringList opened;

    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
    // Searches the window's whole tree by object name and type. A wrong name stops the program
    // with that name in the output, so callers use the result without a null check.
    template <typename T> T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found) {
            qFatal("no child %s", name);
        }
        return found;
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    // The row counts the games as the list shows them now, not as the file holds them: with the
    // PAL filter on, row 0 is Beta.
    void selectGame(int row) {
        auto* games = child<QListView>("lstGames");
        games->setCurrentIndex(games->model()->index(row, 0));
    }
    int cheatRow() { return child<QListWidget>("lstCheats")->currentRow(); }

private slots:
    // QtTest calls this before each test function and again for each data row, so no state carries
    // over. The settings and the database file have to be in place before the window starts.
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        prompts = std::make_unique<test::ScriptedPrompts>();
        settings = std::make_unique<UserSettings>(path("settings.ini"));
        settings->setDisclaimerShown();
        writeFile(path("codelist.inf"), kDatabase);
        opened.clear();
        drives.files.clear();
        EditorServices services{*prompts,
                                *settings,
                                pathOf(folder->path()),
                                realFileSystem(),
                                [this](const QString& address) { opened << address; },
                                drives};
        window = std::make_unique<formKIVEditor>(services);
        window->start();
        // Drops whatever was recorded during the start, so that checks such as an empty message
        // list or a request count of 1 see the test's own prompts alone.
        prompts->forget();
    }
    // Runs after a failed test too. The window goes first, while its folder, prompts, settings and
    // drives still exist; the folder then deletes its files.
    void cleanup() {
        window.reset();
        folder.reset();
    }

    void findCheatThenFindNextWithoutWrapping() {
        selectGame(0);
        // Ctrl+F and F3 from the keyboard run their command once per press: F3 after the first of three
        // matches selects the second.
        prompts->inputs = {QStringLiteral("a")};
        // The key goes to the cheat list, a child of the window, so this covers the route from the
        // focused control to the command. A command run twice by one press would show up as a
        // second input request.
        QTest::keyClick(child<QListWidget>("lstCheats"), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(prompts->inputRequests.size(), std::size_t(1));
        QCOMPARE(prompts->inputRequests.at(0).title, QStringLiteral("Find Cheat"));
        QCOMPARE(prompts->inputRequests.at(0).prompt, QStringLiteral("Enter text to find:"));
        QCOMPARE(cheatRow(), 0);
        QTest::keyClick(child<QListWidget>("lstCheats"), Qt::Key_F3);
        QCOMPARE(cheatRow(), 1);

        // The current row is 1 here, and a search going on from there would reach Infinite Ammo in
        // row 2. Landing on row 0 shows that Find Cheat starts at the top, and that it ignores
        // case.
        prompts->inputs = {QStringLiteral("infinite")};
        trigger("mnuEditFindCheat");
        QCOMPARE(cheatRow(), 0);
        trigger("mnuEditFindNext");
        QCOMPARE(cheatRow(), 2);
        // Row 2 holds the last match. Another Find Next leaves the selection there, without going
        // round to row 0 and without a message.
        trigger("mnuEditFindNext");
        QCOMPARE(cheatRow(), 2);
        QVERIFY(prompts->messages.empty());
        QCOMPARE(prompts->inputRequests.size(), std::size_t(2));

        // A cancelled Find Cheat forgets the text, so F3 asks again.
        trigger("mnuEditFindCheat");
        prompts->inputs = {QStringLiteral("money")};
        trigger("mnuEditFindNext");
        // The four requests are "a", "infinite", the cancelled one, which found no scripted input
        // left, and "money". The Find Next calls before the cancel asked for nothing.
        QCOMPARE(prompts->inputRequests.size(), std::size_t(4));
        QCOMPARE(cheatRow(), 1);
    }

    // Adding a game copies its block into favorites.inf, closed by its own end line. The switch
    // exchanges the contents of the two files, so a second switch has to bring both back byte for
    // byte.
    void favouritesAddAndSwitchTwice() {
        selectGame(1);
        trigger("mnuEditAddToFavorites");
        const QByteArray beta = "#Beta#SLES-00002\r\n\"Cheat one\r\n80000006 0004\r\n";
        QCOMPARE(readFile(path("favorites.inf")), beta + ".end\r\n");

        trigger("mnuEditSwitchToFavorites");
        // After the first switch the former database lies in favorites.inf, leading line included,
        // while the window shows the one favourite game.
        QCOMPARE(readFile(path("favorites.inf")), kDatabase);
        QCOMPARE(window->document().text(), (beta + ".end\r\n").toStdString());
        QCOMPARE(child<QListView>("lstGames")->model()->rowCount(), 1);
        trigger("mnuEditSwitchToFavorites");
        QCOMPARE(readFile(path("codelist.inf")), kDatabase);
        QCOMPARE(readFile(path("favorites.inf")), beta + ".end\r\n");
        QCOMPARE(child<QListView>("lstGames")->model()->rowCount(), 2);
        QVERIFY(prompts->messages.empty());
    }

    void textEditorOpensOnTheSelectedCheatAndReplacesAll() {
        selectGame(0);
        child<QListWidget>("lstCheats")->setCurrentRow(2);
        // Replace takes these in order: first the text to find, then the text to put in its place.
        prompts->inputs = {QStringLiteral("infinite"), QStringLiteral("Endless")};
        // The handler is set up before the action is triggered, because the dialog is modal and
        // the trigger comes back only after it has closed.
        whenModal<formCheatTextEditor>([this](formCheatTextEditor* editor) {
            auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("txtCheat"));
            // The selection may be made only after the dialog has appeared, so this check lets
            // events run and tries again until it holds or time runs out.
            QTRY_COMPARE(text->textCursor().selectedText(), QStringLiteral("Infinite Ammo"));
            QVERIFY(!editor->Changed);
            editor->findChild<QAction*>(QStringLiteral("mnuEditSelectAll"))->trigger();
            editor->findChild<QAction*>(QStringLiteral("mnuEditReplace"))->trigger();
            QCOMPARE(prompts->messages.back().request.text, QStringLiteral("Replace completed."));
            QCOMPARE(prompts->messages.back().request.title, QStringLiteral("Text Editor"));
            // Closing a changed text asks whether to apply it, so the answer has to be scripted
            // before reject is called.
            prompts->answers = {Answer::Yes};
            editor->reject();
        });
        trigger("mnuEditTextEditor");
        QCOMPARE(prompts->messages.back().request.text, QStringLiteral("Do you want to apply the changes?"));
        QVERIFY(window->document().modified());
        // Both matches are replaced although the search text was in lower case, and Max Money
        // between them is untouched. The copy holds the selected game's block alone, so neither
        // Beta nor the end line is in it.
        QCOMPARE(window->document().gameCopy(), std::string("#Alpha#SLUS-00001\r\n"
                                                            "\"Endless Health\r\n80000000 0001\r\n"
                                                            "\"Max Money\r\n80000002 0002\r\n"
                                                            "\"Endless Ammo\r\n80000004 0003\r\n"));
        QCOMPARE(child<QListWidget>("lstCheats")->item(2)->text(), QStringLiteral("Endless Ammo"));
    }

    // After the text is applied the editor shows the cheat as the text now has it, or, when the text
    // no longer holds that cheat, the game alone: never the fields the cheat had before.
    void textEditorLeavesTheEditorOnWhatTheTextNowHolds_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("selected"); // the cheat selected afterwards, empty for none
        QTest::addColumn<QString>("codes");    // the codes field afterwards
        // The code line occurs once in Alpha, so this changes the value and leaves the name. Max
        // Money is found again and its codes field shows 0099.
        QTest::newRow("cheat changed") << QStringLiteral("80000002 0002") << QStringLiteral("80000002 0099")
                                       << QStringLiteral("Max Money") << QStringLiteral("80000002 0099");
        // Here the name itself changes, so no cheat called Max Money is left: nothing is selected
        // and the codes field is empty, although Most Money stands in the same row.
        QTest::newRow("cheat renamed") << QStringLiteral("\"Max Money") << QStringLiteral("\"Most Money") << QString()
                                       << QString();
    }
    void textEditorLeavesTheEditorOnWhatTheTextNowHolds() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, selected);
        QFETCH(QString, codes);
        selectGame(0);
        child<QListWidget>("lstCheats")->setCurrentRow(1);
        whenModal<formCheatTextEditor>([this, from, to](formCheatTextEditor* editor) {
            auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("txtCheat"));
            text->setPlainText(text->toPlainText().replace(from, to));
            prompts->answers = {Answer::Yes};
            editor->reject();
        });
        trigger("mnuEditTextEditor");
        // The selected items are read here, not the current row, because a list can have a current
        // row while nothing is selected.
        const QList<QListWidgetItem*> cheat = child<QListWidget>("lstCheats")->selectedItems();
        QCOMPARE(cheat.isEmpty() ? QString() : cheat.first()->text(), selected);
        QCOMPARE(child<QPlainTextEdit>("txtCodes")->toPlainText().trimmed(), codes);
        QCOMPARE(child<QLineEdit>("txtDescription")->isEnabled(), !selected.isEmpty());
        QCOMPARE(child<QLineEdit>("txtGameName")->text(), QStringLiteral("Alpha"));
    }

    void textEditorRenameShowsTheNewRowAndKeepsEveryByte() {
        // A lone CR and LF inside a line, and a non-breaking space, come back as they were.
        writeFile(path("codelist.inf"), "#Alpha#SLUS-00001\r\n\"A\rB\nC\xA0\x44\r\n.end\r\n");
        window->openDatabase(pathOf(path("codelist.inf")));
        selectGame(0);
        whenModal<formCheatTextEditor>([this](formCheatTextEditor* editor) {
            auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("txtCheat"));
            // Positions 1 to 6 cover "Alpha" after the leading #. The edit goes through the cursor
            // because toPlainText turns a non-breaking space into an ordinary one, so a round trip
            // through setPlainText would lose the very byte this test watches.
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(1);
            cursor.setPosition(6, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral("Omega"));
            // Cancel keeps the editor open; Yes applies.
            prompts->answers = {Answer::Cancel, Answer::Yes};
            editor->reject();
            QVERIFY(editor->isVisible());
            editor->reject();
        });
        trigger("mnuEditTextEditor");
        QCOMPARE(window->document().selectedGame(), std::string("Omega#SLUS-00001"));
        QCOMPARE(window->document().text(), std::string("#Omega#SLUS-00001\r\n\"A\rB\nC\xA0\x44\r\n.end\r\n"));
        QCOMPARE(child<QListView>("lstGames")->model()->index(0, 0).data().toString(), QStringLiteral("Omega"));
        QCOMPARE(child<QLineEdit>("txtGameName")->text(), QStringLiteral("Omega"));
    }

    // A text that brings another game fills the list again: the region buttons and the list agree, and
    // the edited game stays selected.
    void textEditorThatAddsAGameKeepsTheListAndItsFilterInStep() {
        child<QPushButton>("opGameList1")->click(); // PAL: Beta alone
        selectGame(0);
        whenModal<formCheatTextEditor>([this](formCheatTextEditor* editor) {
            editor->findChild<QPlainTextEdit*>(QStringLiteral("txtCheat"))
                ->setPlainText(QStringLiteral("#Beta#SLES-00002\n\"Cheat one\n80000006 0004\n"
                                              "#Gamma#SLUS-00003\n\"New\n80000008 0005\n"));
            prompts->answers = {Answer::Yes};
            editor->reject();
        });
        trigger("mnuEditTextEditor");
        auto* games = child<QListView>("lstGames");
        QStringList listed;
        for (int row = 0; row < games->model()->rowCount(); ++row) {
            listed << games->model()->index(row, 0).data().toString();
        }
        // Two results are accepted: the PAL button is still down and Beta is listed alone, or the
        // list shows all three games and opGameList3 is down. A button that disagrees with the
        // list fails.
        const bool palDown = child<QPushButton>("opGameList1")->isChecked();
        const QStringList expected =
            palDown ? QStringList{QStringLiteral("Beta")}
                    : QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
        QCOMPARE(listed, expected);
        QVERIFY(palDown || child<QPushButton>("opGameList3")->isChecked());
        QCOMPARE(window->document().selectedGame(), std::string("Beta#SLES-00002"));
        QCOMPARE(games->currentIndex().data().toString(), QStringLiteral("Beta"));
    }

    // The document must be left unmodified as well as equal in bytes, so the text that was typed
    // and refused leaves no trace.
    void textEditorDiscardsOnNo() {
        selectGame(0);
        whenModal<formCheatTextEditor>([this](formCheatTextEditor* editor) {
            editor->findChild<QPlainTextEdit*>(QStringLiteral("txtCheat"))->insertPlainText(QStringLiteral("x"));
            prompts->answers = {Answer::No};
            editor->reject();
        });
        trigger("mnuEditTextEditor");
        QVERIFY(!window->document().modified());
        QCOMPARE(window->document().text(), kDatabase.toStdString());
    }

    void webLinksAndAbout() {
        trigger("mnuEditGameInfo");
        QCOMPARE(prompts->texts(), QStringList{QStringLiteral("Select a game.")});
        QVERIFY(opened.isEmpty());
        // The name holds a space and an ampersand, which would break up a web address. They have
        // to arrive as %20 and %26.
        writeFile(path("codelist.inf"), "#Tom & Jerry#SLUS-00001\r\n.end\r\n");
        window->openDatabase(pathOf(path("codelist.inf")));
        selectGame(0);
        trigger("mnuEditGameInfo");
        QVERIFY(opened.back().endsWith(QStringLiteral("Tom%20%26%20Jerry")));
        trigger("mnuHelpAbout");
        QVERIFY(opened.back().startsWith(QStringLiteral("http")));
        QCOMPARE(prompts->messages.back().request.icon, MessageIcon::Information);
        // The years and the holder of the rights, an empty line, the maker's three pages.
        const QStringList about = prompts->messages.back().request.text.split(QStringLiteral("\r\n"));
        QCOMPARE(about.size(), 6);
        QVERIFY(about[1].contains(QStringLiteral("Copyright 2026")));
        QCOMPARE(about[2], QString());
        // About opens a page as well as showing its text, and the address opened is the first of
        // the three listed.
        QCOMPARE(about[3], opened.back());
        QVERIFY(about[4].startsWith(QStringLiteral("http")) && about[5].startsWith(QStringLiteral("http")));
        QTest::mouseClick(child<QLabel>("lblCredits"), Qt::LeftButton);
        QCOMPARE(opened.back(), child<QLabel>("lblCredits")->toolTip());
        for (const char* item : {"mnuEditGamesReviews", "mnuHelpKivHome", "mnuHelpCodeCreatorClub", "mnuHelpGameBuster",
                                 "mnuHelpVgs", "mnuHelpBleem"}) {
            // The count before each item is kept so that an item opening no page, or two, fails.
            // Which page it opens isn't checked here.
            const qsizetype before = opened.size();
            trigger(item);
            QCOMPARE(opened.size(), before + 1);
        }
    }

    void gameIdButtonTakesTheDiscId() {
        selectGame(0);
        // Of the two BOOT lines the first one counts. SLES_123.45 becomes SLES-12345: the
        // underscore turns into a hyphen and the dot goes.
        writeFile(path("system.cnf"), "BOOT = cdrom:\\SLES_123.45;1\r\nBOOT = cdrom:\\SLUS_000.00;1\r\n");
        // The first path names no existing file, so the search has to pass over it and go on to
        // the second.
        drives.files = {pathOf(path("absent.cnf")), pathOf(path("system.cnf"))};
        child<QPushButton>("btnGetID")->click();
        QCOMPARE(child<QLineEdit>("txtID")->text(), QStringLiteral("SLES-12345"));
        // With no disc to read, the button keeps the ID already in the field and shows no message.
        drives.files.clear();
        child<QPushButton>("btnGetID")->click();
        QCOMPARE(child<QLineEdit>("txtID")->text(), QStringLiteral("SLES-12345"));
        QVERIFY(prompts->messages.empty());
    }

    void importDialogChecksAndModes() {
        formImportHTML dialog(*prompts, drives, realFileSystem(), window.get());
        // The title of three spaces counts as empty. The later fields are wrong on purpose too, so
        // that each OK below stops at the next fault: title, then category, then ID.
        dialog.fill({false, "   ", "Typed", "", "slus-00001", false});
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK"));
        dialog.show();
        ok->click();
        QCOMPARE(prompts->texts().back(), QStringLiteral("Please enter a game title."));
        QCOMPARE(prompts->messages.back().request.title, QStringLiteral("Import Game Shark Codes from HTML"));
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("txtGameTitle0")));

        dialog.findChild<QRadioButton*>(QStringLiteral("optGameTitle1"))->click();
        QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("txtGameTitle0"))->isEnabled());
        ok->click();
        QCOMPARE(prompts->texts().back(), QStringLiteral("Please enter a category name."));
        auto* category = dialog.findChild<QLineEdit*>(QStringLiteral("txtCategory"));
        QCOMPARE(dialog.focusWidget(), category);
        // The category is trimmed and gets a closing backslash, so " Cheats " ends up as "Cheats\"
        // in the settings, ready to stand before a cheat's name.
        category->setText(QStringLiteral(" Cheats "));
        ok->click(); // the ID was put in with lower-case letters
        QVERIFY(
            prompts->texts().back().startsWith(QStringLiteral("The game id is invalid. It should have the format")));
        auto* id = dialog.findChild<QLineEdit*>(QStringLiteral("txtID"));
        id->clear();
        // Letters typed into the field become capitals, while the lower-case ID put in by fill
        // stayed as it was and was refused. The keys are therefore sent one by one.
        QTest::keyClicks(id, QStringLiteral("sces-01234"));
        QCOMPARE(id->text(), QStringLiteral("SCES-01234"));
        dialog.findChild<QCheckBox*>(QStringLiteral("chkAllowWildcards"))->setChecked(true);
        ok->click();
        QVERIFY(dialog.result() == QDialog::Accepted);
        QCOMPARE(dialog.settings().GameTitle, std::string("Typed"));
        QCOMPARE(dialog.settings().Category, std::string("Cheats\\"));
        QCOMPARE(dialog.settings().GameID, std::string("SCES-01234"));
        QVERIFY(dialog.settings().AllowWildcards);

        // The dialog was filled with a title, yet after Cancel the settings are empty, which is
        // how a caller can tell that nothing is to be imported.
        formImportHTML cancelled(*prompts, drives, realFileSystem(), window.get());
        cancelled.fill({false, "Title", "", "", "SLUS-00001", false});
        cancelled.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        QVERIFY(cancelled.settings().GameTitle.empty());
    }

    // Cheats imported into a game already in the database: that game is selected with its cheats
    // listed, whichever game and cheat were selected before, and the editor shows none of the old fields.
    void importIntoAListedGameSelectsIt_data() {
        QTest::addColumn<int>("selectedBefore");
        QTest::newRow("the game that was selected") << 0;
        QTest::newRow("another game") << 1;
    }
    void importIntoAListedGameSelectsIt() {
        QFETCH(int, selectedBefore);
        // The page's title is the name of a game already in the database, and the handler below
        // enters that game's ID. The imported cheat, Lives, therefore joins Alpha's three as the
        // last row.
        writeFile(path("page.htm"), "<html><img src=\"t.gif\"><BR>Alpha<BR>\n"
                                    "<table><tr><td>Lives</td><td>80010000 0001</td></tr></table></html>");
        selectGame(selectedBefore);
        child<QListWidget>("lstCheats")->setCurrentRow(0);
        prompts->files = {path("page.htm")};
        whenModal<formImportHTML>([](formImportHTML* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtID"))->setText(QStringLiteral("SLUS-00001"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        trigger("mnuFileImport");
        QCOMPARE(child<QListView>("lstGames")->currentIndex().data().toString(), QStringLiteral("Alpha"));
        auto* cheats = child<QListWidget>("lstCheats");
        QStringList listed;
        for (int row = 0; row < cheats->count(); ++row) {
            listed << cheats->item(row)->text();
        }
        QCOMPARE(listed, QStringList({QStringLiteral("Infinite Health"), QStringLiteral("Max Money"),
                                      QStringLiteral("Infinite Ammo"), QStringLiteral("Lives")}));
        QVERIFY(cheats->selectedItems().isEmpty());
        QVERIFY(!child<QLineEdit>("txtDescription")->isEnabled());
        QCOMPARE(child<QLineEdit>("txtDescription")->text(), QString());
        QCOMPARE(child<QLineEdit>("txtGameName")->text(), QStringLiteral("Alpha"));
    }

    void importAPageThroughTheWindow() {
        // The page covers four conversions: &amp; becomes a plain ampersand, the heading row
        // becomes the prefix "Weapons\" for the cheats below it, a <br> separates two code lines,
        // and "8001 0004 0003" is regrouped as "80010004 0003".
        writeFile(path("page.htm"), "<html><img src=\"t.gif\"><BR>Gamma &amp; Co<BR>\n"
                                    "<table><tr><td colspan=2><b>Weapons</b></td></tr>\n"
                                    "<tr><td>Infinite Ammo</td><td>80010000 0001<br>80010002 0002</td></tr>\n"
                                    "<tr><td>Lives</td><td>8001 0004 0003</td></tr></table></html>");
        prompts->files = {path("page.htm")};
        whenModal<formImportHTML>([](formImportHTML* dialog) {
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtGameTitle0"))->text(),
                     QStringLiteral("Gamma & Co"));
            dialog->findChild<QLineEdit*>(QStringLiteral("txtID"))->setText(QStringLiteral("SCUS-00003"));
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        trigger("mnuFileImport");
        QCOMPARE(prompts->dialogs.at(0).request.title, QStringLiteral("Import Codes from Web Page"));
        QVERIFY(prompts->texts().back().startsWith(QStringLiteral("Import is done.\r\n")));
        QCOMPARE(window->document().gameCopy(), std::string("#Gamma & Co#SCUS-00003\r\n"
                                                            "\"Weapons\\Infinite Ammo\r\n80010000 0001\r\n"
                                                            "80010002 0002\r\n"
                                                            "\"Weapons\\Lives\r\n80010004 0003\r\n"));
        auto* games = child<QListView>("lstGames");
        QCOMPARE(games->model()->rowCount(), 3);
        QCOMPARE(games->currentIndex().data().toString(), QStringLiteral("Gamma & Co"));
        QCOMPARE(child<QListWidget>("lstCheats")->count(), 2);

        // With wildcards the question comes first; No stops the import.
        prompts->files = {path("page.htm")};
        prompts->answers = {Answer::No};
        whenModal<formImportHTML>([](formImportHTML* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtID"))->setText(QStringLiteral("SCUS-00004"));
            dialog->findChild<QCheckBox*>(QStringLiteral("chkAllowWildcards"))->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        trigger("mnuFileImport");
        QCOMPARE(prompts->messages.back().request.title, QStringLiteral("KIV Cheat Database Editor"));
        QCOMPARE(prompts->messages.back().request.buttons, MessageButtons::YesNo);
        // The game count is still 3, although the dialog was accepted with a new ID: the No
        // stopped the import before it added a game.
        QCOMPARE(games->model()->rowCount(), 3);
    }

    void theDialogsNameEveryControlAndTabInLayoutOrder() {
        formImportHTML import(*prompts, drives, realFileSystem(), window.get());
        formCheatTextEditor editor(*prompts, window.get());
        // The list's type is spelled out because the two dialogs are of different classes, and
        // their pointers share a type only through QDialog.
        for (const QDialog* dialog : std::initializer_list<const QDialog*>{&import, &editor}) {
            for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
                // Controls that Tab can't reach, such as plain labels, are passed over. A control
                // without an accessible name is reported by its object name.
                if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
                    QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
                }
            }
        }
        QStringList chain;
        QWidget* first = import.findChild<QWidget*>(QStringLiteral("optGameTitle0"));
        QWidget* widget = first;
        // The focus chain is a ring, so the walk ends when it is back at the first control. The
        // limit lets it collect an eleventh name, one more than expected, so a surplus control
        // shows up as a difference and a chain that never returns to its start still ends.
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) != 0 && import.isAncestorOf(widget)) {
                chain << widget->objectName();
            }
            widget = widget->nextInFocusChain();
        } while (widget != first && chain.size() <= 10);
        QCOMPARE(chain, QStringList({QStringLiteral("optGameTitle0"), QStringLiteral("txtGameTitle0"),
                                     QStringLiteral("btnGetID"), QStringLiteral("txtID"),
                                     QStringLiteral("optGameTitle1"), QStringLiteral("txtGameTitle1"),
                                     QStringLiteral("txtCategory"), QStringLiteral("chkAllowWildcards"),
                                     QStringLiteral("btnOK"), QStringLiteral("btnCancel")}));
    }

    void exportWritesTheCheckedOutBlock() {
        selectGame(1);
        // The chosen name has no extension, and the export adds .cht. The exported file is the
        // game's block alone, without the database's end line.
        prompts->files = {path("beta")};
        emit child<QMenu>("mnuFile")->aboutToShow(); // the export item is enabled as the menu opens
        trigger("mnuFileExportToePSXe");
        QCOMPARE(readFile(path("beta.cht")), QByteArray("#Beta#SLES-00002\r\n\"Cheat one\r\n80000006 0004\r\n"));
    }
};

} // namespace
} // namespace kiv

// The class sits in an unnamed namespace inside kiv, whose names can still be reached as members
// of kiv from this file. The moc output is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(kiv::ToolsTest)
#include "tools_test.moc"
