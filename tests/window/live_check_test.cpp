// The live check under the cheat editor's fields: while the fields change it shows the first rule that
// Save, Update or the rename would refuse them for, on one line, and marks the field it names.

#include "editor_fixture.h"

#include <QTest>

#include <functional>

using namespace kiv;
using namespace kiv::test;

namespace {

// The tests address these entries by row: game 0 is Demo Game, its cheat 0 has a complete code
// that cutCodes() can spoil, and its cheat 1 is the one whose extensions are changed.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n"
                                   "\"Infinite Health\n80012345 03E7\n"
                                   "\"Level Select\n300A0000 00??\n$01 Forest\n"
                                   "&Worlds\n$01 One\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n.end\n");

// The text colour that counts as a mark. marked() compares it exactly, so another shade in the
// window's code has to be repeated here.
const QColor kWindowText = QColor(192, 0, 0);

// Asks for the Active colours by name, so the answer does not depend on whether the test window
// has the focus.
bool marked(const QWidget* field) {
    return field->palette().color(QPalette::Active, QPalette::Text) == kWindowText;
}

// The game is clicked first because `row` counts within the cheats of the first game.
void editCheat(EditorFixture& f, int row) {
    f.clickGame(0);
    f.selectCheat(row);
}

// The codes "80012345 03E7" lose their last digit.
void cutCodes(EditorFixture& f) {
    // Backspace deletes what stands before the cursor; with the cursor at the start of the text it
    // would delete nothing.
    f.multi("txtCodes")->moveCursor(QTextCursor::End);
    // Two presses for one digit: the first takes what stands behind the last digit, the second the
    // digit itself. That leaves "80012345 03E", which is why typing a single 7 makes the codes
    // valid again.
    QTest::keyClick(f.multi("txtCodes"), Qt::Key_Backspace);
    QTest::keyClick(f.multi("txtCodes"), Qt::Key_Backspace);
}

} // namespace

// Each test row starts its own EditorFixture, so no edit, prepared answer or recorded message
// reaches the next one.
class LiveCheckTest : public QObject {
    Q_OBJECT
private slots:
    // A row is a sequence of user actions on a freshly opened database, the message expected after
    // the last of them, and the object name of the one field to be marked. Two empty strings mean
    // that no message shows and no field is marked.
    void theFirstFailingRuleIsShownWithItsField_data() {
        // A cell must have exactly the type of its column, so each lambda below is wrapped in
        // Events; a bare lambda has a type of its own.
        QTest::addColumn<std::function<void(EditorFixture&)>>("events");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        using Events = std::function<void(EditorFixture&)>;
        QTest::newRow("a stored cheat") << Events([](EditorFixture& f) { editCheat(f, 0); }) << QString() << QString();
        QTest::newRow("codes typed wrong")
            << Events([](EditorFixture& f) {
                   editCheat(f, 0);
                   cutCodes(f);
               })
            << QStringLiteral("The game shark codes should be valid hex codes. The values should be in the format "
                              "???????? ????")
            << QStringLiteral("txtCodes");
        QTest::newRow("and corrected") << Events([](EditorFixture& f) {
            editCheat(f, 0);
            cutCodes(f);
            // The cursor still stands where the Backspaces left it, so the 7 lands at the end and
            // gives 03E7 again.
            QTest::keyClicks(f.multi("txtCodes"), QStringLiteral("7"));
        }) << QString() << QString();
        QTest::newRow("a group that does not exist") << Events([](EditorFixture& f) {
            editCheat(f, 1);
            // Nothing in kDatabase is called Nowhere, so the lookup of the name must fail.
            f.multi("txtExtensions")->setPlainText(QStringLiteral("%Nowhere"));
        }) << QStringLiteral("The code extension group '%Nowhere' does not exists.")
                                                     << QStringLiteral("txtExtensions");
        QTest::newRow("adding, nothing typed yet") << Events([](EditorFixture& f) {
            f.clickGame(0);
            f.button("btnAdd")->click();
        }) << QStringLiteral("You should provide a cheat description.")
                                                   << QStringLiteral("txtDescription");
        QTest::newRow("adding, an ID cut short")
            << Events([](EditorFixture& f) {
                   // The description is filled in to get past the rule that the row before stops
                   // at. "SLUS-0000" has four digits where the stored IDs have five, so the ID is
                   // the first field to fail.
                   f.clickGame(0);
                   f.button("btnAdd")->click();
                   f.line("txtDescription")->setText(QStringLiteral("New"));
                   f.line("txtID")->setText(QStringLiteral("SLUS-0000"));
               })
            << QStringLiteral("The game id is invalid. It should have the format Szxx-0000. Where z is L or C, and "
                              "xx is: US for NTSC (US and Canada) ES for PAL (Europe) PS for JAP (Japan)")
            << QStringLiteral("txtID");
        QTest::newRow("a game name with a tab") << Events([](EditorFixture& f) {
            // No cheat is selected here, so this is the check for renaming a game.
            f.clickGame(0);
            f.line("txtGameName")->setText(QStringLiteral("Demo\tGame"));
        }) << QStringLiteral("Invalid characters in game name. Do not include # or tabs")
                                                << QStringLiteral("txtGameName");
        QTest::newRow("idle") << Events([](EditorFixture& f) {
            editCheat(f, 0);
            cutCodes(f);
            // The answer has to be ready before the click, because the question is asked while
            // click() is still running.
            f.prompts.answers = {Answer::No}; // the typed codes dropped
            f.button("btnFind")->click();     // the list filled again: the editor is idle
        }) << QString() << QString();
    }
    void theFirstFailingRuleIsShownWithItsField() {
        QFETCH(std::function<void(EditorFixture&)>, events);
        QFETCH(QString, message);
        QFETCH(QString, field);
        EditorFixture f;
        f.start(kDatabase);
        events(f);
        auto* line = f.get<QLabel>("lblCheck");
        // The tooltip is empty when the label shows the whole message, and holds the whole message
        // when the label shortens it. Either way this compares the full text.
        QCOMPARE(line->toolTip().isEmpty() ? line->text() : line->toolTip(), message);
        // Collects every marked field instead of looking at the expected one, so a mark left on a
        // second field fails too: "txtID,txtCodes" is not "txtID". No marks join to the empty
        // string of the valid rows.
        QStringList marks;
        for (const char* name :
             {"txtGameName", "txtID", "txtDescription", "txtComments", "txtCodes", "txtExtensions"}) {
            if (marked(f.window->findChild<QWidget*>(QLatin1String(name)))) {
                marks << QLatin1String(name);
            }
        }
        QCOMPARE(marks.join(QLatin1Char(',')), field);
        // The boxes stay for the buttons: typing shows no message box.
        for (const RecordedMessage& shown : f.prompts.messages) {
            QVERIFY(shown.request.text.startsWith(QStringLiteral("Store the changes")));
        }
    }

