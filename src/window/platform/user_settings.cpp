/*
 * Keeps what the editor remembers between runs in one QSettings store in INI format. Getters read
 * the store at each call, so no second copy can fall out of step with it. The DAT file and the
 * recent files are brought to the system's form both when written and when read, and recent files
 * are matched with sameFile instead of by their text.
 */
#include "window/platform/user_settings.h"

#include "files/file_system.h"
#include "window/platform/platform.h"

#include <QSettings>

#include <algorithm>

namespace kiv {

namespace {

// The part before the slash is the section in the INI file. Renaming a key leaves the value
// already stored under the old one unread.
const QString kDisclaimerKey = QStringLiteral("Settings/Disclaimer");
const QString kWindowPlaceKey = QStringLiteral("Window/Place");
const QString kRecentFilesKey = QStringLiteral("Window/RecentFiles");
const QString kDatFileKey = QStringLiteral("Settings/DatFile");
const QString kExportFolderKey = QStringLiteral("Export/Folder");
const QString kExportFormatKey = QStringLiteral("Export/Format");
const QString kExportCoreKey = QStringLiteral("Export/Core");

// Drops from the list every name of the file `path` names.
void removeFile(QStringList& files, const std::filesystem::path& path) {
    files.removeIf([&](const QString& file) { return sameFile(pathOf(file), path); });
}

} // namespace

QString applicationTitle() {
    return QStringLiteral("KIV Cheat Database Editor");
}

// The title serves as both organisation and application name, and the INI format keeps the
// settings in a file on Windows too, not in the registry.
UserSettings::UserSettings()
    : store_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, applicationTitle(),
                                         applicationTitle())) {}

UserSettings::UserSettings(const QString& path) : store_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

// Defined here because deleting the QSettings needs its full type, which the header only declares.
UserSettings::~UserSettings() = default;

bool UserSettings::disclaimerDue() const {
    return store_->value(kDisclaimerKey, true).toBool();
}

void UserSettings::setDisclaimerShown() {
    // QVariant's toBool ignores case, so disclaimerDue reads this text as false.
    store_->setValue(kDisclaimerKey, QStringLiteral("False"));
    store_->sync();
}

QByteArray UserSettings::windowPlace() const {
    return store_->value(kWindowPlaceKey).toByteArray();
}

void UserSettings::setWindowPlace(const QByteArray& place) {
    store_->setValue(kWindowPlaceKey, place);
    store_->sync();
}

QString UserSettings::datFile() const {
    const QString stored = store_->value(kDatFileKey).toString();
    return stored.isEmpty() ? stored : displayPath(pathOf(stored));
}

void UserSettings::setDatFile(const QString& path) {
    store_->setValue(kDatFileKey, path.isEmpty() ? path : displayPath(pathOf(path)));
}

QStringList UserSettings::recentFiles() const {
    // Each file once and in the system's form, also from settings written by hand or by an earlier version.
    QStringList files;
    // QSettings reads a list of one entry back from an INI file as a plain text; toStringList
    // makes it a list again.
    for (const QString& stored : store_->value(kRecentFilesKey).toStringList()) {
        const std::filesystem::path path = pathOf(stored);
        // The first of several names of one file stays, which is the newest, as addRecentFile puts
        // new ones in front.
        if (!path.empty() && std::none_of(files.cbegin(), files.cend(),
                                          [&](const QString& file) { return sameFile(pathOf(file), path); })) {
            files << displayPath(path);
        }
    }
    return files;
}

void UserSettings::addRecentFile(const QString& path, qsizetype capacity) {
    const std::filesystem::path added = pathOf(path);
    QStringList files = recentFiles();
    // Taken out before it is put in front, so a file opened again moves up instead of standing
    // twice: with A, B, C and a capacity of 3, adding B gives B, A, C, and adding D to the first
    // list gives D, A, B.
    removeFile(files, added);
    files.prepend(displayPath(added));
    store_->setValue(kRecentFilesKey, files.mid(0, capacity));
    store_->sync();
}

void UserSettings::removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    removeFile(files, pathOf(path));
    store_->setValue(kRecentFilesKey, files);
    store_->sync();
}

QString UserSettings::exportFolder() const {
    return store_->value(kExportFolderKey).toString();
}

QString UserSettings::exportFormat() const {
    return store_->value(kExportFormatKey).toString();
}

QString UserSettings::exportCore() const {
    return store_->value(kExportCoreKey).toString();
}

// All three are written together; an export without a core stores an empty one, so the core of an
// earlier export does not linger.
void UserSettings::setExport(const QString& folder, const QString& format, const QString& core) {
    store_->setValue(kExportFolderKey, folder);
    store_->setValue(kExportFormatKey, format);
    store_->setValue(kExportCoreKey, core);
    store_->sync();
}

} // namespace kiv
