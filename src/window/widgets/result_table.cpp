#include "window/widgets/result_table.h"

#include "window/widgets/database_text.h"

#include <QHeaderView>
#include <QTableView>

namespace kiv {

QString resultCellText(std::string_view bytes) {
    const std::string_view shown = bytes.substr(0, kShownBytes);
    // A cell is one line: the lines of a message read as one, as on the command line.
    std::string line;
    line.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r' || shown[i] == '\n') {
            i += shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n';
            line.append(" / ");
        } else {
            line.push_back(shown[i]);
        }
    }
    QString text = toQString(line);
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

void setUpResultTable(QTableView* table) {
    setUpRowTable(table, table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

} // namespace kiv
