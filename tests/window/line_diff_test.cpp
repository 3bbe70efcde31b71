// The side-by-side alignment of two blocks: the rows of small cases, and on random pairs of every size
// that each side's lines come once and in order, beside equal lines only where the row says so.

#include "window/line_diff.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kiv {
namespace {

// "a|b|c" as lines; the empty text as no lines.
std::vector<std::string_view> linesOf(const std::string& text, std::vector<std::string>& store) {
    // The result is views into store, so the caller keeps store alive and unchanged for as long as
    // it uses them.
    store.clear();
    if (!text.empty()) {
        for (std::size_t start = 0;;) {
            const std::size_t bar = text.find('|', start);
            // For the last line bar is npos, and substr stops at the end of the text whatever the
            // count. "a|b" gives "a", then "b" from index 2; a closing bar would give one more,
            // empty line.
            store.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos) {
                break;
            }
            start = bar + 1;
        }
    }
    // The views are made after the last push_back, because a growing vector moves its strings and
    // would leave earlier views dangling.
    return {store.begin(), store.end()};
}

// One character per row: = same, ~ changed, < left only, > right only.
QString shapeOf(const std::vector<LineDiffRow>& rows) {
    QString shape;
    for (const LineDiffRow& row : rows) {
        // Relies on the kinds being numbered 0 to 3 in the order same, changed, left only, right
        // only. Reordering the enum would change every expected shape.
        shape += QLatin1Char("=~<>"[static_cast<int>(row.kind)]);
    }
    return shape;
}

// Every line of each side once, in order, and the row kinds true to the lines they join.
void verifyRows(const std::vector<std::string_view>& left, const std::vector<std::string_view>& right,
                const std::vector<LineDiffRow>& rows) {
    // The two counters hold the line each side must show next. They advance only on rows that have
    // that side, so a skipped, repeated or swapped line fails at the first row where it shows.
    std::size_t nextLeft = 0;
    std::size_t nextRight = 0;
    for (const LineDiffRow& row : rows) {
        const bool hasLeft = row.kind != LineDiffKind::RightOnly;
        const bool hasRight = row.kind != LineDiffKind::LeftOnly;
        QCOMPARE(row.left, hasLeft ? nextLeft++ : LineDiffRow::kNone);
        QCOMPARE(row.right, hasRight ? nextRight++ : LineDiffRow::kNone);
        // One-sided rows are not tested for their text: a moved line stands alone on each side
        // although its equal exists on the other.
        if (row.kind == LineDiffKind::Same) {
            QVERIFY(left[row.left] == right[row.right]);
        } else if (row.kind == LineDiffKind::Changed) {
            QVERIFY(left[row.left] != right[row.right]);
        }
    }
    // Catches rows that stop early, which the loop alone would accept.
    QCOMPARE(nextLeft, left.size());
    QCOMPARE(nextRight, right.size());
}

// The alphabet is the number of different lines that can occur: 3 gives 80010, 80011 and 80012, so
// longer blocks are bound to repeat them.
std::vector<std::string> randomLines(std::mt19937& random, std::size_t count, int alphabet) {
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back("8001" + std::to_string(pick(random)));
    }
    return lines;
}

// A copy of the lines with some changed, dropped, inserted and moved.
std::vector<std::string> edited(std::mt19937& random, std::vector<std::string> lines, std::size_t edits) {
    // The position is drawn from the current length, which erasing and inserting change. The check
    // for an empty block matters because size() - 1 would wrap round to a huge upper bound.
    for (std::size_t e = 0; e < edits && !lines.empty(); ++e) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random);
        switch (random() % 4) {
        case 0:
            lines[at] += " changed";
            break;
        case 1:
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 2:
            // The number makes each inserted line unique within a call, and the text differs from
            // anything randomLines produces.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), "\"New cheat " + std::to_string(e));
            break;
        default:
            // The partner follows from the position: at 2 of 8 lines it is 17 % 8 = 1. It can be
            // the line itself, as at 1 of 9, and then nothing changes.
            std::swap(lines[at], lines[(at * 7 + 3) % lines.size()]);
        }
    }
    return lines;
}

} // namespace

