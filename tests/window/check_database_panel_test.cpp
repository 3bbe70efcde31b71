// Check Database through the real panel: what it lists, the rule filter, sorting by a column (by mouse
// and by keyboard), a double click choosing a game and cheat, a run after a fix, the target's code types.

#include "editor_fixture.h"
#include "health_panel_support.h"
#include "interchange/disc/dat_file.h"
#include "window/health/check_database_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>

namespace kiv {
namespace {

using test::crlf;

// An invalid cheat (opcode 77), a name listed twice in one game, an empty game and a repeated key.
const std::string kDatabase = crlf("#Zeta#SLUS-00003\n"
                                   "\"Infinite Health\n80000000 0001\n"
                                   "\"Infinite Health\n80000002 0002\n"
                                   "\"Bad Code\n77000000 0001\n"
                                   "#Alpha#SLUS-00001\n"
                                   "\"Max Money\n80000004 0003\n"
                                   "#Empty#SLES-00002\n"
                                   "#Alpha#SLUS-00001\n"
                                   "\"Other\n80000006 0004\n"
                                   ".end\n");

// The panel pulls its input through two callbacks, one for the database text and one for the DAT.
// A test therefore changes `owner` or `dat_` and then starts another run to see the effect, while
// `owner.requests` tells how often the text was asked for. Rows and filter choices are read back
// from the real widgets.
class CheckDatabasePanelTest : public QObject {
    Q_OBJECT

    test::OwnerText owner;
    // The panel's callback reads this member through `this`, so a new value counts from the next
    // run on. The table pointed at is not owned here and must outlive its use.
    const DatTable* dat_ = nullptr; // the DAT the user chose
    std::unique_ptr<CheckDatabasePanel> dialog;

    // Looks the control up anew on every call, because init() replaces the dialog and a pointer
    // kept from an earlier test would dangle.
    template <typename Widget> Widget* get(const char* name) const { return test::control<Widget>(dialog.get(), name); }
    QTableView* table() const { return get<QTableView>("tblFindings"); }
    QComboBox* rules() const { return get<QComboBox>("cboRule"); }

