#pragma once
// The rows of the game list: each game's name, with its ID beside it (the hidden ID list). Names are
// converted for display only when a row is painted, so a list of 100,000 games fills at once.

#include "database/game_list.h"

#include <QAbstractListModel>

#include <optional>
#include <string_view>
#include <vector>

namespace kiv {

class GameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    std::size_t size() const { return rows_.size(); }
    const GameRow& row(std::size_t index) const { return rows_.at(index); }

    void setRows(std::vector<GameRow> rows);
    void insertGame(std::size_t index, GameRow row);
    void replaceGame(std::size_t index, GameRow row);
    void removeGame(std::size_t index);

    // The type-ahead search: the first row whose name begins with `prefix` (letter case not counting),
    // looking from the second row to the last and at the first row last.
    std::optional<std::size_t> typeAhead(std::string_view prefix) const;

private:
    std::vector<GameRow> rows_;
};

} // namespace kiv