// Fixed cases pin the exact rows that diffLines returns; the large and random ones mostly rely on
// verifyRows, which holds for any valid alignment and needs no expected result.
class LineDiffTest : public QObject {
    Q_OBJECT
private slots:
    void blockLines_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("ended lines") << QByteArray("#A#1\r\nx\r\n")
                                     << QStringList{QStringLiteral("#A#1"), QStringLiteral("x")};
        QTest::newRow("last line without CR LF")
            << QByteArray("#A#1\r\nx") << QStringList{QStringLiteral("#A#1"), QStringLiteral("x")};
        // A CR LF ends a line and does not begin another, so two of them make two empty lines and
        // not three.
        QTest::newRow("empty line") << QByteArray("\r\n\r\n") << QStringList{QString(), QString()};
        QTest::newRow("lone CR and LF stay in their line")
            << QByteArray("a\rb\nc\r\n") << QStringList{QString::fromLatin1("a\rb\nc")};
    }
    void blockLines() {
        QFETCH(QByteArray, block);
        QFETCH(QStringList, lines);
        QStringList split;
        // The length is passed along because a view has no terminating zero, and Latin-1 turns
        // each byte into one character, so stray CR and LF survive the comparison.
        for (const std::string_view line : splitBlockLines(std::string_view(block.constData(), block.size()))) {
            split << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        }
        QCOMPARE(split, lines);
    }

    void rows_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("shape");
        QTest::newRow("the same") << QStringLiteral("a|b|c") << QStringLiteral("a|b|c") << QStringLiteral("===");
        QTest::newRow("a line changed") << QStringLiteral("a|b|c") << QStringLiteral("a|B|c") << QStringLiteral("=~=");
        QTest::newRow("a line inserted") << QStringLiteral("a|c") << QStringLiteral("a|b|c") << QStringLiteral("=>=");
        QTest::newRow("a line removed") << QStringLiteral("a|b|c") << QStringLiteral("a|c") << QStringLiteral("=<=");
        QTest::newRow("a game added") << QString() << QStringLiteral("a|b") << QStringLiteral(">>");
        QTest::newRow("everything removed") << QStringLiteral("a|b") << QString() << QStringLiteral("<<");
        // Unlike lines are paired from the top, a with c and b with d, and what is left over, e,
        // gets a row of its own.
        QTest::newRow("all different, changed beside each other")
            << QStringLiteral("a|b") << QStringLiteral("c|d|e") << QStringLiteral("~~>");
        // A move has no kind of its own: b is left only at its old place and right only at its new
        // one, while c and d stay paired.
        QTest::newRow("a line moved down")
            << QStringLiteral("a|b|c|d") << QStringLiteral("a|c|d|b") << QStringLiteral("=<==>");
        QTest::newRow("repeated lines") << QStringLiteral(".|.|x|.") << QStringLiteral(".|x|.|.")
                                        << QStringLiteral("=<=>=");
        // Pairing x, y, x would keep three lines as well. The expected shape settles the tie: the
        // left side's first x is dropped and y, x, y are paired.
        QTest::newRow("no line once on each side")
            << QStringLiteral("x|y|x|y") << QStringLiteral("y|x|y|x") << QStringLiteral("<===>");
        QTest::newRow("changes around an anchor")
            << QStringLiteral("a|k|b") << QStringLiteral("c|k|d|e") << QStringLiteral("~=~>");
    }
    void rows() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, shape);
        // One store for each side, since linesOf clears the store it is given and the first side's
        // views would be lost.
        std::vector<std::string> leftStore;
        std::vector<std::string> rightStore;
        const auto a = linesOf(left.toStdString(), leftStore);
        const auto b = linesOf(right.toStdString(), rightStore);
        const std::vector<LineDiffRow> rows = diffLines(a, b);
        // Runs before the shape is compared, as a right shape could still carry wrong line
        // numbers.
        verifyRows(a, b, rows);
        QCOMPARE(shapeOf(rows), shape);
    }

    // Small alphabets repeat lines (no anchors, the exact alignment); large sizes run past the work the
    // anchors may spend and past the exact alignment's size.
    void randomPairsKeepEveryLineInOrder() {
        // The fixed seed repeats the same sequence on each run, so a reported pair can be found
        // again.
        std::mt19937 random(7);
        struct Size {
            std::size_t lines;
            int alphabet;
            std::size_t edits;
        };
        for (const Size size : {Size{8, 3, 3}, Size{40, 5, 10}, Size{300, 1000, 30}, Size{2000, 4, 200},
                                Size{20000, 100000, 500}, Size{12000, 3, 3000}}) {
            // Large blocks get 3 pairs instead of 200 to keep the running time down.
            const int pairs = size.lines > 1000 ? 3 : 200;
            for (int p = 0; p < pairs; ++p) {
                const std::vector<std::string> left = randomLines(random, size.lines, size.alphabet);
                const std::vector<std::string> right = edited(random, left, size.edits);
                const std::vector<std::string_view> a(left.begin(), left.end());
                const std::vector<std::string_view> b(right.begin(), right.end());
                verifyRows(a, b, diffLines(a, b));
                // A failed check inside verifyRows returns from that function only. Without this
                // test the loop would carry on through the remaining pairs and the failing one
                // would not be named.
                if (QTest::currentTestFailed()) {
                    qWarning("lines %zu, alphabet %d, pair %d", size.lines, size.alphabet, p);
                    return;
                }
            }
        }
    }

    // A hostile pair: every 500th line is once on each side, the lines between come from three lines
    // in other orders, so every stretch between anchors has to be aligned without them.
    void manyStretchesWithoutAnchorsStayInOrder() {
        std::mt19937 random(11);
        std::vector<std::string> left;
        std::vector<std::string> right;
        for (int stretch = 0; stretch < 200; ++stretch) {
            // Each side draws its own filler, so the stretches differ, but both get the same
            // anchor line after it. That makes 200 times 501 lines a side.
            for (std::vector<std::string>* side : {&left, &right}) {
                const std::vector<std::string> filler = randomLines(random, 500, 3);
                side->insert(side->end(), filler.begin(), filler.end());
                side->push_back("#anchor " + std::to_string(stretch));
            }
        }
        const std::vector<std::string_view> a(left.begin(), left.end());
        const std::vector<std::string_view> b(right.begin(), right.end());
        const std::vector<LineDiffRow> rows = diffLines(a, b);
        verifyRows(a, b, rows);
        // Each anchor stands beside itself.
        const auto anchored = std::count_if(rows.begin(), rows.end(), [&](const LineDiffRow& row) {
            // The kind is tested first because a right-only row has kNone as its left index, which
            // must not be used to look up a line. A same row joins equal texts, so a numbered
            // anchor can stand beside no other.
            return row.kind == LineDiffKind::Same && a[row.left].starts_with("#anchor");
        });
        QCOMPARE(anchored, 200);
    }

    // An untouched block beside a copy with one line changed in the middle: one changed row, however
    // long the block.
    void oneChangeInALongBlockIsOneRow() {
        std::vector<std::string> left;
        for (int i = 0; i < 5000; ++i) {
            // Even lines are unique titles and odd lines all hold the same code, so the block
            // mixes lines found once with one repeated 2500 times.
            left.push_back(i % 2 == 0 ? "\"Cheat " + std::to_string(i) : "80010000 0001"); // codes repeat
        }
        std::vector<std::string> right = left;
        // An odd index, so a code line changes, between two titles that are still unique. The new
        // text occurs nowhere on the left.
        right[2501] = "80010000 0002";
        const std::vector<std::string_view> a(left.begin(), left.end());
        const std::vector<std::string_view> b(right.begin(), right.end());
        const std::vector<LineDiffRow> rows = diffLines(a, b);
        // A removed line and an added line in place of the changed one would make 5001 rows.
        QCOMPARE(rows.size(), left.size());
        QCOMPARE(rows[2501].kind, LineDiffKind::Changed);
        QCOMPARE(shapeOf(rows).count(QLatin1Char('=')), qsizetype(4999));
    }
};

} // namespace kiv

// Only text is compared here, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(kiv::LineDiffTest)
#include "line_diff_test.moc"
