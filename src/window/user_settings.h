#pragma once
// The editor's one per-user setting, "Settings"/"Disclaimer" under the application title.

#include <QString>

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

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace kiv
