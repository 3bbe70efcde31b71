/*
 * Keeps the list of files to import and, beside it, a cache of what each file's content shows. The
 * two vectors run in parallel: add lengthens both and remove closes the gaps in both, so one row
 * number fits either. When a view asks data for the format column, formatOf reads the file on the
 * calling thread the first time and answers from the cache after that.
 */
#include "window/cheat_files/cheat_source_model.h"

#include "window/cheat_files/cheat_format_titles.h"
#include "window/platform/platform.h"

#include <algorithm>
#include <set>

namespace kiv {

namespace {

// Larger files are looked at only when the import reads them: a row on screen must not hold the window up.
constexpr std::uintmax_t kLargestLookedAt = 8u << 20;

} // namespace

CheatSourceModel::CheatSourceModel(FileSystem& fileSystem, QObject* parent)
    : QAbstractTableModel(parent), fileSystem_(fileSystem) {}

void CheatSourceModel::add(const std::vector<CheatFileSource>& sources) {
    // Paths are compared as written, without asking the disk. Each new path joins the set too, so
    // a file given twice in one call is added once.
    std::set<std::filesystem::path> listed;
    for (const CheatFileSource& source : sources_) {
        listed.insert(source.path);
    }
    std::vector<CheatFileSource> added;
    for (const CheatFileSource& source : sources) {
        if (listed.insert(source.path).second) {
            added.push_back(source);
        }
    }
    // beginInsertRows needs at least one row; with none, its last row would come before its first.
    if (added.empty()) {
        return;
    }
    const int first = static_cast<int>(sources_.size());
    // The last row is inclusive: three files added to five give rows 5 to 7.
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    sources_.insert(sources_.end(), added.begin(), added.end());
    // The new entries are empty, which marks their files as not looked at yet.
    formats_.resize(sources_.size());
    endInsertRows();
}

// Repeated row numbers and numbers outside the list do no harm. Of five files, rows {3, 1, 1} sort
// to 1, 1, 3, and files 0, 2 and 4 move to places 0, 1 and 2.
void CheatSourceModel::remove(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // One pass however many rows go: a whole folder's files may be taken out at once.
    beginResetModel();
    std::size_t kept = 0;
    auto removed = rows.begin();
    for (std::size_t row = 0; row < sources_.size(); ++row) {
        while (removed != rows.end() && *removed < static_cast<int>(row)) {
            ++removed;
        }
        if (removed != rows.end() && *removed == static_cast<int>(row)) {
            continue;
        }
        // Until the first removed row each entry is already in place, and moving it onto itself
        // could lose its content.
        if (kept != row) {
            sources_[kept] = std::move(sources_[row]);
            formats_[kept] = std::move(formats_[row]);
        }
        ++kept;
    }
    sources_.resize(kept);
    formats_.resize(kept);
    endResetModel();
}

int CheatSourceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sources_.size());
}

int CheatSourceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The answer is kept even when it is an error, so a file that changes later shows its old text
// until its row is removed and added again.
QString CheatSourceModel::formatOf(std::size_t row) const {
    std::optional<QString>& shown = formats_[row];
    if (!shown) {
        const std::filesystem::path& path = sources_[row].path;
        const std::optional<std::uintmax_t> size = fileSystem_.regularFileSize(path);
        // A file of exactly 8 MiB is still read. When the size is unknown the read is tried, and
        // its error becomes the text.
        if (size && *size > kLargestLookedAt) {
            shown = QStringLiteral("(large: looked at when imported)");
        } else if (const ReadResult read = fileSystem_.readWholeFile(path); !read.ok) {
            shown = QStringLiteral("cannot be read: ") + QString::fromStdString(read.error);
        } else if (const std::optional<CheatFormat> format = detectCheatFormat(read.data)) {
            shown = cheatFormatTitle(*format);
        } else {
            shown = QStringLiteral("not a cheat file");
        }
    }
    return *shown;
}

QVariant CheatSourceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (index.column() == FileColumn) {
        return role == Qt::ToolTipRole ? displayPath(sources_[row].path) : displayPath(sources_[row].path.filename());
    }
    return formatOf(row);
}

QVariant CheatSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == FileColumn ? QStringLiteral("File") : QStringLiteral("Detected format");
}

} // namespace kiv
