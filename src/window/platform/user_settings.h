#pragma once
// The editor's per-user settings under the application title: "Settings"/"Disclaimer", and what the
// window remembers (its size and place, the files opened last).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace kiv {

// The application title that keys the per-user settings store.
QString applicationTitle();

class UserSettings {
public:
    // The platform's per-user store for the application title.
    UserSettings();
    // An INI file at `path`: tests point the store elsewhere with it.
    explicit UserSettings(const QString& path);
    ~UserSettings();

    // True until the disclaimer has been shown once: an absent value, or one that reads as neither
    // "false" nor 0, shows it.
    bool disclaimerDue() const;
    void setDisclaimerShown();

    // The main window's size and place as Qt saves them; empty when none was kept.
    QByteArray windowPlace() const;
    void setWindowPlace(const QByteArray& place);

    // The DAT file chosen for disc names, in the system's form; empty when none is.
    QString datFile() const;
    void setDatFile(const QString& path);

    // The files opened or saved last, the newest first, at most `capacity`: each file once (compared as
    // files, not as names), shown in the system's form.
    QStringList recentFiles() const;
    void addRecentFile(const QString& path, qsizetype capacity);
    void removeRecentFile(const QString& path);

    // Export Cheats: the folder, the format (by its name) and the RetroArch core whose folder inside it
    // took the files, of the last export; empty when none.
    QString exportFolder() const;
    QString exportFormat() const;
    QString exportCore() const;
    void setExport(const QString& folder, const QString& format, const QString& core = {});

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace kiv
