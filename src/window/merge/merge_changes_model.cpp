/*
 * Presents a span of changes as a table with one tick per change, which can be narrowed to
 * additions or replacements. rows_ maps the rows shown to change indexes and is absent while all
 * are shown; ticks are reached through changeIndex, so they stay with their change when the rows
 * are narrowed. ticked_ is kept equal to the number of set ticks, and tickedChanged reports that
 * it may have moved.
 */
#include "window/merge/merge_changes_model.h"

#include "base/text.h"
#include "database/layout.h"
#include "window/widgets/database_text.h"

#include <algorithm>

namespace kiv {

namespace {

// A game's name from its header line; the lines outside the games (before the first, the closing line)
// have none.
QString nameOf(const MergeChange& change) {
    const std::string_view header = change.headerLine();
    return header.empty() ? QStringLiteral("(the lines outside the games)") : toQString(splitHeader(header).name);
}

QString changeLabel(const MergeChange& change, MergeChangesModel::Rows rows) {
    if (rows == MergeChangesModel::Rows::Merge) {
        return change.adds() ? QStringLiteral("Add") : QStringLiteral("Replace");
    }
    // In a conflict an empty `replaced` means that our side deleted the game, an empty `block`
    // that the file on disk lacks it.
    if (change.replaced.empty()) {
        return QStringLiteral("Deleted here");
    }
    return change.block.empty() ? QStringLiteral("Deleted on disk") : QStringLiteral("Changed on both");
}

} // namespace

// ticked_ reads the size of ticks_, so ticks_ must stay declared before it. Five merge changes
// start with ticked_ at 5, five conflicts at 0.
MergeChangesModel::MergeChangesModel(std::span<const MergeChange> changes, Rows rows, QObject* parent)
    : QAbstractTableModel(parent), changes_(changes), kind_(rows), ticks_(changes.size(), rows == Rows::Merge),
      ticked_(rows == Rows::Merge ? ticks_.size() : 0) {}

int MergeChangesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return static_cast<int>(rows_ ? rows_->size() : changes_.size());
}

int MergeChangesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The row must be in range, which callers check through changeOf or rowCount. With rows_ holding
// {1, 4}, row 1 is change 4.
std::size_t MergeChangesModel::changeIndex(int row) const {
    return rows_ ? (*rows_)[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
}

const MergeChange* MergeChangesModel::changeOf(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    return &changes_[changeIndex(row)];
}

QVariant MergeChangesModel::data(const QModelIndex& index, int role) const {
    const MergeChange* change = index.isValid() ? changeOf(index.row()) : nullptr;
    if (change == nullptr) {
        return {};
    }
    // The tick belongs to the Game column; the other columns return nothing for this role and so
    // show no box.
    if (role == Qt::CheckStateRole && index.column() == Game) {
        return ticks_[changeIndex(index.row())] ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
    case Game:
        return nameOf(*change);
    case Id:
        return toQString(splitHeader(change->headerLine()).id);
    default:
        return changeLabel(*change, kind_);
    }
}

bool MergeChangesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != Game || changeOf(index.row()) == nullptr) {
        return false;
    }
    const bool ticked = value.toInt() == Qt::Checked;
    // A vector<bool> has no plain bool& to give; this proxy writes through to the stored bit.
    std::vector<bool>::reference tick = ticks_[changeIndex(index.row())];
    // Setting a tick to the value it has must not move the count or send signals, yet still
    // succeeds.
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
    if (which != Shown::All) {
        const bool additions = which == Shown::Additions;
        rows_.emplace();
        for (std::size_t c = 0; c < changes_.size(); ++c) {
            // Additions keeps the changes for which adds() is true, Replacements those for which
            // it is false.
            if (changes_[c].adds() == additions) {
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
    // Counted over all changes, since hidden rows keep their ticks: with five ticked and two
    // shown, unticking those shown leaves 3.
    ticked_ = static_cast<std::size_t>(std::count(ticks_.begin(), ticks_.end(), true));
    // Without rows there is no last index to report.
    if (rows > 0) {
        emit dataChanged(index(0, Game), index(rows - 1, Game), {Qt::CheckStateRole});
    }
    emit tickedChanged();
}

void MergeChangesModel::clear() {
    // ticks_ and ticked_ are left alone, so chosen(), ticked() and changes() still answer after
    // the rows are gone.
    beginResetModel();
    changes_ = {};
    rows_.reset();
    endResetModel();
}

} // namespace kiv
