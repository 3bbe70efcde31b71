// The game list: region buttons, the Find button and box, tooltips, Delete Game, Sort Games, Merge
// Database and the export item.

#include "editor_fixture.h"
#include "merge_review_answer.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// The games stand out of alphabetical order, so a sort changes the text, and each ID has another
// prefix, so the region buttons give different lists.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n"
                                   "#Alpha Zone#SLPS-00001\n\"Calm\n30030000 0001\n.end\n");

QStringList names(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* name : list) {
        result << QLatin1String(name);
    }
    return result;
}

} // namespace

class GameListTest : public QObject {
    Q_OBJECT
private slots:
    void regionButtonsFilterAndCount_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("tooltip");
        // "Virus-Z" holds "us-" in its name: the whole header line is searched, letter case not counting.
        QTest::newRow("NTSC") << 0 << names({"Demo Game", "Virus-Z"}) << QStringLiteral("2 of 3 games listed");
        QTest::newRow("PAL") << 1 << names({"Virus-Z"}) << QStringLiteral("1 of 3 games listed");
        QTest::newRow("JAP") << 2 << names({"Alpha Zone"}) << QStringLiteral("1 of 3 games listed");
    }
    void regionButtonsFilterAndCount() {
        QFETCH(int, button);
        QFETCH(QStringList, listed);
        QFETCH(QString, tooltip);
        EditorFixture f;
        f.start(kDatabase);
        // The short form of the tooltip holds while no filter is on; a region changes it to "2 of
        // 3 games listed".
        QCOMPARE(f.games()->toolTip(), QStringLiteral("3 games listed"));
        // The temporary byte array lives until the whole statement ends, so the pointer from
        // constData() stays good during the call.
        f.button(QStringLiteral("opGameList%1").arg(button).toLatin1().constData())->click();
        QCOMPARE(f.gameNames(), listed);
        QCOMPARE(f.games()->toolTip(), tooltip);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.button(QStringLiteral("opGameList%1").arg(i).toLatin1().constData())->isChecked(), i == button);
        }
    }

    void findListsMatchingHeadersWithNoRegionDown() {
        EditorFixture f;
        f.start(kDatabase);
        // The text runs across the "#" between name and ID, so it matches only if the whole header
        // is searched and not the name alone.
        f.line("txtFind")->setText(QStringLiteral("Game#SLUS"));
        f.button("btnFind")->click();
        QCOMPARE(f.gameNames(), names({"Demo Game"}));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!f.button(QStringLiteral("opGameList%1").arg(i).toLatin1().constData())->isChecked());
        }
        // Enter in the find box is the Find button.
        f.line("txtFind")->setText(QStringLiteral("#"));
        QTest::keyClick(f.line("txtFind"), Qt::Key_Return);
        // Each header holds a "#", so the search lists the three games again.
        QCOMPARE(f.gameNames().size(), 3);
    }

    void typeAheadSelectsFromTheSecondRowOn() {
        EditorFixture f;
        // Two names start with "al" in different letter case, one in the first row and one in the
        // last, which makes the search order visible.
        f.start(crlf("#Alpha#SLUS-00001\n#Beta#SLUS-00002\n#alpine#SLUS-00003\n"));
        QLineEdit* find = f.line("txtFind");
        find->setText(QStringLiteral("AL"));
        // "AL" is tried on row 1 (Beta, no) and then on row 2 (alpine, yes), so Alpha in row 0 is
        // not reached.
        QCOMPARE(f.selectedGame(), 2); // the first row is searched last
        QCOMPARE(find->palette().color(QPalette::Text), QColor(Qt::blue));
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("alpine"));
        find->setText(QStringLiteral("alpha"));
        // Rows 1 and 2 do not start with "alpha", so the search comes round to row 0.
        QCOMPARE(f.selectedGame(), 0);
        find->setText(QStringLiteral("x"));
        QCOMPARE(f.selectedGame(), -1);
        QCOMPARE(find->palette().color(QPalette::Text), QColor(Qt::red));
        // A text without a match clears the row in the list, but the document keeps the game
        // selected before it.
        QCOMPARE(f.window->document().selectedGame(), std::string("Alpha#SLUS-00001"));
        // The arrow keys of the find box move through the game list.
        QTest::keyClick(find, Qt::Key_Down);
        QCOMPARE(f.selectedGame(), 0);
        QTest::keyClick(find, Qt::Key_PageDown);
        // Page Down goes from row 0 to row 1 here, not to the last of the three rows.
        QCOMPARE(f.selectedGame(), 1);
        QTest::keyClick(find, Qt::Key_Up);
        QTest::keyClick(find, Qt::Key_Up);
        // The first Up goes from row 1 to row 0, the second leaves the list without a selected
        // row.
        QCOMPARE(f.selectedGame(), -1);
    }

    void deleteGameAsksAndCutsTheBlock() {
        EditorFixture f;
        f.start(kDatabase);
        // Without a selected game there is only a message, and no question to answer.
        f.window->deleteGame();
        QCOMPARE(f.lastMessage(), QStringLiteral("Select a game."));

        f.selectGame(1);
        f.prompts.answers = {Answer::No};
        // The Delete key in the list must lead to the same question as the direct call further
        // down.
        QTest::keyClick(f.games(), Qt::Key_Delete);
        // This refers to an entry inside the list of messages, so it is read before the next
        // prompt adds another one.
        const MessageRequest& asked = f.prompts.messages.back().request;
        QCOMPARE(asked.text, QStringLiteral("Do you want to delete 'Virus-Z#SLES-00000'?"));
        QCOMPARE(asked.defaultAnswer, Answer::Cancel);
        QCOMPARE(f.text(), kDatabase);

        f.prompts.answers = {Answer::Yes};
        f.window->deleteGame();
        QCOMPARE(f.gameNames(), names({"Demo Game", "Alpha Zone"}));
        QCOMPARE(f.selectedGame(), -1);
        QVERIFY(f.cheatNames().isEmpty());
        // Nothing of the deleted game stays in the editor.
        QVERIFY(f.line("txtGameName")->text().isEmpty() && f.line("txtID")->text().isEmpty());
        QVERIFY(!f.line("txtGameName")->isEnabled() && !f.button("btnUpdate")->isEnabled());
        QVERIFY(f.window->document().modified());
        // The cut runs from the game's header up to the next header; the blocks around it and the
        // closing .end line stay byte for byte.
        QCOMPARE(f.text(), crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                "#Alpha Zone#SLPS-00001\n\"Calm\n30030000 0001\n.end\n"));
    }

    void sortGamesAsksThenSortsWithTheCaptionRestored() {
        EditorFixture f;
        f.start(kDatabase);
        f.prompts.answers = {Answer::Cancel};
        f.window->sortGames();
        QCOMPARE(
            f.lastMessage(),
            QStringLiteral("Do you want to sort the game list?\r\nWARNING: The sort may take a long time to process"));
        QCOMPARE(f.prompts.messages.back().request.defaultAnswer, Answer::Cancel);
        QCOMPARE(f.text(), kDatabase);

        f.prompts.answers = {Answer::Yes};
        // Taken just before the sort that is carried out, so the comparison shows that a caption
        // set during the sort was put back.
        const QString title = f.window->windowTitle();
        f.window->sortGames();
        QCOMPARE(f.gameNames(), names({"Alpha Zone", "Demo Game", "Virus-Z"}));
        QCOMPARE(f.window->windowTitle(), title);
        QVERIFY(f.window->document().modified());
        // After the sort no game is checked out for editing.
        QVERIFY(f.window->document().gameCopy().empty());
        // rfind with position 0 can match only at the very start, so this tests a prefix: Alpha
        // Zone's whole block, followed at once by Demo Game.
        QVERIFY(f.text().rfind(crlf("#Alpha Zone#SLPS-00001\n\"Calm\n30030000 0001\n#Demo Game"), 0) == 0);
    }

    void mergeAddsTheOtherGamesAndKeepsTheEdits() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        // The cheat is renamed before the merge, so that the merge has an unsaved edit it could
        // lose.
        f.line("txtDescription")->setText(QStringLiteral("Infinite Lives"));
        f.button("btnUpdate")->click();
        const QString other = f.writeFile("other.inf", crlf("#New Game#SLUS-00009\n\"X\n80000000 0001\n.end\n"));

        f.window->mergeDatabase(); // cancelled: nothing happens
        QCOMPARE(f.prompts.dialogs.back().request.title, QStringLiteral("Merge KIV cheat databases"));
        // The request is recorded even though no file was given, so its title and folder can be
        // checked after a cancelled merge.
        QCOMPARE(f.prompts.dialogs.back().request.initialDirectory, f.folderPath());

        f.prompts.files.push_back(other);
        // The answer to the review is set up before the merge starts, because the call returns
        // only when the review is over.
        answerMergeReview("btnOK");
        f.window->mergeDatabase();
        // The added game goes behind the existing ones, whose order stays as it was.
        QCOMPARE(f.gameNames(), names({"Demo Game", "Virus-Z", "Alpha Zone", "New Game"}));
        QVERIFY(f.text().find("\"Infinite Lives\r\n") != std::string::npos);
        // The added block ends right before .end, so the closing line of the other file was not
        // copied into the middle.
        QVERIFY(f.text().find("#New Game#SLUS-00009\r\n\"X\r\n80000000 0001\r\n.end\r\n") != std::string::npos);
        QVERIFY(f.window->document().gameCopy().empty());
    }

    void exportIsEnabledWhenAGameIsCheckedOutAndWritesItsBlock() {
        EditorFixture f;
        f.start(kDatabase);
        auto* file = f.get<QMenu>("mnuFile");
        QAction* exportItem = f.window->findChild<QAction*>(QStringLiteral("mnuFileExportToePSXe"));
        // The item is enabled or disabled when the menu is about to show; without this signal the
        // test would see a stale state.
        emit file->aboutToShow();
        QVERIFY(!exportItem->isEnabled());
        f.selectGame(0);
        emit file->aboutToShow();
        QVERIFY(exportItem->isEnabled());

        // The chosen name ends in another extension, so ".cht" is added to it and the file becomes
        // demo.TXT.cht.
        f.prompts.files.push_back(f.path("demo.TXT"));
        exportItem->trigger();
        const FileRequest& asked = f.prompts.dialogs.back().request;
        QCOMPARE(asked.title, QStringLiteral("Save Cheat File"));
        QCOMPARE(asked.filter, QStringLiteral("ePSXe Cheat File (*.cht)|*.cht"));
        QCOMPARE(asked.fileName, QStringLiteral("Demo Game.cht"));
        QCOMPARE(asked.initialDirectory, f.folderPath() + QDir::separator());
        // Only the game's own block is written, without the .end line of the database.
        QCOMPARE(f.readFile(f.path("demo.TXT.cht")), crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"));
        QVERIFY(!f.window->document().modified());
    }

    // A game name holding "/" (as "Xevious 3D/G+" does) is offered as one file name in the program
    // folder, not as a path into a folder that does not exist.
    void exportOffersTheGamesNameAsOneFileName() {
        EditorFixture f;
        f.start(crlf("#Xevious 3D/G+ (Europe)#SCES-00736\n\"Lives\n80000000 0001\n.end\n"));
        f.selectGame(0);
        // Needed before trigger(), since a disabled action does nothing when triggered.
        emit f.get<QMenu>("mnuFile")->aboutToShow();
        f.get<QAction>("mnuFileExportToePSXe")->trigger();
        // Only the "/" is replaced, by "_"; the "+", the spaces and the brackets stay, and the ID
        // is left off.
        QCOMPARE(f.prompts.dialogs.back().request.fileName, QStringLiteral("Xevious 3D_G+ (Europe).cht"));
    }

    void rightClickOnTheGameListOpensTheEditMenu() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        // The text is typed but not stored with Update, so it would vanish if the right click made
        // the editor load the game again.
        f.line("txtDescription")->setText(QStringLiteral("typed"));
        // The row's rectangle is in viewport coordinates, so the clicks go to viewport() and not
        // to the list itself.
        const QPoint onTheSelectedRow = f.games()->visualRect(f.games()->model()->index(0, 0)).center();
        QTest::mouseClick(f.games()->viewport(), Qt::RightButton, {}, onTheSelectedRow);
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("typed")); // the editor is left alone
        // A left click on the selected row edits the game anew.
        f.clickGame(0);
        QVERIFY(f.line("txtDescription")->text().isEmpty());
        QVERIFY(f.line("txtGameName")->isEnabled());
        auto* edit = f.get<QMenu>("mnuEdit");
        emit f.games()->customContextMenuRequested(QPoint(5, 5));
        // The menu is waited for, since it may open only after further events are handled; it is
        // then closed so that no popup is left when the fixture goes.
        QTRY_VERIFY(edit->isVisible());
        edit->close();
    }
};

QTEST_MAIN(GameListTest)

#include "game_list_test.moc"
