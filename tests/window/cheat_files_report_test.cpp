// The report window of an import or export of other emulators' cheat files: its rows, sorting and copying.

#include "window/cheat_files/cheat_files_report_dialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

namespace kiv {
namespace {

// Puts 0 in the first place of the nested record, so a test row names only the key, the cheat, the
// kind of loss and the detail.
ReportLine line(const char* key, const char* cheat, LossKind kind, const char* detail) {
    return {key, {0, cheat, kind, detail}};
}

// The lines as kivdb prints them.
QString printed(const std::vector<ReportLine>& lines, std::initializer_list<std::size_t> which) {
    // Lines are taken in the order of the indexes in `which`, so a caller spells out the expected
    // screen order with them. The last line ends in a newline too.
    QString text;
    for (const std::size_t i : which) {
        text += QString::fromUtf8(lines[i].text()) + QLatin1Char('\n');
    }
    return text;
}

// Qt Test runs the private slots as tests; the helpers stand above that section and so are not
// run. The tests build the dialog from report lines, find its widgets by object name and read the
// cells through the table's model, which gives the rows in the order shown.
class CheatFilesReportTest : public QObject {
    Q_OBJECT

    static QStringList column(const QTableView* table, int column) {
        QStringList texts;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            texts << table->model()->index(row, column).data().toString();
        }
        return texts;
    }
    static void clickHeader(QTableView* table, int section) {
        QHeaderView* header = table->horizontalHeader();
        // The middle of the section keeps clear of its edges, where a press could start a resize.
        // The viewport is the widget that takes the header's mouse events, so the point is in its
        // coordinates.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void showsSortsAndCopiesTheRows() {
        // The byte E9 is é in Latin-1 but not valid UTF-8 before '#', so the first key has to be
        // converted for display. Neither the keys nor the kinds start out in sorted order, so a
        // sort that does nothing would be noticed.
        const std::vector<ReportLine> lines = {
            line("Caf\xE9#SLUS-00001", "Max Money", LossKind::CommentLost, "Keeps money\tat the top"),
            line("", "", LossKind::FileSkipped, "readme.txt: not a cheat file of a known format"),
            line("Alpha#SLUS-00002", "Infinite Health", LossKind::AuthorLost, "by someone"),
        };
        CheatFilesReportDialog report(QStringLiteral("Import Cheat Files"),
                                      QStringLiteral("2 cheats imported into 2 games from 2 files, 3 notes"), lines,
                                      nullptr);
        report.show();
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        auto* table = report.findChild<QTableView*>(QStringLiteral("tblReport"));
        QCOMPARE(report.findChild<QLabel*>(QStringLiteral("lblSummary"))->text(),
                 QStringLiteral("2 cheats imported into 2 games from 2 files, 3 notes"));
        // The report's own order; the fields as kivdb prints them (UTF-8 keys, tabs as spaces).
        QCOMPARE(column(table, 0),
                 QStringList({QStringLiteral("Café#SLUS-00001"), QString(), QStringLiteral("Alpha#SLUS-00002")}));
        QCOMPARE(column(table, 2), QStringList({QStringLiteral("comment-lost"), QStringLiteral("file-skipped"),
                                                QStringLiteral("author-lost")}));
        QCOMPARE(table->model()->index(0, 3).data().toString(), QStringLiteral("Keeps money at the top"));

        clickHeader(table, 2);
        QCOMPARE(column(table, 2), QStringList({QStringLiteral("author-lost"), QStringLiteral("comment-lost"),
                                                QStringLiteral("file-skipped")}));
        clickHeader(table, 2);
        QCOMPARE(column(table, 2), QStringList({QStringLiteral("file-skipped"), QStringLiteral("comment-lost"),
                                                QStringLiteral("author-lost")}));
        clickHeader(table, 0);
        QCOMPARE(column(table, 0),
                 QStringList({QString(), QStringLiteral("Alpha#SLUS-00002"), QStringLiteral("Café#SLUS-00001")}));

        // Nothing selected: Copy takes every row, in the order shown.
        QApplication::clipboard()->clear();
        report.findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
        QCOMPARE(QApplication::clipboard()->text(), printed(lines, {1, 2, 0}));
        // Ctrl+C takes the selected rows.
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Row 2 is selected before row 0, and Select without Clear adds to the selection. The copy
        // must still follow the screen: row 0 shows lines[1] and row 2 shows lines[0], hence {1,
        // 0}, with Alpha between them left out.
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), printed(lines, {1, 0}));
    }

    void holdsThousandsOfRows() {
        std::vector<ReportLine> lines;
        for (int i = 0; i < 20000; ++i) {
            // Counting from 100000 to 119999 keeps six digits throughout, so sorting as text gives
            // the same order as sorting by value.
            const std::string number = std::to_string(100000 + i);
            lines.push_back({"Game " + number + "#SLUS-00001", {0, "Cheat " + number, LossKind::Renamed, number}});
        }
        CheatFilesReportDialog report(QStringLiteral("Export Cheats"), QString(), lines, nullptr);
        report.show();
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        auto* table = report.findChild<QTableView*>(QStringLiteral("tblReport"));
        QCOMPARE(table->model()->rowCount(), 20000);
        table->sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Cheat 119999"));
        QCOMPARE(table->model()->index(19999, 1).data().toString(), QStringLiteral("Cheat 100000"));
        report.copyRows();
        // With nothing selected the whole table is copied, and a row adds one newline, the last
        // row included.
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 20000);
    }
};

} // namespace
} // namespace kiv

QTEST_MAIN(kiv::CheatFilesReportTest)
#include "cheat_files_report_test.moc"
