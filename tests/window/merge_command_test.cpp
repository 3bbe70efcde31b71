// Merge Database through the real main window: the review opens once the merged file is read, OK merges
// the ticked games as one step of the history, Cancel leaves the database and the selection as they were.

#include "database/merge.h"
#include "editor_fixture.h"
#include "merge_review_answer.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace kiv;
using namespace kiv::test;

namespace {

// Virus-Z has two cheats so that the cancel test can select a row other than the first in both
// lists.
const std::string kDatabase = crlf("#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n"
                                   "#Virus-Z#SLES-00000\n\"Max Money\n80020000 FFFF\n\"Level Select\n80020002 0001\n"
                                   ".end\n");

// Adds New Game, replaces Virus-Z, leaves Demo Game.
const std::string kOther = crlf("#New Game#SLUS-00009\n\"X\n80000000 0001\n"
                                "#Virus-Z#SLES-00000\n\"Max Money\n80020000 0001\n"
                                "#Demo Game#SLUS-00000\n\"Infinite Health\n80012345 03E7\n.end\n");

} // namespace

// Triggering the menu action does not return until the review closes, so the file to open and the
// answer to the review are both prepared before trigger().
class MergeCommandTest : public QObject {
    Q_OBJECT
private slots:
    void okMergesTheTickedGamesAsOneStep() {
        EditorFixture f;
        f.start(kDatabase);
        f.prompts.files = {f.writeFile("other.inf", kOther)};
        QString summary;
        // The callback runs inside trigger() below, while `summary` is still alive, so it may be
        // captured by reference.
        answerMergeReview("btnOK", [&summary](MergeReviewDialog* review) {
            summary = review->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
            QAbstractItemModel* rows = review->findChild<QTableView*>(QStringLiteral("tblChanges"))->model();
            // Rows follow the planned changes: row 0 adds New Game, row 1 replaces Virus-Z. Demo
            // Game is identical in both files and has no row.
            rows->setData(rows->index(0, 0), Qt::Unchecked, Qt::CheckStateRole); // not New Game
        });
        f.get<QAction>("mnuFileMerge")->trigger();

        // Read before the tick was removed, so it counts the whole plan and not the choice.
        QVERIFY(summary.startsWith(QStringLiteral("The merge adds 1 game and replaces 1 game; 1 game of the")));
        // One flag for each planned change, in row order. The expected text comes from the same
        // merge functions, so this checks that the window passes on the right choice, not the
        // merge itself.
        QCOMPARE(f.text(), applyMerge(planMerge(kDatabase, kOther), {false, true})->joined());
        QCOMPARE(f.gameNames(), (QStringList{QStringLiteral("Demo Game"), QStringLiteral("Virus-Z")}));
        QVERIFY(f.window->document().modified());
        QVERIFY(f.window->isWindowModified());
        auto* undo = f.get<QAction>("mnuEditUndo");
        QCOMPARE(undo->text(), QStringLiteral("&Undo Merge Database"));
        undo->trigger();
        QCOMPARE(f.text(), kDatabase);
        // A single undo brought the old text back and left nothing to undo, so the merge was one
        // step.
        QVERIFY(!undo->isEnabled());
        f.get<QAction>("mnuEditRedo")->trigger();
        QCOMPARE(f.text(), applyMerge(planMerge(kDatabase, kOther), {false, true})->joined());
    }

    void cancelLeavesTheDatabaseAndTheSelection() {
        EditorFixture f;
        f.start(kDatabase);
        // Second game and second cheat, so that a selection thrown back to the first rows would be
        // noticed.
        f.clickGame(1);
        f.clickCheat(1);
        f.prompts.files = {f.writeFile("other.inf", kOther)};
        answerMergeReview("btnCancel");
        f.get<QAction>("mnuFileMerge")->trigger();

        QCOMPARE(f.text(), kDatabase);
        QVERIFY(!f.window->document().modified());
        QVERIFY(!f.get<QAction>("mnuEditUndo")->isEnabled());
        QCOMPARE(f.selectedGame(), 1);
        QCOMPARE(f.cheats()->currentRow(), 1);
        // The fields must still show the selected cheat too, not just the lists.
        QCOMPARE(f.line("txtDescription")->text(), QStringLiteral("Level Select"));
    }
};

QTEST_MAIN(MergeCommandTest)
#include "merge_command_test.moc"
