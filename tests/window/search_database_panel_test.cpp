// Search Database through the real dialog: results as the user types, the Codes box, a list cut at
// its limit, the text taken from the owner at each search, a double click choosing a cheat.

#include "editor_fixture.h"
#include "health_panel_support.h"
#include "window/health/search_database_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>

namespace kiv {
namespace {

using test::crlf;

// Two games of two cheats each. Max Money also has a comment line, so a search can match there and
// not in the name. "00" occurs in the codes of all four cheats, one more than kListed.
const std::string kDatabase = crlf("#Alpha#SLUS-00001\n"
                                   "\"Infinite Health\n80000000 0001\n"
                                   "\"Max Money\n.Infinite money in shops\n80000002 0002\n"
                                   "#Beta#SLES-00002\n"
                                   "\"Cheat one\n800A1234 0004\n"
                                   "\"Cheat two\n30001000 0005\n"
                                   ".end\n");

// Lists at most three cheats, so that a small database shows a cut list.
constexpr std::size_t kListed = 3;

// The owner and the prompts are declared before the dialog, so they are destroyed after it.
class SearchDatabasePanelTest : public QObject {
    Q_OBJECT

    test::OwnerText owner;
    test::ScriptedPrompts prompts;
    std::unique_ptr<SearchDatabasePanel> dialog;

    template <typename Widget> Widget* get(const char* name) const { return test::control<Widget>(dialog.get(), name); }
    QLineEdit* field() const { return get<QLineEdit>("txtSearch"); }
    QTableView* table() const { return get<QTableView>("tblResults"); }
    QString status() const { return get<QLabel>("lblStatus")->text(); }

    // Each row as "game|cheat|line".
    QStringList rows() const { return test::tableRows(table(), 3); }
    // Sends the keys one by one, so the search runs per character; setText on the field makes a
    // single change.
    void type(const QString& keys) const { QTest::keyClicks(field(), keys); }

private slots:
    // Qt Test runs this before each test function. The owner's text is put back because one test
    // changes it, and the count of requests starts again at 0.
    void init() {
        owner = {kDatabase};
        prompts.forget();
        dialog = std::make_unique<SearchDatabasePanel>(prompts, owner.source(), nullptr, kListed);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void listsFromTheSecondCharacterTyped() {
        type(QStringLiteral("I"));
        QCOMPARE(rows(), QStringList());
        QCOMPARE(status(), QStringLiteral("Type at least two characters."));
        // One character is too short for a search, so the owner is not even asked for its text.
        QCOMPARE(owner.requests, 0);
        type(QStringLiteral("n"));
        // "In" matches without regard to case. The third column shows the line that matched: a
        // comment line without its dot for Max Money, which gets one row although "in" occurs in
        // that line several times.
        QCOMPARE(rows(), QStringList({QStringLiteral("Alpha#SLUS-00001|Infinite Health|Infinite Health"),
                                      QStringLiteral("Alpha#SLUS-00001|Max Money|Infinite money in shops")}));
        QCOMPARE(status(), QStringLiteral("2 cheats in 1 game."));
        type(QStringLiteral("finite m"));
        QCOMPARE(rows(), QStringList({QStringLiteral("Alpha#SLUS-00001|Max Money|Infinite money in shops")}));
        field()->setText(QStringLiteral("CHEAT"));
        QCOMPARE(rows(), QStringList({QStringLiteral("Beta#SLES-00002|Cheat one|Cheat one"),
                                      QStringLiteral("Beta#SLES-00002|Cheat two|Cheat two")}));
        type(QStringLiteral("x"));
        QCOMPARE(status(), QStringLiteral("No cheat found."));
    }

    void searchesTheTextAsItIsWhenTyped() {
        type(QStringLiteral("Ammo"));
        QCOMPARE(rows(), QStringList());
        const std::string one = crlf("\"Cheat one\n");
        owner.text.replace(owner.text.find(one), one.size(), crlf("\"Ammo\n"));
        // A space typed and removed brings back the same words, which makes the panel search them
        // again in the changed text.
        type(QStringLiteral(" "));
        field()->backspace();
        QCOMPARE(rows(), QStringList({QStringLiteral("Beta#SLES-00002|Ammo|Ammo")}));
        // "Ammo" makes three requests (Am, Amm, Ammo), as its first character makes none; the
        // space and the backspace add one each: 3 + 2 = 5.
        QCOMPARE(owner.requests, 5);
    }

    void codesFindsHexDigitsWithSpacesIgnored() {
        type(QStringLiteral("0a12 34"));
        QCOMPARE(rows(), QStringList());
        // The click alone repeats the search. The field's "0a12 34" is now compared as 0a1234,
        // which is found inside 800A1234.
        get<QCheckBox>("chkCodes")->click();
        QCOMPARE(rows(), QStringList({QStringLiteral("Beta#SLES-00002|Cheat one|800A1234 0004")}));
        field()->setText(QStringLiteral("health"));
        QCOMPARE(rows(), QStringList());
        // "health" has letters that are not hex digits, so the status explains the rule instead of
        // reporting that no cheat was found.
        QCOMPARE(status(), QStringLiteral("Codes are searched for by hex digits (0-9, A-F); spaces are ignored."));
    }

    void aLongListIsCutAndSaysHowManyWereFound() {
        get<QCheckBox>("chkCodes")->click();
        type(QStringLiteral("00"));
        QCOMPARE(rows().size(), static_cast<int>(kListed));
        // The status counts the matches beyond the limit too: 4 found, 3 listed.
        QCOMPARE(status(), QStringLiteral("4 cheats found; the first 3 are listed: type more to narrow the search."));
        // The field now holds "0005", which occurs only in 30001000 0005.
        type(QStringLiteral("05"));
        QCOMPARE(rows(), QStringList({QStringLiteral("Beta#SLES-00002|Cheat two|30001000 0005")}));
    }

    void aCharacterTheDatabaseCannotHoldIsRefused() {
        type(QStringLiteral("in"));
        // The refused character is taken out again and reported once; the text and the two results
        // from before remain.
        field()->insert(QString(QChar(0x2603)));
        QCOMPARE(field()->text(), QStringLiteral("in"));
        QCOMPARE(prompts.messages.size(), std::size_t{1});
        QVERIFY(
            prompts.messages[0].request.text.startsWith(QStringLiteral("The character \"\u2603\" cannot be stored")));
        QCOMPARE(rows().size(), 2);
    }

    void doubleClickChoosesTheCheat() {
        type(QStringLiteral("money"));
        QSignalSpy chosen(dialog.get(), &SearchDatabasePanel::cheatChosen);
        // The double click lands in the column of the matching line, yet the signal carries the
        // game with its code and the name of the cheat.
        test::doubleClickCell(table(), 0, 2);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toString(), QStringLiteral("Alpha#SLUS-00001"));
        QCOMPARE(chosen.first().at(1).toString(), QStringLiteral("Max Money"));
    }
};

} // namespace
} // namespace kiv

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class.
QTEST_MAIN(kiv::SearchDatabasePanelTest)
#include "search_database_panel_test.moc"
