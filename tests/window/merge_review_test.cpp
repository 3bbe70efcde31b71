// The merge review through the real dialog: its counts and rows, the side-by-side view with the
// differing lines marked, the ticks, and what OK and Cancel do to the document.

#include "database/merge.h"
#include "editor_fixture.h"
#include "window/merge/block_diff_model.h"
#include "window/merge/merge_review_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace kiv {
namespace {

using test::crlf;

// The leading line and .end belong to no game. The tests compare whole texts, so a merge that lost
// or moved them would fail.
const std::string kOpen = crlf("; leading line\n"
                               "#Alpha#SLUS-00001\n\"Infinite Health\n80000000 0001\n"
                               "#Beta#SLES-00002\n\"Cheat one\n80000006 0004\n"
                               "#Gamma#SCUS-00003\n\"Lives\n80000008 0009\n"
                               ".end\n");

// Beta is replaced (a code changed, a cheat added), Delta and Epsilon are added; Alpha differs in letter
// case only and Gamma not at all, so both stay.
const std::string kMerged = crlf("#Beta#SLES-00002\n\"Cheat one\n80000006 0005\n\"Cheat two\n80000010 0001\n"
                                 "#Alpha#SLUS-00001\n\"INFINITE HEALTH\n80000000 0001\n"
                                 "#Delta#SLUS-00004\n\"New\n80000012 0001\n"
                                 "#Gamma#SCUS-00003\n\"Lives\n80000008 0009\n"
                                 "#Epsilon#\n\"X\n80000014 0001\n"
                                 ".end\n");

// A document and the review dialog working on it. The document is declared first and so destroyed
// last, because the dialog refers to it until its own end.
struct Review {
    Document document;
    std::unique_ptr<MergeReviewDialog> dialog;

    // The text is loaded before the dialog is made, since the dialog compares it with `merged`.
    // Its rows can be read right after this, without showing it.
    explicit Review(const std::string& open = kOpen, const std::string& merged = kMerged) {
        document.loadText(open, "codelist.inf");
        dialog = std::make_unique<MergeReviewDialog>(document, merged, Progress{}, nullptr);
    }
    // Stops the program with the name of the control when it is missing. QVERIFY cannot be used
    // here: it leaves the function with a plain return, and this one has to return a value.
    template <typename T> T* get(const char* name) const {
        T* found = dialog->findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    // Row numbers count the rows shown, so they shift when cboShow filters the list: Epsilon is
    // row 2 of all the games, but row 1 of the added ones.
    QAbstractItemModel* rows() const { return get<QTableView>("tblChanges")->model(); }
    QAbstractItemModel* diff() const { return get<QTableView>("tblDiff")->model(); }
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 0; c < rows()->columnCount(); ++c) {
            cells << rows()->index(r, c).data().toString();
        }
        return cells;
    }
    // A cell without a check state gives 0, which is Unchecked, so it counts as not ticked.
    bool ticked(int r) const { return rows()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // Makes a cell beside the tick column current. That changes the game shown side by side and
    // leaves the ticks alone.
    void select(int r) const { get<QTableView>("tblChanges")->setCurrentIndex(rows()->index(r, 1)); }
    // Opens the dialog as the editor does and presses `button` once it shows.
    int run(const char* button) {
        // The click is queued before exec(), which blocks until the dialog closes. The dialog is
        // the timer's context object, so the click is dropped if the dialog is gone.
        QTimer::singleShot(0, dialog.get(), [this, button] { get<QPushButton>(button)->click(); });
        return dialog->exec();
    }
};

// The text a merge with these choices should give, worked out without the dialog. `chosen` has one
// flag for each planned change in plan order; for kOpen and kMerged that is Beta, Delta, Epsilon,
// so {true, false, true} leaves Delta out.
std::string planned(const std::string& open, const std::string& merged, const std::vector<bool>& chosen) {
    const MergePlan plan = planMerge(open, merged);
    const std::optional<PiecedText> text = applyMerge(plan, chosen);
    // applyMerge() may give no text; the open text is then expected unchanged.
    return text ? text->joined() : open;
}

} // namespace

