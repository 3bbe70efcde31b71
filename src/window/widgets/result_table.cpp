/*
 * Turns raw bytes into one-line cell texts and prepares a QTableView for read-only lists: whole
 * rows chosen, fixed row heights, sorting by mouse or keyboard, and refilling without losing the
 * place. setUpResultTable builds on setUpRowTable; makeSortable is a separate step, whose only
 * state lives in its connections. refillInPlace asks the table for its model after the refill, so
 * the table must have one by then.
 */
#include "window/widgets/result_table.h"

#include "window/widgets/database_text.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <memory>

namespace kiv {

QString resultCellText(std::string_view bytes) {
    // The cut comes before the joining, so a huge text costs no more than a short one. Each break
    // then grows to three characters, so the cell's text can end up longer than kShownBytes.
    const std::string_view shown = bytes.substr(0, kShownBytes);
    // A cell is one line: the lines of a message read as one, as on the command line.
    std::string line;
    line.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r' || shown[i] == '\n') {
            // Adds 1 for the pair "\r\n" so that it gives one separator: "a\r\nb" becomes "a / b",
            // while "a\n\nb" becomes "a /  / b".
            i += shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n';
            line.append(" / ");
        } else {
            line.push_back(shown[i]);
        }
    }
    QString text = toQString(line);
    // Compares the bytes before and after the cut, not the joined line: 200 bytes get no ellipsis,
    // 201 do.
    if (bytes.size() > shown.size()) {
        text += QChar(0x2026);
    }
    return text;
}

QVariant resultColumnTitle(std::span<const char* const> titles, int section, Qt::Orientation orientation, int role) {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= titles.size()) {
        return {};
    }
    return QString::fromLatin1(titles[static_cast<std::size_t>(section)]);
}

void setUpRowTable(QTableView* table, int rowHeight) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the dialog's next control; the arrow keys move through the cells.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
}

void makeSortable(QTableView* table) {
    QHeaderView* header = table->horizontalHeader();
    // Has to come before setSortingEnabled, which sorts at once by the section the indicator
    // shows; -1 means no column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    header->setToolTip(QStringLiteral("Click a column's title, or press Ctrl and the column's number, to sort by it"));
    // A click on a column not sorted before sorts it A to Z, whichever way the one before was.
    auto sortedBefore = std::make_shared<int>(-1);
    // The press comes before the header moves its indicator, so this still sees the old column; by
    // the time of sectionClicked it is gone. The shared integer lives as long as the two
    // connections that hold it.
    QObject::connect(header, &QHeaderView::sectionPressed, table,
                     [header, sortedBefore](int) { *sortedBefore = header->sortIndicatorSection(); });
    QObject::connect(header, &QHeaderView::sectionClicked, table, [header, sortedBefore](int section) {
        // Qt carries the old direction over to a new column: with column 0 descending, a click on
        // column 2 would start descending and is turned round here. A second click on column 2
        // finds it in sortedBefore and keeps Qt's flip.
        if (section != *sortedBefore && header->sortIndicatorOrder() == Qt::DescendingOrder) {
            header->setSortIndicator(section, Qt::AscendingOrder);
        }
    });
    // Nine shortcuts are made whatever the model holds now; whether the column exists is asked
    // when the key is pressed.
    for (int column = 0; column < 9; ++column) {
        auto* sortBy = new QAction(table);
        sortBy->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + column)));
        sortBy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table->addAction(sortBy);
        QObject::connect(sortBy, &QAction::triggered, table, [header, column] {
            if (column >= header->count()) {
                return;
            }
            const bool again = header->sortIndicatorSection() == column;
            // With sorting enabled, moving the indicator is what sorts the rows.
            header->setSortIndicator(column, again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                                 ? Qt::DescendingOrder
                                                 : Qt::AscendingOrder);
        });
    }
}

// Only the row and column numbers are carried over, not the content: row 5 is chosen again if at
// least six rows come back, whatever they now hold.
void refillInPlace(QTableView* table, const std::function<void()>& refill) {
    const QModelIndex chosen = table->currentIndex();
    const int scrolled = table->verticalScrollBar()->value();
    refill();
    const QAbstractItemModel* model = table->model();
    if (chosen.isValid() && chosen.row() < model->rowCount()) {
        table->setCurrentIndex(model->index(chosen.row(), chosen.column()));
    }
    // Comes last because setting the current index can scroll the table to it. The scroll bar
    // itself clamps a value beyond its range.
    table->verticalScrollBar()->setValue(scrolled);
}

void setUpResultTable(QTableView* table) {
    // The font is measured once, here, so a font set on the table later does not change the row
    // height.
    setUpRowTable(table, table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

} // namespace kiv