    // Each row as "rule|game|cheat".
    QStringList rows() const { return test::tableRows(table(), 3); }
    QStringList ruleChoices() const {
        QStringList choices;
        for (int i = 0; i < rules()->count(); ++i) {
            choices << rules()->itemText(i);
        }
        return choices;
    }
    void chooseRule(const QString& name) const {
        // The entries end in a count, as in "empty-game (1)", so only the start is matched and a
        // test need not know the number. A rule that is not offered gives -1 and fails the check.
        const int index = rules()->findText(name, Qt::MatchStartsWith);
        QVERIFY(index >= 0);
        rules()->setCurrentIndex(index);
    }
    void clickHeader(int column) const {
        QHeaderView* header = table()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

private slots:
    // Qt Test calls this before every test function and every data row, so an edited text, a
    // chosen rule or a sort order does not reach the next test. The tests start with one finished
    // check.
    void init() {
        owner = {kDatabase};
        dialog = std::make_unique<CheckDatabasePanel>(
            owner.source(), [this] { return dat_; }, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->runCheck();
    }

    void listsInvalidCheatsThenTheLintInReportOrder() {
        // Bad Code comes first although it is the third cheat of Zeta, because validation results
        // precede the lint. The lint then follows the text: duplicate-game stands after Empty,
        // where the second Alpha block is, not at the first one.
        QCOMPARE(rows(), QStringList({
                             QStringLiteral("invalid|Zeta#SLUS-00003|Bad Code"),
                             QStringLiteral("duplicate-cheat|Zeta#SLUS-00003|Infinite Health"),
                             QStringLiteral("empty-game|Empty#SLES-00002|"),
                             QStringLiteral("duplicate-game|Alpha#SLUS-00001|"),
                         }));
        // The validation's message reads as one line.
        QVERIFY(table()->model()->index(0, 3).data().toString().startsWith(
            QStringLiteral("Invalid game shark opcode in '77000000 0001' / Valid opcodes are: / 80 - ")));
        // Zeta has three cheats and the two Alpha blocks one each, which makes 5; the repeated
        // block counts as a game of its own, which makes 4. The invalid cheat is not among the
        // lint findings.
        QCOMPARE(get<QLabel>("lblStatus")->text(),
                 QStringLiteral("5 cheats in 4 games checked: 1 invalid; 3 lint findings in 3 games."));
        QCOMPARE(owner.requests, 1);
    }

    void filtersByRule() {
        QCOMPARE(ruleChoices().mid(0, 3),
                 QStringList({QStringLiteral("All findings (4)"), QStringLiteral("invalid (1)"),
                              QStringLiteral("duplicate-game (1)")}));
        // Rules without findings are offered too: only four rules have findings here, yet there
        // are ten besides "All findings".
        QCOMPARE(ruleChoices().size(), 11);
        chooseRule(QStringLiteral("empty-game"));
        QCOMPARE(rows(), QStringList({QStringLiteral("empty-game|Empty#SLES-00002|")}));
        chooseRule(QStringLiteral("conflict"));
        QCOMPARE(rows(), QStringList());
        chooseRule(QStringLiteral("All"));
        QCOMPARE(rows().size(), 4);
    }

    void sortsByTheClickedColumnBothWays() {
        clickHeader(1);
        QCOMPARE(rows(), QStringList({
                             QStringLiteral("duplicate-game|Alpha#SLUS-00001|"),
                             QStringLiteral("empty-game|Empty#SLES-00002|"),
                             // One game's findings keep the order of the report.
                             QStringLiteral("invalid|Zeta#SLUS-00003|Bad Code"),
                             QStringLiteral("duplicate-cheat|Zeta#SLUS-00003|Infinite Health"),
                         }));
        // Descending order must not simply turn the rows round: the two findings of Zeta compare
        // equal in this column and keep the order of the report, invalid before duplicate-cheat,
        // in both directions.
        clickHeader(1);
        QCOMPARE(rows(), QStringList({
                             QStringLiteral("invalid|Zeta#SLUS-00003|Bad Code"),
                             QStringLiteral("duplicate-cheat|Zeta#SLUS-00003|Infinite Health"),
                             QStringLiteral("empty-game|Empty#SLES-00002|"),
                             QStringLiteral("duplicate-game|Alpha#SLUS-00001|"),
                         }));
        // The order stays under a filter and is kept by the next run.
        clickHeader(0);
        QCOMPARE(rows().first(), QStringLiteral("duplicate-cheat|Zeta#SLUS-00003|Infinite Health"));
        QCOMPARE(rows().last(), QStringLiteral("invalid|Zeta#SLUS-00003|Bad Code"));
        chooseRule(QStringLiteral("All"));
        get<QPushButton>("btnRun")->click();
        QCOMPARE(rows().first(), QStringLiteral("duplicate-cheat|Zeta#SLUS-00003|Infinite Health"));
    }

    // Ctrl and a column's number sort as a click on its title does: A to Z first, then back.
    void sortsByKeyboardToo() {
        table()->setFocus();
        // The keys count from 1 and the model's columns from 0, so Ctrl+2 sorts column 1, the
        // game.
        QTest::keyClick(table(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(rows().first(), QStringLiteral("duplicate-game|Alpha#SLUS-00001|"));
        QTest::keyClick(table(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(rows().first(), QStringLiteral("invalid|Zeta#SLUS-00003|Bad Code"));
        QTest::keyClick(table(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(rows().first(), QStringLiteral("duplicate-cheat|Zeta#SLUS-00003|Infinite Health"));
        // A click on a column not sorted yet sorts A to Z, though the one before went Z to A.
        QTest::keyClick(table(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(rows().first(), QStringLiteral("invalid|Zeta#SLUS-00003|Bad Code"));
        clickHeader(1);
        QCOMPARE(rows().first(), QStringLiteral("duplicate-game|Alpha#SLUS-00001|"));
        // Whatever order a click on another column gives (a Qt that keeps the order before gives Z to A).
        QHeaderView* header = table()->horizontalHeader();
        // Plays a click on column 2 by hand. At the press the indicator still stands on column 1;
        // by the time of the click it is already on column 2 with the old descending order. The
        // panel has to turn that into ascending, whichever way the installed Qt behaves.
        header->setSortIndicator(1, Qt::DescendingOrder);
        emit header->sectionPressed(2);
        header->setSortIndicator(2, Qt::DescendingOrder);
        emit header->sectionClicked(2);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }

    void doubleClickChoosesTheGameAndCheat_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cheat");
        QTest::newRow("invalid cheat") << "invalid"
                                       << "Zeta#SLUS-00003"
                                       << "Bad Code";
        QTest::newRow("cheat rule") << "duplicate-cheat"
                                    << "Zeta#SLUS-00003"
                                    << "Infinite Health";
        QTest::newRow("game rule") << "empty-game"
                                   << "Empty#SLES-00002"
                                   << "";
    }
    void doubleClickChoosesTheGameAndCheat() {
        QFETCH(QString, rule);
        QFETCH(QString, key);
        QFETCH(QString, cheat);
        // Under this rule a single finding is left, so row 0 below is the wanted one whatever the
        // order of the full list.
        chooseRule(rule);
        QSignalSpy chosen(dialog.get(), &CheckDatabasePanel::cheatChosen);
        // The double click lands on the message column, so the key and cheat in the signal have to
        // come from the row rather than from the clicked cell.
        test::doubleClickCell(table(), 0, 3);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toString(), key);
        QCOMPARE(chosen.first().at(1).toString(), cheat);
    }

    void runsAgainAfterAFix() {
        chooseRule(QStringLiteral("duplicate-cheat"));
        QCOMPARE(rows().size(), 1);
        // The code line is part of the search text because the name alone would find the first
        // entry, 80000000 0001. It passes through crlf() as the database did, or find() would not
        // match.
        const std::string twice = crlf("\"Infinite Health\n80000002 0002\n");
        owner.text.replace(owner.text.find(twice), twice.size(), crlf("\"Max Ammo\n80000002 0002\n"));
        get<QPushButton>("btnRun")->click();
        // One request came from init() and one from the button; editing the owner's text does not
        // start a run by itself.
        QCOMPARE(owner.requests, 2);
        // The chosen rule stays chosen, now without findings.
        QCOMPARE(rules()->currentText(), QStringLiteral("duplicate-cheat (0)"));
        QCOMPARE(rows(), QStringList());
        chooseRule(QStringLiteral("All"));
        QCOMPARE(rows().size(), 3);
    }

    void aTargetAddsItsUnsupportedCodes() {
        QVERIFY(ruleChoices().contains(QStringLiteral("unsupported-code (0)")));
        auto* target = get<QComboBox>("cboTarget");
        // The targets carry the titles Export Cheats gives them.
        QStringList titles;
        for (int i = 0; i < target->count(); ++i) {
            titles << target->itemText(i);
        }
        QCOMPARE(titles, QStringList({QStringLiteral("None"), QStringLiteral("DuckStation"),
                                      QStringLiteral("libretro (RetroArch)"), QStringLiteral("PCSX")}));
        target->setCurrentIndex(target->findText(QStringLiteral("libretro (RetroArch)")));
        // Choosing a target runs the check at once, without the Run button.
        QCOMPARE(owner.requests, 2);
        chooseRule(QStringLiteral("unsupported-code"));
        QCOMPARE(rows(), QStringList({QStringLiteral("unsupported-code|Zeta#SLUS-00003|Bad Code")}));
    }

    void aChosenDatChecksIdsAndNamesAsKivdbLintDoes() {
        // Without a DAT this rule is not offered at all, unlike unsupported-code, which is listed
        // with a count of 0 while no target is chosen.
        QVERIFY(!ruleChoices().contains(QStringLiteral("id-unknown (0)")));
        // Empty's SLES-00002 is missing here, which gives id-unknown. Zeta is named "Zeta (USA)",
        // which gives name-differs, while "alpha" against Alpha gives nothing, so case does not
        // count as a difference.
        const DatRead read = readDat("game ( name \"Zeta (USA)\" serial \"SLUS-00003\" )\n"
                                     "game ( name \"alpha\" serial \"SLUS-00001\" )\n");
        QVERIFY(read.ok());
        dat_ = &read.table;
        // The panel is not told that `dat_` changed; it asks for the DAT when it runs.
        get<QPushButton>("btnRun")->click();
        chooseRule(QStringLiteral("id-unknown"));
        QCOMPARE(rows(), QStringList({QStringLiteral("id-unknown|Empty#SLES-00002|")}));
        chooseRule(QStringLiteral("name-differs"));
        QCOMPARE(rows(), QStringList({QStringLiteral("name-differs|Zeta#SLUS-00003|")}));
        // `read` is local and ends with this test, but `dat_` and the dialog live on. The pointer
        // is cleared and the check run once more while the table still exists.
        dat_ = nullptr;
        get<QPushButton>("btnRun")->click();
    }
};

} // namespace
} // namespace kiv

QTEST_MAIN(kiv::CheckDatabasePanelTest)
#include "check_database_panel_test.moc"
