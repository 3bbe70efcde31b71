#pragma once
// The report of an import or export of other emulators' cheat files as a table: one row per note, in the
// four fields kivdb prints (game key, cheat, kind, detail), sortable by any of them. Rows are plain
// values, so that thousands of them cost no widgets.

#include "interchange/formats/cheat_import.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace kiv {

class LossReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { KeyColumn, CheatColumn, KindColumn, DetailColumn, ColumnCount };

    explicit LossReportModel(const std::vector<ReportLine>& lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts by the column's text, without regard to letter case, keeping the report's order among equal
    // texts; a column below 0 gives the report's own order back.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The rows, in the order shown, as kivdb prints them: the four fields joined by tabs, one line each.
    QString linesOf(std::vector<int> rows) const;
    QString allLines() const;

private:
    using Row = std::array<QString, ColumnCount>;
    const Row& rowAt(int shown) const {
        return rows_[static_cast<std::size_t>(order_[static_cast<std::size_t>(shown)])];
    }

    std::vector<Row> rows_;
    std::vector<int> order_; // the report row shown at each place
};

} // namespace kiv
