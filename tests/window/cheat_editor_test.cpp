// The cheat editor: its states, what selecting a cheat shows, and the reactions of its controls.

#include "editor_fixture.h"
#include "window/widgets/control_colours.h"

#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// The first game holds one cheat of each kind, and the tests pick them by row: 0 plain, 1 with
// wildcards and extensions, 2 a group opened by & with extensions only, 3 a joker marked by the
// byte A7 and R, 4 with extensions but no wildcard. Changing the order breaks those rows.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n"
                                   "\"Infinite Health\n80012345 03E7\n"
                                   "\"Level Select\n.Press start\n300A0000 00??\n$01 Forest\n$02 Cave\n"
                                   "&Worlds\n$01 One\n$02 Two\n"
                                   "\xA7R Joker Move\nD0012345 ????\n"
                                   "\"No Wildcard\n80000000 0001\n$01 Stale\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n.end\n");

} // namespace

// The tests follow the editor through its states: a selected game enables the game's fields, a
// selected cheat enables the cheat's fields in their place, and the mark on btnUpdate tells
// whether something was changed since.
class CheatEditorTest : public QObject {
    Q_OBJECT
private slots:
    void selectingAGameEntersGameEditing() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("Demo Game"));
        QCOMPARE(f.line("txtID")->text(), QStringLiteral("SLUS-00000"));
        QVERIFY(f.line("txtGameName")->isEnabled() && f.line("txtID")->isEnabled());
        QVERIFY(!f.line("txtDescription")->isEnabled() && !f.multi("txtCodes")->isEnabled());
        QVERIFY(!f.multi("txtExtensions")->isEnabled() && !f.check("chkJoker")->isEnabled());
        // Update is available at once but unmarked: the mark stands for a change, not for the
        // button being usable.
        QVERIFY(f.button("btnUpdate")->isEnabled() && !isMarked(f.button("btnUpdate")));
        QVERIFY(!f.button("btnRemove")->isEnabled());
        QVERIFY(!hasEditableColour(f.line("txtDescription")));
        QCOMPARE(f.cheatNames(),
                 QStringList({QStringLiteral("Infinite Health"), QStringLiteral("Level Select"),
                              QStringLiteral("Worlds"), QStringLiteral("Joker Move"), QStringLiteral("No Wildcard")}));
        QCOMPARE(f.cheats()->toolTip(), QStringLiteral("5 cheats listed"));
    }

    void theCheatFieldsStartDisabledInTheButtonFaceColour() {
        EditorFixture f;
        f.startWithoutDatabase(); // no database: nothing has reset the editor yet
        // The list's type is spelled out because line edits and multi-line edits are different
        // pointer types, from which none could be deduced.
        for (QWidget* field : std::initializer_list<QWidget*>{f.line("txtDescription"), f.line("txtComments"),
                                                              f.multi("txtCodes"), f.multi("txtExtensions")}) {
            // The object name goes into the failure text, since the loop runs the same check for
            // four fields.
            QVERIFY2(!field->isEnabled() && !hasEditableColour(field), qPrintable(field->objectName()));
        }
    }

    // The number in each row is the cheat's place in kDatabase. The expected texts end in a line
    // break because the fields show it after the last line too.
    void selectingACheatFillsTheEditor_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<bool>("codesEnabled");
        QTest::addColumn<bool>("extensionsEnabled");
        QTest::addColumn<bool>("joker");
        QTest::addColumn<bool>("only");
        QTest::newRow("plain, no wildcard")
            << 0 << QStringLiteral("80012345 03E7\n") << QString() << true << false << false << false;
        QTest::newRow("plain, wildcards") << 1 << QStringLiteral("300A0000 00??\n")
                                          << QStringLiteral("$01 Forest\n$02 Cave\n") << true << true << false << false;
        // A group has no codes of its own, so the codes field is disabled and the extensions-only
        // box ticked.
        QTest::newRow("group") << 2 << QString() << QStringLiteral("$01 One\n$02 Two\n") << false << true << false
                               << true;
        // The code has four wildcards, yet the extensions stay disabled: the joker takes
        // precedence over them.
        QTest::newRow("joker") << 3 << QStringLiteral("D0012345 ????\n") << QString() << true << false << true << false;
        // Without a wildcard the field is disabled, but the stored extension must still be shown
        // in it and not dropped.
        QTest::newRow("extensions kept without wildcard")
            << 4 << QStringLiteral("80000000 0001\n") << QStringLiteral("$01 Stale\n") << true << false << false
            << false;
    }
    void selectingACheatFillsTheEditor() {
        QFETCH(int, row);
        QFETCH(QString, codes);
        QFETCH(QString, extensions);
        QFETCH(bool, codesEnabled);
        QFETCH(bool, extensionsEnabled);
        QFETCH(bool, joker);
        QFETCH(bool, only);
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(row);
        QCOMPARE(f.multi("txtCodes")->toPlainText(), codes);
        QCOMPARE(f.multi("txtExtensions")->toPlainText(), extensions);
        QCOMPARE(f.multi("txtCodes")->isEnabled(), codesEnabled);
        QCOMPARE(f.multi("txtExtensions")->isEnabled(), extensionsEnabled);
        // The colour has to follow the enabled state, or a disabled field would look editable.
        QCOMPARE(hasEditableColour(f.multi("txtExtensions")), extensionsEnabled);
        QCOMPARE(f.check("chkJoker")->isChecked(), joker);
        QCOMPARE(f.check("chkCodeExtensionsOnly")->isChecked(), only);
        // The joker's name is shown without its leading mark, the same in the list and in the
        // field.
        QCOMPARE(f.line("txtDescription")->text(), f.cheatNames().at(row));
        // Every kind: the game shown but not editable, Update enabled without the mark, Remove enabled.
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("Demo Game"));
        QVERIFY(!f.line("txtGameName")->isEnabled() && !f.line("txtID")->isEnabled());
        QVERIFY(f.line("txtDescription")->isEnabled() && f.line("txtComments")->isEnabled());
        QVERIFY(f.button("btnUpdate")->isEnabled() && !isMarked(f.button("btnUpdate")));
        QVERIFY(f.button("btnRemove")->isEnabled());
        if (only) {
            // The codes field is disabled for a group, so the focus goes to the field that can be
            // edited.
            QCOMPARE(f.window->focusWidget(), f.multi("txtExtensions"));
        }
        if (joker) {
            // The stored R stands for the second direction button, the one that writes the same
            // mark when a joker is saved.
            QVERIFY(f.button("optJoker1")->isChecked() && !f.button("optJoker0")->isChecked());
            QVERIFY(f.button("optJoker0")->isEnabled());
        }
    }

    void commentsAreShown() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(1);
        // The dot that marks a comment line in the database is not part of the text shown.
        QCOMPARE(f.line("txtComments")->text(), QStringLiteral("Press start"));
    }

    void typingSetsTheModifiedMarkButEmptyingDoesNot() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        // The text did change here, but to nothing, which must not set the mark; the single x
        // typed next must.
        f.line("txtDescription")->clear();
        QVERIFY(!isMarked(f.button("btnUpdate")));
        QTest::keyClicks(f.line("txtDescription"), QStringLiteral("x"));
        QVERIFY(isMarked(f.button("btnUpdate")));
        // A click in the list resets the editor and the mark.
        f.selectCheat(1);
        QVERIFY(!isMarked(f.button("btnUpdate")));
    }

    void theIdFieldTakesCapitalsAndTenTypedCharacters() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        QLineEdit* id = f.line("txtID");
        id->clear();
        // Eleven characters are typed and the last is dropped: SLUS-01234 is ten long.
        QTest::keyClicks(id, QStringLiteral("slus-012345"));
        QCOMPARE(id->text(), QStringLiteral("SLUS-01234"));
        // Pasted text is cut to the room left.
        id->setText(QStringLiteral("SL"));
        id->setCursorPosition(2);
        // Two of the ten places are taken, so only the first eight pasted characters, us-01234,
        // fit, and they are capitalised like typed ones.
        id->insert(QStringLiteral("us-012345678"));
        QCOMPARE(id->text(), QStringLiteral("SLUS-01234"));
        // A longer ID from the database is shown whole.
        id->setText(QStringLiteral("SLUS-00000#extra"));
        // Sixteen characters pass through setText, which shows that the limit cannot be the line
        // edit's own maxLength: that would cut this text too. The capitals still apply.
        QCOMPARE(id->text(), QStringLiteral("SLUS-00000#EXTRA"));
    }

    void aFieldGettingTheFocusSelectsItsText() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        // A widget gets its focus event only in an active window. The window system may take a
        // while to activate it, so the check below is repeated until it holds or times out.
        f.window->activateWindow();
        f.line("txtGameName")->setFocus();
        QTRY_COMPARE(f.line("txtGameName")->selectedText(), QStringLiteral("Demo Game"));
    }

    void theCodesFieldFiltersTypedKeys() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        QPlainTextEdit* codes = f.multi("txtCodes");
        codes->clear();
        // Traced key by key: a becomes A, the blanks and the ? stay, g and the hyphen are dropped,
        // and 1f becomes 1F.
        QTest::keyClicks(codes, QStringLiteral("a g-? 1f"));
        QCOMPARE(codes->toPlainText(), QStringLiteral("A ? 1F"));
        // A wildcard enables the extensions field.
        QVERIFY(f.multi("txtExtensions")->isEnabled());
    }

    void onlyEmptiesTheCodesForGood() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        // This cheat has both codes and extensions, so the emptied codes field can be told from
        // one that was empty all along.
        f.selectCheat(1);
        QCheckBox* only = f.check("chkCodeExtensionsOnly");
        only->click();
        QVERIFY(f.multi("txtCodes")->toPlainText().isEmpty());
        QVERIFY(!f.multi("txtCodes")->isEnabled());
        QVERIFY(f.multi("txtExtensions")->isEnabled());
        // Unticking enables the codes field and gives it the focus but does not bring the old
        // codes back.
        only->click();
        QVERIFY(f.multi("txtCodes")->toPlainText().isEmpty());
        QVERIFY(f.multi("txtCodes")->isEnabled());
        QCOMPARE(f.window->focusWidget(), f.multi("txtCodes"));
    }

    void jokerTogglesTheExtensionsAndDirections() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        QCheckBox* joker = f.check("chkJoker");
        joker->click();
        QVERIFY(!f.multi("txtExtensions")->isEnabled());
        // A fresh tick has to choose a direction as well, and takes the first one.
        QVERIFY(f.button("optJoker0")->isChecked() && f.button("optJoker1")->isEnabled());
        // Ticking the box counts as a change to the cheat, just as typing does.
        QVERIFY(isMarked(f.button("btnUpdate")));
        joker->click();
        // Unticked: the extensions field is enabled even though the codes hold no wildcard.
        QVERIFY(f.multi("txtExtensions")->isEnabled());
        // Unticking leaves no direction chosen, so none is carried over to the next tick.
        QVERIFY(!f.button("optJoker0")->isChecked() && !f.button("optJoker0")->isEnabled());
    }

    void f5ListsAgainAndKeepsTheFields() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(1);
        QTest::keyClick(f.cheats(), Qt::Key_F5);
        // Listing again drops the selection, which Remove depends on; the fields keep their text
        // all the same.
        QCOMPARE(f.cheats()->selectedItems().size(), 0);
        QVERIFY(!f.button("btnRemove")->isEnabled());
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("Level Select"));
    }

    void charactersTheDatabaseCannotHoldAreRefused() {
        EditorFixture f;
        f.start(kDatabase);
        f.selectGame(0);
        f.selectCheat(0);
        QLineEdit* description = f.line("txtDescription");
        description->setText(QStringLiteral("Caf\u00E9 \u20AC")); // both are Windows-1252 characters
        QVERIFY(f.prompts.messages.empty());
        // Omega is outside Windows-1252, so the insertion is refused and the field goes back to
        // the text it had before.
        description->insert(QStringLiteral("\u03A9"));
        QCOMPARE(description->text(), QStringLiteral("Caf\u00E9 \u20AC"));
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("The character \"\u03A9\" cannot be stored")));
        // The whole new text is refused, including the storable $01, and the field returns to the
        // empty state it had for this cheat.
        f.multi("txtExtensions")->setPlainText(QStringLiteral("$01 \U0001F600"));
        QVERIFY(f.multi("txtExtensions")->toPlainText().isEmpty());
        // One message for each refused change. The emoji takes two UTF-16 units but must be
        // reported once.
        QCOMPARE(f.prompts.messages.size(), std::size_t(2));
    }
};

QTEST_MAIN(CheatEditorTest)

#include "cheat_editor_test.moc"
