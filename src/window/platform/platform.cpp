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
// Qt's dialogs and lists give "/" for a separator: the name becomes the system's one form, so that paths
// the core composes from it, and messages that show them, have one separator.
std::filesystem::path pathOf(const QString& fileName) {
    return std::filesystem::path(QDir::toNativeSeparators(fileName).toStdWString()).lexically_normal();
}

QString displayPath(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdWString(path.native()));
}
#else
// "." and doubled separators go; ".." stays, since a link before it may lead out of the folder it seems to be in.
std::filesystem::path pathOf(const QString& fileName) {
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    std::filesystem::path kept;
    for (const std::filesystem::path& part : path) {
        if (part != ".") {
            kept /= part;
        }
    }
    return kept.empty() ? path : kept;
}

QString displayPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.native().c_str());
}
#endif

} // namespace kiv
