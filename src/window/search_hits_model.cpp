/*
 * Serves the hits of a search to a table view, one row per hit. setHits replaces the whole list,
 * and the view then asks for the counts, cells and headings it needs. Cell texts pass through
 * resultCellText.
 */
#include "window/search_hits_model.h"

#include "window/result_table.h"

namespace kiv {

void SearchHitsModel::setHits(std::vector<SearchHit> hits) {
    // The reset brackets the exchange, so that views drop their old indexes and selection; kept
    // ones could name rows a shorter list no longer has.
    beginResetModel();
    hits_ = std::move(hits);
    endResetModel();
}

int SearchHitsModel::rowCount(const QModelIndex& parent) const {
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int SearchHitsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchHitsModel::data(const QModelIndex& index, int role) const {
    // The tip shows a cell's text where the column is too narrow for it.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid()) {
        return {};
    }
    // The row is the position in hits_, so the index must come from the list as it is now.
    const SearchHit& hit = hits_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case GameColumn:
        return resultCellText(hit.key);
    case CheatColumn:
        return resultCellText(hit.listedName);
    case LineColumn:
        return resultCellText(hit.line);
    default:
        return {};
    }
}

QVariant SearchHitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    switch (section) {
    case GameColumn:
        return QStringLiteral("Game");
    case CheatColumn:
        return QStringLiteral("Cheat");
    case LineColumn:
        return QStringLiteral("Line");
    default:
        return {};
    }
}

} // namespace kiv
