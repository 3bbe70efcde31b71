#pragma once
// The tables of the dialogs that list what they found or were given (check, search, the cheat files and
// their report): one row per finding, read only, rows chosen whole.

#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

class QTableView;

namespace kiv {

// A cell shows at most this many bytes of its text.
inline constexpr std::size_t kShownBytes = 200;

// The text of a cell: one line, the lines of a message joined by " / "; a line of the database can be
// megabytes long, but a cell shows only its start.
QString resultCellText(std::string_view bytes);

// The roles a cell answers with its text: shown, and as its tip where the column is too narrow for it.
inline bool isCellRole(int role) {
    return role == Qt::DisplayRole || role == Qt::ToolTipRole;
}

// The title of a column of the table, from the model's titles.
QVariant resultColumnTitle(std::span<const char* const> titles, int section, Qt::Orientation orientation, int role);

// Rows selected whole (one at a time), no editing, no row numbers, Tab leaving the table, and rows of
// `rowHeight` each, so that long lists scroll without measuring every row.
void setUpRowTable(QTableView* table, int rowHeight);

// A row table of the font's height, the last column taking the rest of the width.
void setUpResultTable(QTableView* table);

// Sorted by a click on a column's title or by Ctrl and the column's number (1 to 9), A to Z first and
// the other way round when asked again; the rows keep the order they were given until then.
void makeSortable(QTableView* table);

// Fills the table anew with `refill`; the chosen cell and the scrolled place stay where the new rows
// still have them.
void refillInPlace(QTableView* table, const std::function<void()>& refill);

} // namespace kiv
