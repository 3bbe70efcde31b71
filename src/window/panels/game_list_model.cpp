/*
 * Holds the game rows for a list view and announces each change to it, so that the view and its
 * selection stay in step with the vector. Positions are row numbers from 0.
 */
#include "window/panels/game_list_model.h"

#include "base/text_case.h"
#include "window/widgets/database_text.h"

namespace kiv {

int GameListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant GameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return toQString(rows_[static_cast<std::size_t>(index.row())].name);
    }
    return {};
}

void GameListModel::setRows(std::vector<GameRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void GameListModel::insertGame(std::size_t index, GameRow row) {
    // An index equal to the size appends.
    const int at = static_cast<int>(index);
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    endInsertRows();
}

void GameListModel::replaceGame(std::size_t index, GameRow row) {
    // at() throws on a bad index before anything is announced.
    rows_.at(index) = std::move(row);
    const QModelIndex changed = this->index(static_cast<int>(index));
    emit dataChanged(changed, changed);
}

void GameListModel::removeGame(std::size_t index) {
    const int at = static_cast<int>(index);
    beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    endRemoveRows();
}

std::optional<std::size_t> GameListModel::typeAhead(std::string_view prefix) const {
    const std::size_t count = rows_.size();
    for (std::size_t step = 1; step <= count; ++step) {
        // With 4 rows the order is 1, 2, 3, 0; a single row gives 1 % 1 = 0. An empty list never
        // enters the loop, so there is no division by zero.
        const std::size_t i = step % count;
        if (startsWithNoCase(rows_[i].name, prefix)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace kiv
