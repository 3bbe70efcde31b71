#pragma once
// File > Export Cheats...: the selected game or all games, the format of the emulator, the folder (made
// when the user agrees, should it be missing), and whether existing files are replaced; then the export
// with its progress and the report. The folder and format of the last export are offered again.

#include "database/document.h"
#include "window/platform/prompts.h"

#include <QDialog>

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

    const Document& document_;
    Prompts& prompts_;
    const DatTable* dat_;
    UserSettings* settings_;

    QRadioButton* optSelectedGame = nullptr;
    QRadioButton* optAllGames = nullptr;
    QComboBox* cboFormat = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* btnBrowse = nullptr;
    QCheckBox* chkReplace = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kiv
