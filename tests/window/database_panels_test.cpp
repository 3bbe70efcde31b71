// Edit > Check Database... and Edit > Search Database... through the real main window: one panel each,
// docked beside the lists; a finding chosen there selects its game and cheat in the window's lists, every
// game listed first where the filter hides it, the later block or entry of a repeated name where the
// finding points at it; an open search follows the changes of the text.

#include "editor_fixture.h"
#include "health_panel_support.h"
#include "window/health/check_database_panel.h"
#include "window/health/search_database_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// A repeated game (rows 0 and 2), a repeated cheat in Beta, a cheat that fails the validation and an
// empty game.
const std::string kDatabase = crlf("#Alpha#SLUS-00001\n"
                                   "\"Infinite Health\n80000000 0001\n"
                                   "#Beta#SLES-00002\n"
                                   "\"Max Money\n80000004 FFFF\n"
                                   "\"Bad Code\n8000000Z 0001\n"
                                   "\"Max Money\n80000008 FFFF\n"
                                   "#Alpha#SLUS-00001\n"
                                   "\"Moon Jump\n80000010 0001\n"
                                   "#Gamma#SLUS-00003\n"
                                   ".end\n");

void trigger(const EditorFixture& f, const char* item) {
    f.get<QAction>(item)->trigger();
}

// Where the window stands: the selected game's row, the selected cheat's row, and the list's filter.
struct Place {
    int game;
    int cheat;
    bool allListed;
    bool operator==(const Place&) const = default;
};

// The panel is docked in the window and covers none of the lists and fields, which keep their room.
bool besideTheEditor(const EditorFixture& f, const QWidget* panel) {
    QApplication::processEvents(); // the window lays the dock out
    const auto* dock = qobject_cast<const QDockWidget*>(panel->parentWidget());
    if (!dock || dock->isFloating() || dock->window() != f.window.get()) {
        return false;
    }
    const QRect shown(dock->mapTo(f.window.get(), QPoint()), dock->size());
    const QWidget* client = f.get<QWidget>("client");
    for (const char* name : {"frmGames", "frmCheats", "frmCheat"}) {
        const QWidget* frame = f.get<QWidget>(name);
        if (shown.intersects(QRect(frame->mapTo(f.window.get(), QPoint()), frame->size())) ||
            !client->rect().contains(frame->geometry())) {
            return false;
        }
    }
    return client->width() >= client->minimumWidth() && client->height() >= client->minimumHeight();
}

Place placeOf(const EditorFixture& f) {
    return {f.selectedGame(), f.cheats()->currentRow(),
            f.button("opGameList3")->isChecked() && f.line("txtFind")->text().isEmpty()};
}

} // namespace

namespace QTest {
template <> char* toString(const Place& place) {
    return qstrdup(QByteArray::number(place.game) + '/' + QByteArray::number(place.cheat) + '/' +
                   (place.allListed ? "all" : "filtered"));
}
} // namespace QTest

class DatabasePanelsTest : public QObject {
    Q_OBJECT
private slots:
    void aFindingChosenSelectsItsGameAndCheat() {
        EditorFixture f;
        f.start(kDatabase);
        f.button("opGameList0")->click(); // NTSC: Alpha, Alpha, Gamma
        trigger(f, "mnuEditCheckDatabase");
        auto* panel = f.window->findChild<CheckDatabasePanel*>();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(besideTheEditor(f, panel));
        auto* table = control<QTableView>(panel, "tblFindings");
        QCOMPARE(tableRows(table, 3), QStringList({QStringLiteral("invalid|Beta#SLES-00002|Bad Code"),
                                                   QStringLiteral("duplicate-cheat|Beta#SLES-00002|Max Money"),
                                                   QStringLiteral("duplicate-game|Alpha#SLUS-00001|"),
                                                   QStringLiteral("empty-game|Gamma#SLUS-00003|")}));

        // A game the filter shows is selected in the filtered list.
        chooseRow(table, 0, QStringLiteral("empty-game"));
        QCOMPARE(placeOf(f), (Place{2, -1, false}));
        QCOMPARE(f.line("txtGameName")->text(), QStringLiteral("Gamma"));

        // The later entry of a repeated cheat, in a game the filter hides.
        chooseRow(table, 0, QStringLiteral("duplicate-cheat"));
        QCOMPARE(placeOf(f), (Place{1, 2, true}));
        QCOMPARE(f.gameNames().at(1), QStringLiteral("Beta"));
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("Max Money"));
        chooseRow(table, 0, QStringLiteral("invalid"));
        QCOMPARE(placeOf(f), (Place{1, 1, true}));

        // The later block of a repeated game: a filtered list that shows it twice cannot tell them apart.
        f.button("opGameList0")->click();
        chooseRow(table, 0, QStringLiteral("duplicate-game"));
        QCOMPARE(placeOf(f), (Place{2, -1, true}));

