#pragma once
// The findings of Check Database as a table: the cheats that fail the validation and the lint's
// findings, filtered by kind and sorted by any column. The rows are an order of indices over the
// findings, so that a report of hundreds of thousands of findings sorts and filters without copying them.

#include "database/database_check.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

class CheckFindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { RuleColumn, GameColumn, CheatColumn, DetailColumn, ColumnCount };

    // The kinds of finding: a cheat that fails the validation first, then the lint's rules in the order
    // of its report.
    static constexpr int kInvalidCheat = 0;
    static int kindCount();
    // "invalid", then the lint's names: "duplicate-game", ...
    static std::string_view kindName(int kind);
    // False for the rules that need a DAT's disc names when the check had none.
    static bool kindChecked(int kind, bool withDat);

    explicit CheckFindingsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows the findings of a check, under the filter and the order that were chosen before.
    void setCheck(DatabaseCheck check);
    // Shows only the findings of this kind; nothing shows every kind.
    void setKindFilter(std::optional<int> kind);

    std::size_t count(int kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    std::size_t total() const { return findings_.size(); }

    // The game key and the cheat's listed name (empty for a finding about a game) of a row.
    const std::string& key(int row) const { return at(row).key; }
    const std::string& listedName(int row) const { return at(row).listedName; }
    // Where the lint found it: the game's row in the unfiltered game list and the cheat's row in the
    // game's cheat list; npos where it is not known (a cheat that fails the validation, a finding about a
    // game for the cheat's row).
    std::size_t gameRow(int row) const { return at(row).gameRow; }
    std::size_t cheatRow(int row) const { return at(row).cheatRow; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column below 0 is the order of the report.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Finding {
        int kind = 0;
        std::string key;
        std::string listedName;
        std::string detail;
        std::size_t gameRow = std::string_view::npos;
        std::size_t cheatRow = std::string_view::npos;
    };

    static std::string_view textOf(const Finding& finding, int column);
    const Finding& at(int row) const { return findings_[shown_[static_cast<std::size_t>(row)]]; }
    void orderFindings();
    void filterFindings();

    std::vector<Finding> findings_;   // in the order of the report
    std::vector<std::size_t> sorted_; // every finding, in the chosen order
    std::vector<std::size_t> shown_;  // the rows: the findings of sorted_ that pass the filter
    std::vector<std::size_t> counts_ = std::vector<std::size_t>(static_cast<std::size_t>(kindCount()));
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::optional<int> filter_;
};

} // namespace kiv
