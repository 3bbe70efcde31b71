/*
 * Holds the report's rows in their original order and sorts by rearranging a separate list of row
 * numbers. rowAt() goes through that list for the cells and for the text given out, so both follow
 * the order on screen. The two lists get the same length in the constructor and keep it.
 */
#include "window/cheat_files/loss_report_model.h"

#include <algorithm>
#include <numeric>

namespace kiv {

LossReportModel::LossReportModel(const std::vector<ReportLine>& lines, QObject* parent) : QAbstractTableModel(parent) {
    rows_.reserve(lines.size());
    for (const ReportLine& line : lines) {
        // The line as kivdb prints it always has its four fields: tabs inside them are spaces.
        const QStringList fields = QString::fromUtf8(line.text()).split(QLatin1Char('\t'));
        Row row;
        // Both bounds are needed: missing fields stay empty strings, and fields past the fourth
        // are dropped instead of written beyond the array.
        for (qsizetype i = 0; i < fields.size() && i < ColumnCount; ++i) {
            row[static_cast<std::size_t>(i)] = fields.at(i);
        }
        rows_.push_back(std::move(row));
    }
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
}

int LossReportModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LossReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LossReportModel::data(const QModelIndex& index, int role) const {
    // The tool tip repeats the cell's text, which helps where the column is too narrow for it.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return rowAt(index.row())[static_cast<std::size_t>(index.column())];
}

QVariant LossReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case KeyColumn:
        return QStringLiteral("Game");
    case CheatColumn:
        return QStringLiteral("Cheat");
    case KindColumn:
        return QStringLiteral("Kind");
    case DetailColumn:
        return QStringLiteral("Detail");
    default:
        return {};
    }
}

void LossReportModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    // Starting over from the report's order makes ties fall back to it and not to the previous
    // sort.
    std::iota(order_.begin(), order_.end(), 0);
    if (column >= 0 && column < ColumnCount) {
        const auto field = static_cast<std::size_t>(column);
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const int compared = QString::compare(rows_[static_cast<std::size_t>(a)][field],
                                                  rows_[static_cast<std::size_t>(b)][field], Qt::CaseInsensitive);
            // Equal texts give false in both directions, as a strict ordering must. Rows "b", "a",
            // "B" sorted descending come out as 0, 2, 1: the equal ones keep their order.
            return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        });
    }
    endResetModel();
}

QString LossReportModel::linesOf(std::vector<int> rows) const {
    // The caller's rows may come in any order and more than once: 3, 1, 3 gives the lines at
    // places 1 and 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QString text;
    for (const int shown : rows) {
        if (shown >= 0 && shown < rowCount()) {
            const Row& row = rowAt(shown);
            text += row[KeyColumn] + QLatin1Char('\t') + row[CheatColumn] + QLatin1Char('\t') + row[KindColumn] +
                    QLatin1Char('\t') + row[DetailColumn] + QLatin1Char('\n');
        }
    }
    return text;
}

QString LossReportModel::allLines() const {
    std::vector<int> rows(rows_.size());
    std::iota(rows.begin(), rows.end(), 0);
    return linesOf(std::move(rows));
}

} // namespace kiv
