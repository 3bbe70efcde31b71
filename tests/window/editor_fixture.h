#pragma once
// The real main window over a database in a temporary program folder, with scripted prompts and a
// settings store of its own.

#include "scripted_prompts.h"
#include "window/main/form_kiv_editor.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/crlf_text.h"

#include <memory>
#include <string>

namespace kiv::test {

class EditorFixture {
public:
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    std::unique_ptr<UserSettings> settings;
    std::unique_ptr<formKIVEditor> window;

    EditorFixture() : settings(std::make_unique<UserSettings>(settingsPath())) { settings->setDisclaimerShown(); }

    QString settingsPath() const { return folder.filePath(QStringLiteral("settings.ini")); }
    // A file of the program folder as the editor shows it: with the system's separators.
    QString path(const char* name) const { return QDir::toNativeSeparators(folder.filePath(QLatin1String(name))); }
    QString folderPath() const { return QDir::toNativeSeparators(folder.path()); }

    QString writeFile(const char* name, const std::string& bytes) const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path(name);
    }
    std::string readFile(const QString& name) const {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        return file.readAll().toStdString();
    }

    // Starts the editor on codelist.inf of the program folder holding `bytes`.
    formKIVEditor& start(const std::string& bytes) {
        writeFile("codelist.inf", bytes);
        return startWithoutDatabase();
    }
    formKIVEditor& startWithoutDatabase() { return startOn(realFileSystem(), pathOf(folder.path())); }
    // Starts the editor on codelist.inf of a program folder that `fileSystem` holds.
    formKIVEditor& startOn(FileSystem& fileSystem, const std::filesystem::path& programDirectory) {
        window = std::make_unique<formKIVEditor>(EditorServices{prompts, *settings, programDirectory, fileSystem});
        window->start();
        return *window;
    }

    // The window active, as the user's is, so that the keyboard focus is had and moved.
    void activate() const {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename Widget> Widget* get(const char* name) const {
        auto* widget = window->findChild<Widget*>(QLatin1String(name));
        if (!widget) {
            qFatal("no control %s", name);
        }
        return widget;
    }
    QListView* games() const { return get<QListView>("lstGames"); }
    QListWidget* cheats() const { return get<QListWidget>("lstCheats"); }
    QLineEdit* line(const char* name) const { return get<QLineEdit>(name); }
    QPlainTextEdit* multi(const char* name) const { return get<QPlainTextEdit>(name); }
    QPushButton* button(const char* name) const { return get<QPushButton>(name); }
    QCheckBox* check(const char* name) const { return get<QCheckBox>(name); }
    QString status() const { return get<QLabel>("lblCredits")->text(); }

    QStringList gameNames() const {
        QStringList names;
        for (int i = 0; i < games()->model()->rowCount(); ++i) {
            names << games()->model()->index(i, 0).data().toString();
        }
        return names;
    }
    QStringList cheatNames() const {
        QStringList names;
        for (int i = 0; i < cheats()->count(); ++i) {
            names << cheats()->item(i)->text();
        }
        return names;
    }
    int selectedGame() const {
        const QModelIndexList rows = games()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    void selectGame(int row) const { games()->setCurrentIndex(games()->model()->index(row, 0)); }
    void selectCheat(int row) const { cheats()->setCurrentRow(row); }
    // A mouse click on a row, also on the one that is selected already.
    void clickGame(int row) const {
        QTest::mouseClick(games()->viewport(), Qt::LeftButton, {},
                          games()->visualRect(games()->model()->index(row, 0)).center());
    }
    void clickCheat(int row) const {
        QTest::mouseClick(cheats()->viewport(), Qt::LeftButton, {},
                          cheats()->visualItemRect(cheats()->item(row)).center());
    }
    const std::string& text() const { return window->document().text(); }
    QString lastMessage() const { return prompts.messages.empty() ? QString() : prompts.messages.back().request.text; }
};

} // namespace kiv::test
