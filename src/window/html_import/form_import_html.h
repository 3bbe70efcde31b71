#pragma once
// The import dialog: under which game the cheats of a web page are stored (the page's title, or a
// typed title with a category), the game ID, and whether codes with wildcards are taken over.

#include "interchange/disc/disc_id.h"
#include "interchange/page/import_dialog.h"
#include "window/platform/prompts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kiv {

class formImportHTML : public QDialog {
    Q_OBJECT
public:
    formImportHTML(Prompts& prompts, DiscDrives& drives, FileSystem& fileSystem, QWidget* owner);

    // Fills the fields as the import opens the dialog.
    void fill(const ImportDialogFields& fields);

    // The results, read once the dialog has closed; an empty GameTitle means Cancel.
    const ImportSettings& settings() const { return settings_; }

    // Escape and Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void layOutWidgets();
    void connectSignals();

    void onGameTitleClicked(int index);
    void onOkClicked();
    void onGetIdClicked();
    ImportDialogFields fields() const;
    QLineEdit* fieldOf(ImportDialogField field) const;

    Prompts& prompts_;
    DiscDrives& drives_;
    FileSystem& fileSystem_;
    ImportSettings settings_;

    QRadioButton* optGameTitle[2] = {};
    QLineEdit* txtGameTitle[2] = {};
    QWidget* frame_ = nullptr;
    QLineEdit* txtCategory = nullptr;
    QPushButton* btnGetID = nullptr;
    QLineEdit* txtID = nullptr;
    QCheckBox* chkAllowWildcards = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kiv
