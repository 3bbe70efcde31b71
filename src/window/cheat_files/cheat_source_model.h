#pragma once
// The files an import of other emulators' cheat files reads, as a table: the file and the format its
// content shows. A file's content is looked at when its row is first shown, so that listing a folder of
// thousands of files reads only the few on screen.

#include "files/file_system.h"
#include "interchange/formats/cheat_import.h"

#include <QAbstractTableModel>
#include <QString>

#include <optional>
#include <vector>

namespace kiv {

class CheatSourceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { FileColumn, FormatColumn, ColumnCount };

    explicit CheatSourceModel(FileSystem& fileSystem, QObject* parent = nullptr);

    // Adds the files that are not listed yet, at the end.
    void add(const std::vector<CheatFileSource>& sources);
    // Takes the rows out.
    void remove(std::vector<int> rows);
    const std::vector<CheatFileSource>& sources() const { return sources_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString formatOf(std::size_t row) const;

    FileSystem& fileSystem_;
    std::vector<CheatFileSource> sources_;
    mutable std::vector<std::optional<QString>> formats_; // the format column, once looked at
};

} // namespace kiv