class MergeReviewTest : public QObject {
    Q_OBJECT
private slots:
    void countsRowsAndTicks() {
        Review review;
        // Delta and Epsilon are added and Beta is replaced; Alpha and Gamma are the two that stay.
        QCOMPARE(review.get<QLabel>("lblSummary")->text(),
                 QStringLiteral("The merge adds 2 games and replaces 1 game; 2 games of the merged file stay as they "
                                "are. Tick the games to merge."));
        QCOMPARE(review.rows()->rowCount(), 3);
        QCOMPARE(review.row(0),
                 (QStringList{QStringLiteral("Beta"), QStringLiteral("SLES-00002"), QStringLiteral("Replace")}));
        QCOMPARE(review.row(1),
                 (QStringList{QStringLiteral("Delta"), QStringLiteral("SLUS-00004"), QStringLiteral("Add")}));
        // The header "#Epsilon#" has nothing after its second #, so the ID cell is empty.
        QCOMPARE(review.row(2), (QStringList{QStringLiteral("Epsilon"), QString(), QStringLiteral("Add")}));
        for (int r = 0; r < 3; ++r) {
            QVERIFY(review.ticked(r));
        }
        QCOMPARE(review.get<QLabel>("lblTicked")->text(), QStringLiteral("3 of 3 ticked"));

        auto* show = review.get<QComboBox>("cboShow");
        // Entry 1 of the box shows the games to add, entry 2 the games to replace and entry 0,
        // used further down, all of them.
        show->setCurrentIndex(1);
        QCOMPARE(review.rows()->rowCount(), 2);
        QCOMPARE(review.row(1).front(), QStringLiteral("Epsilon"));
        show->setCurrentIndex(2);
        QCOMPARE(review.rows()->rowCount(), 1);
        QCOMPARE(review.row(0).front(), QStringLiteral("Beta"));
    }

    void sideBySideMarksTheDifferingLines() {
        Review review;
        // The first game is shown as the dialog opens.
        const QAbstractItemModel* diff = review.diff();
        const auto cells = [&](int r) {
            QStringList shown;
            for (int c = 0; c < diff->columnCount(); ++c) {
                shown << diff->index(r, c).data().toString();
            }
            return shown;
        };
        const auto kind = [&](int r) {
            return static_cast<LineDiffKind>(diff->index(r, 0).data(BlockDiffModel::KindRole).toInt());
        };
        // Beta has three lines in the open database and five in the merged file. The first three
        // stand beside each other and the added cheat's two lines follow with nothing on their
        // left, which makes five rows.
        QCOMPARE(diff->rowCount(), 5);
        // The four columns are line number and text on the left, then line number and text on the
        // right. The numbers count from 1 within the game's block, not within the file.
        QCOMPARE(cells(0), (QStringList{QStringLiteral("1"), QStringLiteral("#Beta#SLES-00002"), QStringLiteral("1"),
                                        QStringLiteral("#Beta#SLES-00002")}));
        QCOMPARE(cells(2), (QStringList{QStringLiteral("3"), QStringLiteral("80000006 0004"), QStringLiteral("3"),
                                        QStringLiteral("80000006 0005")}));
        // A line found on one side only leaves both the number and the text of the other side
        // empty.
        QCOMPARE(cells(4), (QStringList{QString(), QString(), QStringLiteral("5"), QStringLiteral("80000010 0001")}));
        const std::vector<LineDiffKind> kinds{LineDiffKind::Same, LineDiffKind::Same, LineDiffKind::Changed,
                                              LineDiffKind::RightOnly, LineDiffKind::RightOnly};
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(kind(r), kinds[static_cast<std::size_t>(r)]);
            // The marked lines have a colour of their own; the others the view's.
            const bool marked = diff->index(r, BlockDiffModel::RightLine).data(Qt::BackgroundRole).isValid();
            // An invalid background leaves the painting to the view, so a valid one must appear on
            // exactly the lines that differ.
            QCOMPARE(marked, kinds[static_cast<std::size_t>(r)] != LineDiffKind::Same);
        }
        // The three are the one changed code and the two lines of the added cheat.
        QVERIFY(review.get<QLabel>("lblGame")->text().startsWith(QStringLiteral("Beta (SLES-00002): 3 lines differ")));

