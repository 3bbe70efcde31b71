#include "window/platform/user_settings.h"

#include <QSettings>

namespace kiv {

namespace {

const QString kDisclaimerKey = QStringLiteral("Settings/Disclaimer");
const QString kWindowPlaceKey = QStringLiteral("Window/Place");
const QString kRecentFilesKey = QStringLiteral("Window/RecentFiles");
const QString kDatFileKey = QStringLiteral("Settings/DatFile");
const QString kExportFolderKey = QStringLiteral("Export/Folder");
const QString kExportFormatKey = QStringLiteral("Export/Format");

} // namespace

QString applicationTitle() {
    return QStringLiteral("KIV Cheat Database Editor");
}

UserSettings::UserSettings()
    : store_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, applicationTitle(),
                                         applicationTitle())) {}

UserSettings::UserSettings(const QString& path) : store_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

UserSettings::~UserSettings() = default;

bool UserSettings::disclaimerDue() const {
    return store_->value(kDisclaimerKey, true).toBool();
}

void UserSettings::setDisclaimerShown() {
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
    return store_->value(kDatFileKey).toString();
}

void UserSettings::setDatFile(const QString& path) {
    store_->setValue(kDatFileKey, path);
}

QStringList UserSettings::recentFiles() const {
    return store_->value(kRecentFilesKey).toStringList();
}

void UserSettings::addRecentFile(const QString& path, qsizetype capacity) {
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    store_->setValue(kRecentFilesKey, files.mid(0, capacity));
    store_->sync();
}

void UserSettings::removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    store_->setValue(kRecentFilesKey, files);
    store_->sync();
}

QString UserSettings::exportFolder() const {
    return store_->value(kExportFolderKey).toString();
}

QString UserSettings::exportFormat() const {
    return store_->value(kExportFormatKey).toString();
}

void UserSettings::setExport(const QString& folder, const QString& format) {
    store_->setValue(kExportFolderKey, folder);
    store_->setValue(kExportFormatKey, format);
    store_->sync();
}

} // namespace kiv
