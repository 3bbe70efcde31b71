#include "window/merge/merge_changes_model.h"

#include "base/text.h"
#include "database/layout.h"
#include "window/widgets/database_text.h"

#include <algorithm>

namespace kiv {

namespace {

GameKey keyOf(const MergeChange& change) {
    return splitHeader(change.block.substr(0, findCrLf(change.block, 0)));
}

} // namespace

MergeChangesModel::MergeChangesModel(const MergePlan& plan, QObject* parent)
    : QAbstractTableModel(parent), plan_(&plan), ticks_(plan.changes().size(), true), ticked_(ticks_.size()) {}

int MergeChangesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || plan_ == nullptr) {
        return 0;
    }
    return static_cast<int>(rows_ ? rows_->size() : ticks_.size());
}

int MergeChangesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

std::size_t MergeChangesModel::changeIndex(int row) const {
    return rows_ ? (*rows_)[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
}

const MergeChange* MergeChangesModel::changeOf(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    return &plan_->changes()[changeIndex(row)];
}

QVariant MergeChangesModel::data(const QModelIndex& index, int role) const {
    const MergeChange* change = index.isValid() ? changeOf(index.row()) : nullptr;
    if (change == nullptr) {
        return {};
    }
    if (role == Qt::CheckStateRole && index.column() == Game) {
        return ticks_[changeIndex(index.row())] ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
    case Game:
        return toQString(keyOf(*change).name);
    case Id:
        return toQString(keyOf(*change).id);
    default:
        return change->adds() ? QStringLiteral("Add") : QStringLiteral("Replace");
    }
}

bool MergeChangesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != Game || changeOf(index.row()) == nullptr) {
        return false;
    }
    const bool ticked = value.toInt() == Qt::Checked;
    std::vector<bool>::reference tick = ticks_[changeIndex(index.row())];
    if (tick != ticked) {
        tick = ticked;
        ticked_ = ticked ? ticked_ + 1 : ticked_ - 1;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit tickedChanged();
    }
    return true;
}

Qt::ItemFlags MergeChangesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Game) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant MergeChangesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Game:
        return QStringLiteral("Game");
    case Id:
        return QStringLiteral("ID");
    default:
        return QStringLiteral("Change");
    }
}

void MergeChangesModel::show(Shown which) {
    beginResetModel();
    shown_ = which;
    rows_.reset();
    if (which != Shown::All && plan_ != nullptr) {
        const bool additions = which == Shown::Additions;
        rows_.emplace();
        rows_->reserve(additions ? plan_->additions() : plan_->replacements());
        for (std::size_t c = 0; c < ticks_.size(); ++c) {
            if (plan_->changes()[c].adds() == additions) {
                rows_->push_back(c);
            }
        }
    }
    endResetModel();
}

void MergeChangesModel::tickShown(bool ticked) {
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        ticks_[changeIndex(row)] = ticked;
    }
    ticked_ = static_cast<std::size_t>(std::count(ticks_.begin(), ticks_.end(), true));
    if (rows > 0) {
        emit dataChanged(index(0, Game), index(rows - 1, Game), {Qt::CheckStateRole});
    }
    emit tickedChanged();
}

void MergeChangesModel::clear() {
    beginResetModel();
    plan_ = nullptr;
    rows_.reset();
    endResetModel();
}

} // namespace kiv