        // A game to add: its block on the right, nothing beside it.
        review.select(1);
        // `diff` was fetched before the selection changed, so this also relies on the dialog
        // refilling the same model instead of setting a new one.
        QCOMPARE(diff->rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(kind(r), LineDiffKind::RightOnly);
            QVERIFY(cells(r)[BlockDiffModel::LeftLine].isEmpty());
        }
        QCOMPARE(cells(1)[BlockDiffModel::RightLine], QStringLiteral("\"New"));
        QVERIFY(review.get<QLabel>("lblGame")->text().startsWith(QStringLiteral("Delta (SLUS-00004) is new")));
    }

    // The list has the keys as the dialog opens: Down to the next game, Space unticks it, whichever of its
    // cells is current; OK merges the rest.
    void untickedGameIsLeftOut() {
        Review review;
        auto* table = review.get<QTableView>("tblChanges");
        // Asks the dialog and not the application for its focus widget, because the dialog has not
        // been shown yet and the application would have none to name.
        QCOMPARE(review.dialog->focusWidget(), table);
        // Row 0 is current as the dialog opens, so one Down reaches Delta in row 1.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(!review.ticked(1));
        QCOMPARE(review.get<QLabel>("lblTicked")->text(), QStringLiteral("2 of 3 ticked"));
        QCOMPARE(review.dialog->chosen(), (std::vector<bool>{true, false, true}));

        QCOMPARE(review.run("btnOK"), int(QDialog::Accepted));
        // mergeChosen() is called once the dialog has closed with OK. Its result tells whether the
        // document was changed; with no game ticked it is false.
        QVERIFY(review.dialog->mergeChosen());
        QCOMPARE(review.document.text(), planned(kOpen, kMerged, {true, false, true}));
        QVERIFY(review.document.text().find("#Delta#") == std::string::npos);
        QVERIFY(review.document.modified());
        // One step of the history.
        QVERIFY(review.document.undo());
        QCOMPARE(review.document.text(), kOpen);
        // Nothing is left to undo: the merge was a single step, and loading the text did not count
        // as one.
        QVERIFY(!review.document.undo());
    }

    // The helpers tick the rows shown and no others.
    void tickHelpersActOnTheRowsShown() {
        Review review;
        // With the added games shown, Beta is hidden. The button must clear Delta and Epsilon and
        // leave Beta ticked.
        review.get<QComboBox>("cboShow")->setCurrentIndex(1);
        review.get<QPushButton>("btnTickNone")->click();
        // chosen() covers the whole plan and not the filtered rows: three flags while two rows are
        // shown.
        QCOMPARE(review.dialog->chosen(), (std::vector<bool>{true, false, false}));
        review.get<QComboBox>("cboShow")->setCurrentIndex(0);
        QVERIFY(review.ticked(0) && !review.ticked(1) && !review.ticked(2));
        // All rows are shown now, so this clears Beta as well. The count of 0 proves that the tick
        // found on Beta at the end was set anew by the button and not left over.
        review.get<QPushButton>("btnTickNone")->click();
        QCOMPARE(review.get<QLabel>("lblTicked")->text(), QStringLiteral("0 of 3 ticked"));
        review.get<QComboBox>("cboShow")->setCurrentIndex(2);
        review.get<QPushButton>("btnTickAll")->click();
        QCOMPARE(review.dialog->chosen(), (std::vector<bool>{true, false, false}));

        QCOMPARE(review.run("btnOK"), int(QDialog::Accepted));
        QVERIFY(review.dialog->mergeChosen());
        QCOMPARE(review.document.text(), planned(kOpen, kMerged, {true, false, false}));
    }

    void noGameTickedChangesNothing() {
        Review review;
        review.get<QPushButton>("btnTickNone")->click();
        // OK stays usable with nothing ticked and closes the dialog as accepted. That no merge
        // took place shows in mergeChosen() alone, so a caller cannot go by the dialog's result.
        QCOMPARE(review.run("btnOK"), int(QDialog::Accepted));
        QVERIFY(!review.dialog->mergeChosen());
        QCOMPARE(review.document.text(), kOpen);
        QVERIFY(!review.document.modified());
    }

    void cancelChangesNothing() {
        Review review;
        // The ticks are changed before Cancel, so that the test covers a review that was edited
        // and not just one opened and closed.
        review.get<QPushButton>("btnTickNone")->click();
        QCOMPARE(review.run("btnCancel"), int(QDialog::Rejected));
        QCOMPARE(review.document.text(), kOpen);
        QVERIFY(!review.document.modified());
        QVERIFY(!review.document.undo());
    }

    // With every game ticked, OK gives what Merge Database without a review gives, byte for byte.
    void allTickedIsThePlainMerge_data() {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("merged");
        // Passes the length along, so the bytes are copied as they are and not up to the first
        // zero.
        const auto bytes = [](const std::string& text) { return QByteArray(text.data(), qsizetype(text.size())); };
        QTest::newRow("adds and replaces") << bytes(kOpen) << bytes(kMerged);
        // Beta has to go behind a last line that has no line end. Joined carelessly, its header
        // would run on from the code, as in "0001#Beta#".
        QTest::newRow("no closing line, last lines without CR LF")
            << QByteArray("#Alpha#SLUS-00001\r\n\"A\r\n80000000 0001") << QByteArray("#Beta#\r\n\"B\r\n80000002 0002");
        // Three blocks meet two with the same header. Paired in order, the first is identical,
        // Three replaces Two, and Four finds no partner and is added.
        QTest::newRow("repeated header lines pair in order")
            << bytes(crlf("#Twin#SLUS-1\n\"One\n80000000 0001\n#Twin#SLUS-1\n\"Two\n80000000 0002\n.end\n"))
            << bytes(crlf("#Twin#SLUS-1\n\"One\n80000000 0001\n#Twin#SLUS-1\n\"Three\n80000000 0003\n"
                          "#Twin#SLUS-1\n\"Four\n.END\n"));
        // Gamma is already there unchanged, so both ways must report no change and leave the
        // document unmodified.
        QTest::newRow("nothing to merge") << bytes(kOpen) << bytes(crlf("#Gamma#SCUS-00003\n\"Lives\n80000008 0009\n"));
    }
    void allTickedIsThePlainMerge() {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, merged);
        Document plain;
        plain.loadText(open.toStdString());
        // The merge without a review is the yardstick: its text, its result and its modified state
        // are each compared with those of the reviewed merge.
        const bool changed = plain.mergeDatabase(merged.toStdString());

        Review review(open.toStdString(), merged.toStdString());
        // Ticking none and then all again is every game ticked.
        review.get<QPushButton>("btnTickNone")->click();
        // With nothing to merge there are no rows, and both clicks must simply do nothing.
        review.get<QPushButton>("btnTickAll")->click();
        QCOMPARE(review.run("btnOK"), int(QDialog::Accepted));
        QCOMPARE(review.dialog->mergeChosen(), changed);
        QCOMPARE(review.document.text(), plain.text());
        QCOMPARE(review.document.modified(), plain.modified());
    }

    void nothingToMergeSaysSo() {
        Review review(kOpen, crlf("#Gamma#SCUS-00003\n\"Lives\n80000008 0009\n"));
        // The count in brackets is that of the merged file, which has one game, not of the three
        // in the database.
        QCOMPARE(
            review.get<QLabel>("lblSummary")->text(),
            QStringLiteral("Nothing to merge: the database holds every game of the merged file already (1 game)."));
        QCOMPARE(review.rows()->rowCount(), 0);
        // With no row to select, no game is compared and the side-by-side view stays empty.
        QCOMPARE(review.diff()->rowCount(), 0);
    }
};

} // namespace kiv

// Stands outside the namespace, as the main function it defines must be global; hence the
// qualified class name.
QTEST_MAIN(kiv::MergeReviewTest)
#include "merge_review_test.moc"
