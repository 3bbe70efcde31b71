#pragma once
// File > Export Cheats...: the selected game or all games, the format of the emulator, the folder (made
// when the user agrees, should it be missing) and for libretro files the folder of a RetroArch core
// inside it, and whether existing files are replaced; then the export with its progress and the report.
// The choices of the last export are offered again.

#include "database/document.h"
#include "interchange/formats/cheat_file.h"
#include "window/platform/prompts.h"

#include <QDialog>

#include <filesystem>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kiv {

class DatTable;
class UserSettings;

class ExportCheatsDialog : public QDialog {
    Q_OBJECT
public:
    // With `dat`, libretro files are named after the DAT's disc names; without settings nothing is
    // remembered.
    ExportCheatsDialog(const Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat = nullptr,
                       UserSettings* settings = nullptr);

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    void onBrowseClicked();
    void onExportClicked();
    void refuse(const QString& message, QWidget* focus);
    // The folder exists, or the user had it made; false otherwise.
    bool folderReady(const QString& folder);
    // The core's folder is offered for libretro files only.
    void showCoreChoice();
    // The folder the files go into: the chosen one, or its RetroArch core's folder, made when missing;
    // nothing when the core's name is refused or its folder cannot be made.
    std::optional<std::filesystem::path> filesFolder(const QString& folder, CheatFormat format);

    const Document& document_;
    Prompts& prompts_;
    const DatTable* dat_;
    UserSettings* settings_;

    QRadioButton* optSelectedGame = nullptr;
    QRadioButton* optAllGames = nullptr;
    QComboBox* cboFormat = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* btnBrowse = nullptr;
    QCheckBox* chkCoreFolder = nullptr;
    QComboBox* cboCore = nullptr;
    QCheckBox* chkReplace = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kiv
