#pragma once
// The rows of the merge review: one per game the merge adds or replaces, in the merged file's order,
// each with its tick (all ticked at first). The rows are the plan's own changes, converted for display
// only when painted, so a review of a hundred thousand games opens at once. The rows shown can be
// narrowed to the additions or the replacements; the ticks stay with the changes. The conflicts of
// merging another program's changes are rows of the same kind (the file on disk's game in place of the
// merged file's), none ticked at first.

#include "database/merge.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kiv {

class MergeChangesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Game, Id, Change, ColumnCount };
    enum class Shown { All, Additions, Replacements };
    // A change of Merge Database, or a game both sides changed (`replaced` ours, `block` theirs, either
    // empty where that side deleted it).
    enum class Rows { Merge, Conflicts };

    // The changes must outlive the model, or be let go of first with clear().
    MergeChangesModel(std::span<const MergeChange> changes, Rows rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void show(Shown which);
    Shown shown() const { return shown_; }
    // Ticks, or unticks, every row shown.
    void tickShown(bool ticked);

    // The change of a row shown; nothing for a row that is not there.
    const MergeChange* changeOf(int row) const;

    // One entry per change of the plan: whether it is ticked.
    const std::vector<bool>& chosen() const { return ticks_; }
    std::size_t ticked() const { return ticked_; }
    std::size_t changes() const { return ticks_.size(); }

    // Shows no rows and lets go of the plan.
    void clear();

signals:
    void tickedChanged();

private:
    std::size_t changeIndex(int row) const;

    std::span<const MergeChange> changes_;
    Rows kind_;
    std::vector<bool> ticks_;
    std::size_t ticked_ = 0;
    Shown shown_ = Shown::All;
    // The changes of the rows shown, when not all are.
    std::optional<std::vector<std::size_t>> rows_;
};

} // namespace kiv
