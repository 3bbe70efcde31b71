#pragma once
// The rows of the merge review's side-by-side view: a game's block in the open database beside its
// block in the merged file, line by line, the lines that differ marked. Lines are converted for display
// only when a row is painted, so a block of thousands of lines shows at once.

#include "database/line_diff.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <string_view>
#include <vector>

namespace kiv {

class BlockDiffModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LeftNumber, LeftLine, RightNumber, RightLine, ColumnCount };
    // The row's LineDiffKind, as an int.
    static constexpr int KindRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The two blocks, which must stay as they are while they are shown; an empty left block for a game
    // the merge adds.
    void setBlocks(std::string_view left, std::string_view right);
    void clear() { setBlocks({}, {}); }

    // The rows whose lines differ.
    std::size_t differingRows() const { return differing_; }

private:
    QVariant lineData(std::size_t line, const std::vector<std::string_view>& lines, LineDiffKind kind,
                      bool numberColumn, int role) const;

    std::vector<std::string_view> left_;
    std::vector<std::string_view> right_;
    std::vector<LineDiffRow> rows_;
    std::size_t differing_ = 0;
};

} // namespace kiv