        // The findings follow the text: a fixed code and a deleted game leave the list at once.
        chooseRow(table, 0, QStringLiteral("invalid"));
        f.multi("txtCodes")->setPlainText(QStringLiteral("80000000 0001"));
        f.button("btnUpdate")->click();
        QTRY_COMPARE(table->model()->rowCount(), 3);
        f.prompts.answers = {Answer::Yes};
        f.selectGame(3);
        trigger(f, "mnuEditDeleteGame");
        QVERIFY(!f.gameNames().contains(QStringLiteral("Gamma")));
        QTRY_COMPARE(table->model()->rowCount(), 2);
        // The command shows the same panel again, checked anew.
        control<QPushButton>(panel, "btnClose")->click();
        QVERIFY(!panel->isVisible());
        trigger(f, "mnuEditUndo");
        trigger(f, "mnuEditCheckDatabase");
        QCOMPARE(f.window->findChildren<CheckDatabasePanel*>().size(), 1);
        QVERIFY(panel->isVisible());
        QCOMPARE(table->model()->rowCount(), 3);
    }

    void aFoundCheatIsSelectedAndTheListFollowsTheText() {
        EditorFixture f;
        f.start(kDatabase);
        f.line("txtFind")->setText(QStringLiteral("Gam"));
        f.button("btnFind")->click();
        QCOMPARE(f.gameNames(), QStringList({QStringLiteral("Gamma")}));
        trigger(f, "mnuEditSearchDatabase");
        auto* panel = f.window->findChild<SearchDatabasePanel*>();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(besideTheEditor(f, panel));
        auto* table = control<QTableView>(panel, "tblResults");
        control<QLineEdit>(panel, "txtSearch")->setText(QStringLiteral("money"));
        const QStringList twoFound = {QStringLiteral("Beta#SLES-00002|Max Money"),
                                      QStringLiteral("Beta#SLES-00002|Max Money")};
        QCOMPARE(tableRows(table, 2), twoFound);

        doubleClickCell(table, 0, 1);
        QCOMPARE(placeOf(f), (Place{1, 0, true}));
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("Max Money"));

        // A renamed cheat leaves the list once the Update is done; the undo brings it back.
        f.line("txtDescription")->setText(QStringLiteral("Max Cash"));
        f.button("btnUpdate")->click();
        QTRY_COMPARE(tableRows(table, 2), QStringList({QStringLiteral("Beta#SLES-00002|Max Money")}));
        trigger(f, "mnuEditUndo");
        QTRY_COMPARE(tableRows(table, 2), twoFound);

        // A closed list is searched again when it is opened.
        control<QPushButton>(panel, "btnClose")->click();
        QVERIFY(!panel->isVisible());
        trigger(f, "mnuEditRedo");
        trigger(f, "mnuEditSearchDatabase");
        QCOMPARE(f.window->findChildren<SearchDatabasePanel*>().size(), 1);
        QVERIFY(panel->isVisible());
        QCOMPARE(tableRows(table, 2), QStringList({QStringLiteral("Beta#SLES-00002|Max Money")}));
    }

    void anOpenedPanelStaysOnTheScreen_data() {
        QTest::addColumn<int>("left");
        QTest::newRow("in the middle") << -1;
        QTest::newRow("at the right edge") << 10000;
    }
    void anOpenedPanelStaysOnTheScreen() {
        // The window grows by the panel only as far as the screen has room, moved left where it must.
        QFETCH(int, left);
        EditorFixture f;
        f.start(kDatabase);
        const QRect room = f.window->screen()->availableGeometry();
        if (room.width() < f.window->minimumSizeHint().width() + 256 || !room.contains(f.window->frameGeometry())) {
            QSKIP("this screen has no room for the window and a panel");
        }
        if (left >= 0) {
            f.window->move(std::min(left, room.right() + 1 - f.window->frameGeometry().width()), room.top());
        }
        for (const char* item : {"mnuEditCheckDatabase", "mnuEditSearchDatabase"}) {
            trigger(f, item);
            QApplication::processEvents();
            QVERIFY2(room.contains(f.window->frameGeometry()), item);
        }
        QVERIFY(besideTheEditor(f, f.window->findChild<CheckDatabasePanel*>()));
    }

    void aClosedPanelLeavesTheFocusOnTheList_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("bothOpen");
        for (const char* item : {"mnuEditCheckDatabase", "mnuEditSearchDatabase"}) {
            QTest::addRow("%s", item) << QString::fromLatin1(item) << false;
            QTest::addRow("%s beside the other panel", item) << QString::fromLatin1(item) << true;
        }
    }
    void aClosedPanelLeavesTheFocusOnTheList() {
        // Closed with the focus inside, the panel handed it on to the docks' tab bar, which went too.
        QFETCH(QString, item);
        QFETCH(bool, bothOpen);
        EditorFixture f;
        f.start(kDatabase);
        f.activate();
        f.clickGame(1);
        f.clickCheat(0);
        if (bothOpen) {
            trigger(f,
                    item.endsWith(QLatin1String("CheckDatabase")) ? "mnuEditSearchDatabase" : "mnuEditCheckDatabase");
        }
        trigger(f, item.toLatin1().constData());
        const bool check = item.endsWith(QLatin1String("CheckDatabase"));
        auto* close =
            control<QPushButton>(f.get<QDockWidget>(check ? "dockCheckDatabase" : "dockSearchDatabase"), "btnClose");
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.cheats()));
    }
};

QTEST_MAIN(DatabasePanelsTest)
#include "database_panels_test.moc"
