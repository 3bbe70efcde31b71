#pragma once
// File > Import Cheat Files...: the cheat files of other emulators to import (files, or a folder's files),
// the format they are read in (each file's own, as its content shows, unless one is chosen), then the
// import with its progress and questions, and the report.

#include "database/document.h"
#include "database/games_store.h"
#include "window/platform/prompts.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableView;

namespace kiv {

class DatTable;

class CheatSourceModel;

class ImportCheatFilesDialog : public QDialog {
    Q_OBJECT
public:
    // With `dat`, a file without an ID is identified by its name.
    ImportCheatFilesDialog(Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat = nullptr);

signals:
    // Cheats are in the database, as one step of its history, and nothing is checked out; the report is
    // shown next. The window refreshes its game list here and selects the first game stored.
    void stored(const GamesStoreResult& result);

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    void onAddFilesClicked();
    void onAddFolderClicked();
    void onRemoveClicked();
    void onImportClicked();
    void showState();
    QString startFolder() const;

    Document& document_;
    Prompts& prompts_;
    const DatTable* dat_;
    CheatSourceModel* sources_ = nullptr;

    QTableView* tblFiles = nullptr;
    QPushButton* btnAddFiles = nullptr;
    QPushButton* btnAddFolder = nullptr;
    QPushButton* btnRemove = nullptr;
    QComboBox* cboFormat = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kiv
