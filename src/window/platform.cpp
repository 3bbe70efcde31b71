/*
 * Picks the folder for the program's files and converts between QString and filesystem paths in
 * Qt's encoding of file names.
 */
#include "window/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kiv {

std::filesystem::path programDirectory() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // The executable's own folder is preferred; if it is not writable, the user's data folder is
    // used.
    if (QFileInfo(executableFolder).isWritable()) {
        return pathOf(executableFolder);
    }
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Creates missing parent folders too.
    QDir().mkpath(dataFolder);
    return pathOf(dataFolder);
}

} // namespace kiv

namespace kiv {

std::filesystem::path pathOf(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString displayPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.native().c_str());
}

} // namespace kiv
