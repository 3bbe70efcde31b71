/*
 * Turns two blocks of text into a four-column table. setBlocks splits both into line views and
 * diffs them into rows; data then picks the side a column belongs to and lineData answers for that
 * side's line. A row holds line indexes, not text, so the rows and both line lists are replaced
 * together inside one model reset.
 */
#include "window/merge/block_diff_model.h"

#include "window/widgets/database_text.h"

#include <QBrush>
#include <QColor>

namespace kiv {

namespace {

// A line of a megabyte would cost its layout on every paint; the view shows its beginning.
constexpr std::size_t kShownBytes = 1000;

const QColor kChangedLine{255, 236, 160};
const QColor kRemovedLine{255, 204, 204};
const QColor kAddedLine{204, 240, 204};
const QColor kNoLine{232, 232, 232};
const QColor kMarkedText{0, 0, 0};

// The line as one row of the view: control characters (a lone CR or LF among them) as their pictures.
QString shownLine(std::string_view line) {
    // The cut comes before the conversion, so the rest of a long line costs nothing.
    QString text = toQString(line.substr(0, kShownBytes));
    for (QChar& c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            // The pictures stand at U+2400 plus the control code: CR, 0x0D, becomes U+240D. Tabs
            // stay as they are.
            c = QChar(static_cast<char16_t>(0x2400 + c.unicode()));
        }
    }
    // An ellipsis marks a cut line; one of exactly 1000 bytes is shown whole and gets none.
    if (line.size() > kShownBytes) {
        text += QChar(0x2026);
    }
    return text;
}

// The colour for Same is an invalid one; lineData tests for Same first and never paints with it.
QColor markOf(LineDiffKind kind) {
    switch (kind) {
    case LineDiffKind::Changed:
        return kChangedLine;
    case LineDiffKind::LeftOnly:
        return kRemovedLine;
    case LineDiffKind::RightOnly:
        return kAddedLine;
    case LineDiffKind::Same:
        break;
    }
    return {};
}

} // namespace

// Cells have no children, so a valid parent has no rows.
int BlockDiffModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BlockDiffModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BlockDiffModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) {
        return {};
    }
    const LineDiffRow& row = rows_[static_cast<std::size_t>(index.row())];
    // Answered before the column is looked at, so a cell in either half gives the kind of the
    // whole row.
    if (role == KindRole) {
        return static_cast<int>(row.kind);
    }
    const int column = index.column();
    const bool leftSide = column == LeftNumber || column == LeftLine;
    const bool numberColumn = column == LeftNumber || column == RightNumber;
    return leftSide ? lineData(row.left, left_, row.kind, numberColumn, role)
                    : lineData(row.right, right_, row.kind, numberColumn, role);
}

QVariant BlockDiffModel::lineData(std::size_t line, const std::vector<std::string_view>& lines, LineDiffKind kind,
                                  bool numberColumn, int role) const {
    // This side has no line in the row. The test must precede the switch, because kNone is no
    // index into `lines`.
    if (line == LineDiffRow::kNone) {
        return role == Qt::BackgroundRole ? QVariant(QBrush(kNoLine)) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        // Line indexes start at 0, the numbers shown at 1.
        return numberColumn ? QVariant(QString::number(line + 1)) : QVariant(shownLine(lines[line]));
    case Qt::ToolTipRole:
        return numberColumn ? QVariant() : QVariant(shownLine(lines[line]));
    case Qt::TextAlignmentRole:
        return numberColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::BackgroundRole:
        return kind == LineDiffKind::Same ? QVariant() : QVariant(QBrush(markOf(kind)));
    case Qt::ForegroundRole:
        // The marks are light colours: dark text stays readable on them under any theme.
        return kind == LineDiffKind::Same ? QVariant() : QVariant(QBrush(kMarkedText));
    default:
        return {};
    }
}

QVariant BlockDiffModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case LeftLine:
        return QStringLiteral("In the open database");
    case RightLine:
        return QStringLiteral("In the merged file");
    default:
        return QStringLiteral("Line");
    }
}

void BlockDiffModel::setBlocks(std::string_view left, std::string_view right) {
    beginResetModel();
    left_ = splitBlockLines(left);
    right_ = splitBlockLines(right);
    // The rows index into left_ and right_, so both must be split first.
    rows_ = diffLines(left_, right_);
    differing_ = 0;
    for (const LineDiffRow& row : rows_) {
        differing_ += row.kind == LineDiffKind::Same ? 0 : 1;
    }
    endResetModel();
}

} // namespace kiv
