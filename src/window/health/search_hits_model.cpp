/*
 * Serves a list of search hits to a table view, a row for each hit in the order given, and
 * replaces the whole list at once inside a model reset.
 */
#include "window/health/search_hits_model.h"

#include "window/widgets/result_table.h"

namespace kiv {

void SearchHitsModel::setHits(std::vector<SearchHit> hits) {
    beginResetModel();
    hits_ = std::move(hits);
    endResetModel();
}

int SearchHitsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int SearchHitsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchHitsModel::data(const QModelIndex& index, int role) const {
    if (!isCellRole(role) || !index.isValid()) {
        return {};
    }
    // The row goes straight into hits_, so an index must not be kept across setHits.
    const SearchHit& hit = hits_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    return resultCellText(column == GameColumn ? hit.key : column == CheatColumn ? hit.listedName : hit.line);
}

QVariant SearchHitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static constexpr const char* kTitles[ColumnCount] = {"Game", "Cheat", "Line"};
    return resultColumnTitle(kTitles, section, orientation, role);
}

} // namespace kiv
