// Add / Save, Update, the rename of a game and Remove, with the validation's messages and focus.

#include "editor_fixture.h"
#include "window/widgets/control_colours.h"

#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// Kept apart from the rest of the database because gameCopy() is compared with this one game's
// block, while text() is compared with the whole.
const std::string kDemoBlock =
    crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n\"Max Money\n80020000 FFFF\n");
// Demo Game and Zoo leave room between them in the alphabet, so a new game such as Moon Base has
// to be inserted in the middle and not just added at an end.
const std::string kDatabase = kDemoBlock + crlf("#Zoo#SLES-00001\n\"Calm\n30030000 0001\n.end\n");

// Replaces the three cheat fields whole, without key events. Leaving out the extensions empties
// that field, so nothing from an earlier cheat stays in it.
void fillCheat(EditorFixture& f, const QString& description, const QString& codes, const QString& extensions = {}) {
    f.line("txtDescription")->setText(description);
    f.multi("txtCodes")->setPlainText(codes);
    f.multi("txtExtensions")->setPlainText(extensions);
}

} // namespace

// Every test builds its own EditorFixture, so no text, selection or queued answer passes from one
// to the next. btnAdd plays two parts throughout: the first click opens the adding mode and turns
// the button into Save, and later clicks store the fields.
class CheatCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void addOpensTheAddingMode() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.button("btnAdd")->click();
        QCOMPARE(f.button("btnAdd")->text(), QStringLiteral("&Save"));
        QVERIFY(isMarked(f.button("btnAdd")));
        // While adding, no listed cheat is being edited, so there is nothing for Update or Remove
        // to work on.
        QVERIFY(!f.button("btnUpdate")->isEnabled() && !f.button("btnRemove")->isEnabled());
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("Demo Game"));
        QCOMPARE(f.line("txtID")->text(), QStringLiteral("SLUS-00000"));
        // Adding is the state with both the game's and the cheat's fields enabled; with a game or
        // a cheat selected, only one of the two groups is.
        QVERIFY(f.line("txtGameName")->isEnabled() && f.line("txtDescription")->isEnabled());
        QVERIFY(f.line("txtDescription")->text().isEmpty());
        // The window's focusWidget() names the child that has or would get the focus, so the check
        // holds even when the window is not the active one.
        QCOMPARE(f.window->focusWidget(), f.line("txtGameName"));
        QCOMPARE(f.status(), QStringLiteral("Adding new cheat"));
    }

    void saveStoresTheCheatOnceInItsPlace() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.button("btnAdd")->click();
        fillCheat(f, QStringLiteral("  Level Select "), QStringLiteral("300a0000 00??"), QStringLiteral("$01 Forest"));
        f.button("btnAdd")->click();
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("Level Select")); // trimmed in its field
        QCOMPARE(f.button("btnAdd")->text(), QStringLiteral("&Save"));              // still adding
        // Saves the same fields a second time. The list must still hold three cheats, not four,
        // although the editor never left the adding mode.
        f.button("btnAdd")->click();
        QCOMPARE(f.cheatNames(), QStringList({QStringLiteral("Infinite Health"), QStringLiteral("Max Money"),
                                              QStringLiteral("Level Select")}));
        // The new cheat goes behind the last one of its game, and Zoo is absent because gameCopy()
        // holds the selected game alone.
        QCOMPARE(f.window->document().gameCopy(), kDemoBlock + crlf("\"Level Select\n300A0000 00??\n$01 Forest\n"));
        QVERIFY(f.window->document().modified());
    }

    void saveUnderANewGameCreatesItInItsPlace() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.button("btnAdd")->click();
        f.line("txtGameName")->setText(QStringLiteral("Moon Base"));
        f.line("txtID")->setText(QStringLiteral("SCPS-10001"));
        // The tick comes first because the direction buttons are disabled without it, and click()
        // does nothing on a disabled button.
        f.check("chkJoker")->click();
        f.button("optJoker1")->click();
        fillCheat(f, QStringLiteral("Joker Jump"), QStringLiteral("D0000000 ????"));
        f.button("btnAdd")->click();
        QCOMPARE(f.gameNames(),
                 QStringList({QStringLiteral("Demo Game"), QStringLiteral("Moon Base"), QStringLiteral("Zoo")}));
        // The selection moves from Demo Game in row 0 to the game just made, which sorts into row
        // 1.
        QCOMPARE(f.selectedGame(), 1);
        QCOMPARE(f.games()->toolTip(), QStringLiteral("3 games listed"));
        QCOMPARE(f.cheatNames(), QStringList{QStringLiteral("Joker Jump")});
        // The joker's second direction is stored as the byte A7 and an R before the name. The hex
        // escape ends there by itself, since R is no hex digit. Zoo's block and the closing .end
        // must follow unchanged.
        QCOMPARE(f.text(), kDemoBlock + crlf("#Moon Base#SCPS-10001\n\xA7R Joker Jump\nD0000000 ????\n"
                                             "#Zoo#SLES-00001\n\"Calm\n30030000 0001\n.end\n"));
    }

    // A cheat saved under another game of the list: that game is selected with its cheats, and the
    // adding mode goes on with the fields as they are.
    void saveUnderAnotherListedGameSelectsIt() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.button("btnAdd")->click();
        // Name and ID together are those of Zoo's header, so the save has to add to that game and
        // not make a new one.
        f.line("txtGameName")->setText(QStringLiteral("Zoo"));
        f.line("txtID")->setText(QStringLiteral("SLES-00001"));
        fillCheat(f, QStringLiteral("Fast"), QStringLiteral("80000000 0001"));
        f.button("btnAdd")->click();
        QCOMPARE(f.selectedGame(), 1);
        // Calm was there before, so its presence shows that the cheat joined the existing game.
        QCOMPARE(f.cheatNames(), QStringList({QStringLiteral("Calm"), QStringLiteral("Fast")}));
        QCOMPARE(f.button("btnAdd")->text(), QStringLiteral("&Save"));
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("Fast"));
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("Zoo"));
    }

    // Each row spoils one field and leaves the others valid, so the message and the focus can only
    // come from that field. The columns are read back by name, so a renamed column needs the same
    // change in the test below.
    void validationFailuresShowTheMessageAndFocusTheField_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString demo = QStringLiteral("Demo Game");
        const QString id = QStringLiteral("SLUS-00000");
        QTest::newRow("blank name") << QStringLiteral("   ") << id << QStringLiteral("X")
                                    << QStringLiteral("80000000 0001") << QString()
                                    << QStringLiteral("You should provide the name of the game.")
                                    << QStringLiteral("txtGameName");
        QTest::newRow("id format") << demo << QStringLiteral("SLUS-0001") << QStringLiteral("X")
                                   << QStringLiteral("80000000 0001") << QString()
                                   << QStringLiteral("The game id is invalid. It should have the format Szxx-0000.\r\n"
                                                     "Where z is L or C, and xx is: \r\nUS for NTSC (US and Canada)\r\n"
                                                     "ES for PAL (Europe)\r\nPS for JAP (Japan)")
                                   << QStringLiteral("txtID");
        QTest::newRow("slash") << demo << id << QStringLiteral("A/B") << QStringLiteral("80000000 0001") << QString()
                               << QStringLiteral("For path in description use \\ instead of / character.")
                               << QStringLiteral("txtDescription");
        QTest::newRow("no code") << demo << id << QStringLiteral("X") << QString() << QString()
                                 << QStringLiteral("You should provide a game shark code.")
                                 << QStringLiteral("txtCodes");
        QTest::newRow("wildcard count") << demo << id << QStringLiteral("X") << QStringLiteral("800123?? 00FF")
                                        << QStringLiteral("$A Ten")
                                        << QStringLiteral(
                                               "The code extension '$A Ten' does not match with the number of "
                                               "wild cards in the Game Shark code.\r\nThe value should be in "
                                               "the format $xxxxx description")
                                        << QStringLiteral("txtExtensions");
    }
    // Runs once for each row of the data function above. Besides the message, it checks that a
    // refused save changes nothing and leaves the user in the adding mode to correct the field.
    void validationFailuresShowTheMessageAndFocusTheField() {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, description);
        QFETCH(QString, codes);
        QFETCH(QString, extensions);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.button("btnAdd")->click();
        f.line("txtGameName")->setText(name);
        f.line("txtID")->setText(id);
        fillCheat(f, description, codes, extensions);
        f.button("btnAdd")->click();
        QCOMPARE(f.prompts.messages.size(), std::size_t(1));
        QCOMPARE(f.lastMessage(), message);
        QCOMPARE(f.prompts.messages.back().request.icon, MessageIcon::Information);
        QCOMPARE(f.window->focusWidget()->objectName(), focus);
        // The refused cheat must not reach the game's text, not even in part.
        QCOMPARE(f.window->document().gameCopy(), kDemoBlock);
        QCOMPARE(f.button("btnAdd")->text(), QStringLiteral("&Save"));
    }

    // The renamed cheat must stay in row 0, before Max Money: an update that removed the cheat and
    // added it again would put it last.
    void updateReplacesTheCheatInItsPlace() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        f.line("txtDescription")->setText(QStringLiteral("Infinite Lives"));
        f.line("txtComments")->setText(QStringLiteral("Stage 1"));
        f.button("btnUpdate")->click();
        QCOMPARE(f.cheatNames(), QStringList({QStringLiteral("Infinite Lives"), QStringLiteral("Max Money")}));
        // A comment is stored as a line with a leading dot, between the cheat's name and its
        // codes.
        QCOMPARE(
            f.window->document().gameCopy(),
            crlf("#Demo Game#SLUS-00000\n\"Infinite Lives\n.Stage 1\n80012345 03E7\n\"Max Money\n80020000 FFFF\n"));
        // The editor is idle afterwards.
        QVERIFY(!f.line("txtDescription")->isEnabled() && f.line("txtDescription")->text().isEmpty());
        // The update ends the selection's editing, so Remove has no cheat to act on until one is
        // selected again.
        QVERIFY(!f.button("btnRemove")->isEnabled());
        QVERIFY(!isMarked(f.button("btnUpdate")));
    }

    // With a game but no cheat selected, Update works on the game's header. Only the name in that
    // line may change; the ID, the cheats and the closing .end stay as they were.
    void updateWithoutACheatRenamesTheGame() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(1);
        f.button("btnUpdate")->click(); // no field changed: nothing happens
        QCOMPARE(f.text(), kDatabase);
        f.line("txtGameName")->setText(QStringLiteral("Zoo Keeper"));
        f.button("btnUpdate")->click();
        QCOMPARE(f.gameNames(), QStringList({QStringLiteral("Demo Game"), QStringLiteral("Zoo Keeper")}));
        QCOMPARE(f.selectedGame(), 1);
        QCOMPARE(f.text(), kDemoBlock + crlf("#Zoo Keeper#SLES-00001\n\"Calm\n30030000 0001\n.end\n"));
        QVERIFY(f.window->document().modified());
        QCOMPARE(f.cheatNames(), QStringList{QStringLiteral("Calm")});
    }

    // After the rename both rows have the header #Demo Game#SLUS-00000, so the key alone no longer
    // tells the games apart. Each must still keep its own cheats.
    void renamingToAnotherGamesKeyLosesNeitherGame() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(1);
        f.selectCheat(0);
        // The changed cheat tells the two games apart in the final text, and shows that an edit
        // made before the rename is kept as well.
        f.line("txtDescription")->setText(QStringLiteral("Calmer"));
        f.button("btnUpdate")->click();
        f.clickGame(1); // the editor went idle: the game is clicked again to rename it
        QVERIFY(f.line("txtGameName")->isEnabled());
        f.line("txtGameName")->setText(QStringLiteral("Demo Game"));
        f.line("txtID")->setText(QStringLiteral("SLUS-00000"));
        f.button("btnUpdate")->click();
        // Moves from the renamed game to the other one with the same key, the point at which one
        // block could overwrite the other.
        f.selectGame(0);
        QCOMPARE(f.text(), kDemoBlock + crlf("#Demo Game#SLUS-00000\n\"Calmer\n30030000 0001\n.end\n"));
    }

    void aRenameToANameTheHeaderCannotHoldIsRefused() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(1);
        // The header puts # between name and ID, so #Zoo#2#SLES-00001 could not be read back as
        // the name Zoo#2.
        f.line("txtGameName")->setText(QStringLiteral("Zoo#2"));
        f.button("btnUpdate")->click();
        QCOMPARE(f.lastMessage(), QStringLiteral("Invalid characters in game name.\r\nDo not include # or tabs"));
        QCOMPARE(f.text(), kDatabase);
    }

    void removeAsksThenCutsTheEntry() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        // The answer is queued before the key press, because the question is asked and answered
        // inside that call.
        f.prompts.answers = {Answer::No};
        QTest::keyClick(f.cheats(), Qt::Key_Delete);
        // A reference into the recorded messages, so it is read before the second removal records
        // another one.
        const MessageRequest& asked = f.prompts.messages.back().request;
        QCOMPARE(asked.text, QStringLiteral("Do you want to remove the selected cheat?"));
        QCOMPARE(asked.defaultAnswer, Answer::Cancel);
        QCOMPARE(f.cheatNames().size(), 2);
        QVERIFY(!f.line("txtDescription")->isEnabled()); // idle either way

        // Refusing also left the editor idle, so the cheat must be selected again before Remove
        // can act on it.
        f.selectCheat(0);
        f.prompts.answers = {Answer::Yes};
        f.button("btnRemove")->click();
        QCOMPARE(f.cheatNames(), QStringList{QStringLiteral("Max Money")});
        QCOMPARE(f.window->document().gameCopy(), crlf("#Demo Game#SLUS-00000\n\"Max Money\n80020000 FFFF\n"));
    }

    void insertInTheCheatListIsAdd() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        // Sent to the cheat list itself; the key must do the same as the first click on btnAdd.
        QTest::keyClick(f.cheats(), Qt::Key_Insert);
        QCOMPARE(f.button("btnAdd")->text(), QStringLiteral("&Save"));
    }
};

// The Q_OBJECT class stands in a .cpp, so the code moc generates for it has to be included below,
// after the class is complete.
QTEST_MAIN(CheatCommandsTest)

#include "cheat_commands_test.moc"