    // A message that fits in two lines shows whole; a longer one loses its middle and keeps the format it
    // asks for at its end. Either way it is whole in its tooltip and its accessible description.
    void aLongMessageKeepsItsEndAndIsWholeForAssistiveTechnology_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("end");
        // An empty `id` in a row tells the test to type codes instead of an ID.
        QTest::newRow("the ID's format") << QStringLiteral("SLUS-0000") << QStringLiteral("PS for JAP (Japan)");
        QTest::newRow("an unknown opcode as typed") << QString() << QStringLiteral("E3 - 8-Bit If Greater Than");
    }
    void aLongMessageKeepsItsEndAndIsWholeForAssistiveTechnology() {
        QFETCH(QString, id);
        QFETCH(QString, end);
        EditorFixture f;
        f.start(kDatabase);
        f.clickGame(0);
        f.button("btnAdd")->click();
        f.line("txtDescription")->setText(QStringLiteral("New"));
        if (!id.isEmpty()) {
            f.line("txtID")->setText(id);
        } else {
            // Lower case, and with its spaces in unusual places: the message has to quote the line
            // as typed, not in a tidied form.
            f.multi("txtCodes")->setPlainText(QStringLiteral("c001 2345  ffff"));
        }
        auto* line = f.get<QLabel>("lblCheck");
        // The accessible description is taken as the full message, and the label and the tooltip
        // are measured against it.
        const QString message = line->accessibleDescription();
        QVERIFY(message.endsWith(end));
        QVERIFY(line->text().endsWith(end));
        // The wrapped text must not need more height than the label has, or its last line would be
        // cut off on screen.
        QVERIFY(line->heightForWidth(line->width()) <= line->height());
        QCOMPARE(line->toolTip().isEmpty() ? line->text() : line->toolTip(), message);
        if (id.isEmpty()) {
            QVERIFY(message.startsWith(QStringLiteral("Invalid game shark opcode in 'c001 2345  ffff' Valid")));
            // U+2026 is the ellipsis that stands for the part left out. It proves that this
            // message really was shortened, so the check on its end above means something.
            QVERIFY(line->text().contains(QChar(0x2026)));
        }
    }

    void theWholeMessageShowsOnTwoLinesWhenItFits() {
        EditorFixture f;
        f.start(kDatabase);
        editCheat(f, 0);
        cutCodes(f);
        auto* line = f.get<QLabel>("lblCheck");
        QCOMPARE(line->text(), line->accessibleDescription());
        // An empty tooltip is the sign that nothing was left out of the label.
        QVERIFY(line->toolTip().isEmpty());
        QVERIFY(line->text().endsWith(QStringLiteral("in the format ???????? ????")));
        QVERIFY(line->heightForWidth(line->width()) <= line->height());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(LiveCheckTest)

#include "live_check_test.moc"
