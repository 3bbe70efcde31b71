// Where the keyboard focus stands: on the game list at start and after Open, so that typing and the
// arrows work the list at once; on the found cheat's row after each kind of find.

#include "editor_fixture.h"
#include "health_panel_support.h"
#include "window/health/check_database_panel.h"
#include "window/health/search_database_panel.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace kiv;
using namespace kiv::test;

namespace {

// Tekken, game 1, carries most of the cases: both of its cheats hold an "o", and the "Z" in
// 8000000Z is no hex digit, so the check has one bad code to find.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                   "#Tekken#SLES-00001\n\"Max Money\n80020000 FFFF\n\"Bad Code\n8000000Z 0001\n"
                                   "#Virus-Z#SLES-00002\n\"Moon Jump\n80030000 0001\n.end\n");

QWidget* focused() {
    return QApplication::focusWidget();
}

} // namespace

class FocusTest : public QObject {
    Q_OBJECT
private slots:
    void theGameListHasTheFocusAtStartAndAfterOpen() {
        EditorFixture f;
        f.start(kDatabase);
        f.activate();
        QCOMPARE(focused(), static_cast<QWidget*>(f.games()));
        // Down moves through the games, not to another region; typing selects the game of the typed start.
        QTest::keyClick(focused(), Qt::Key_Down);
        // The keys go to whatever has the focus, so a wrong focus shows up as a wrong selection.
        QCOMPARE(f.selectedGame(), 0);
        QTest::keyClicks(focused(), QStringLiteral("Tek"));
        QCOMPARE(f.selectedGame(), 1);
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("Tekken"));
        QVERIFY(f.button("opGameList3")->isChecked());

        // Moves the focus away first; otherwise the last comparison would pass even if Open never
        // touched it.
        f.line("txtFind")->setFocus();
        f.prompts.files = {f.writeFile("other.inf", crlf("#Other#SLUS-00009\n.end\n"))};
        f.get<QAction>("mnuFileOpen")->trigger();
        QCOMPARE(f.gameNames(), QStringList{QStringLiteral("Other")});
        QCOMPARE(focused(), static_cast<QWidget*>(f.games()));
    }

    void aFindGivesTheFoundCheatsRowTheFocus_data() {
        // The rows are built before the test function makes its fixture, so each find is stored as
        // a function that gets the fixture later.
        QTest::addColumn<std::function<void(EditorFixture&)>>("find");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("cheat");
        using Find = std::function<void(EditorFixture&)>;
        QTest::newRow("Find Cheat") << Find([](EditorFixture& f) {
            f.selectGame(1);
            f.line("txtFind")->setFocus();
            f.prompts.inputs = {QStringLiteral("bad")};
            f.get<QAction>("mnuEditFindCheat")->trigger();
        }) << 1 << QStringLiteral("Bad Code");
        // The first find can stop at "Max Money"; Find Next then has to go on to "Bad Code".
        QTest::newRow("Find Next") << Find([](EditorFixture& f) {
            f.selectGame(1);
            f.prompts.inputs = {QStringLiteral("o")};
            f.get<QAction>("mnuEditFindCheat")->trigger();
            f.line("txtFind")->setFocus();
            f.get<QAction>("mnuEditFindNext")->trigger();
        }) << 1 << QStringLiteral("Bad Code");
        // No game is selected beforehand, so choosing the result has to select game 2 as well as
        // the cheat.
        QTest::newRow("Search Database") << Find([](EditorFixture& f) {
            f.get<QAction>("mnuEditSearchDatabase")->trigger();
            auto* search = f.window->findChild<SearchDatabasePanel*>();
            control<QLineEdit>(search, "txtSearch")->setText(QStringLiteral("moon"));
            chooseRow(control<QTableView>(search, "tblResults"), 1, QStringLiteral("Moon Jump"));
        }) << 2 << QStringLiteral("Moon Jump");
        // The finding is picked by how its first column starts, so its row number does not matter.
        QTest::newRow("Check Database") << Find([](EditorFixture& f) {
            f.get<QAction>("mnuEditCheckDatabase")->trigger();
            auto* check = f.window->findChild<CheckDatabasePanel*>();
            chooseRow(control<QTableView>(check, "tblFindings"), 0, QStringLiteral("invalid"));
        }) << 1 << QStringLiteral("Bad Code");
    }
    void aFindGivesTheFoundCheatsRowTheFocus() {
        QFETCH(std::function<void(EditorFixture&)>, find);
        QFETCH(int, game);
        QFETCH(QString, cheat);
        EditorFixture f;
        f.start(kDatabase);
        f.activate();
        find(f);
        QCOMPARE(f.selectedGame(), game);
        // With no current cheat this compares an empty text and fails, where a plain call would go
        // through a null pointer.
        QCOMPARE(f.cheats()->currentItem() ? f.cheats()->currentItem()->text() : QString(), cheat);
        // Tried again for a while, as the focus may arrive only after further events are handled.
        QTRY_COMPARE(focused(), static_cast<QWidget*>(f.cheats()));
    }
};

QTEST_MAIN(FocusTest)

#include "focus_test.moc"
