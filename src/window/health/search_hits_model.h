#pragma once
// The cheats found by Search Database as a table: game, cheat and the line that holds the text.

#include "database/cheat_search.h"

#include <QAbstractTableModel>

#include <vector>

namespace kiv {

class SearchHitsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { GameColumn, CheatColumn, LineColumn, ColumnCount };

    explicit SearchHitsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setHits(std::vector<SearchHit> hits);
    const std::vector<SearchHit>& hits() const { return hits_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<SearchHit> hits_; // in text order
};

} // namespace kiv
