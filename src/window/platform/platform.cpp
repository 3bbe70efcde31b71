#include "window/platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kiv {

namespace {

bool canWriteIn(const QString& folder) {
#if defined(Q_OS_WIN)
    // Windows calls a folder writable from its read-only flag alone, whatever its access list says
    // (C:\Program Files, for one): only making a file there tells. The file goes with the probe.
    QTemporaryFile probe(folder + QStringLiteral("/kiv-probe-XXXXXX.tmp"));
    return probe.open();
#else
    return QFileInfo(folder).isWritable();
#endif
}

} // namespace

std::filesystem::path programDirectory() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (canWriteIn(executableFolder)) {
        return pathOf(executableFolder);
    }
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    return pathOf(dataFolder);
}

#if defined(Q_OS_WIN)
// Windows names files in UTF-16, which holds every name; the 8-bit encoding is a code page that does not.
std::filesystem::path pathOf(const QString& fileName) {
    return std::filesystem::path(fileName.toStdWString());
}

QString displayPath(const std::filesystem::path& path) {
    return QString::fromStdWString(path.native());
}
#else
std::filesystem::path pathOf(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString displayPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.native().c_str());
}
#endif

} // namespace kiv
