/*
 * Gathers cheat files in a list and hands them to the import, with a format if the user forces
 * one. Add Files and Add Folder turn the chosen paths into sources for the model behind the table,
 * and Remove takes the selected rows out by way of the same model. Signals of the model and of the
 * table's selection lead to showState(), which enables Import and Remove. Import runs while the
 * dialog is open, then hides it, announces the stored games, shows the report and closes.
 */
#include "window/cheat_files/import_cheat_files_dialog.h"

#include "files/folder_listing.h"
#include "window/cheat_files/cheat_files_import.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/cheat_format_titles.h"
#include "window/cheat_files/cheat_source_model.h"
#include "window/platform/platform.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/keyboard_use.h"
#include "window/widgets/result_table.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Import Cheat Files");
const QString kFilter = QStringLiteral("Cheat Files (*.cht;*.txt)|*.cht;*.txt|All files (*.*)|*.*");

} // namespace

ImportCheatFilesDialog::ImportCheatFilesDialog(Document& document, Prompts& prompts, QWidget* owner,
                                               const DatTable* dat)
    : QDialog(owner), document_(document), prompts_(prompts), dat_(dat) {
    setObjectName(QStringLiteral("ImportCheatFilesDialog"));
    setWindowTitle(kCaption);
    setModal(true);
    // The order matters: the layout and the connections use the widgets and the model made first,
    // and showState() reads both.
    createWidgets();
    layOutWidgets();
    connectSignals();
    showState();
}

void ImportCheatFilesDialog::createWidgets() {
    const auto make = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QLatin1String(name));
        // A push button in a dialog is auto-default unless told otherwise, and with the focus it
        // would take Enter away from Import.
        button->setAutoDefault(false);
        return button;
    };
    sources_ = new CheatSourceModel(document_.fileSystem(), this);
    tblFiles = new QTableView(this);
    tblFiles->setObjectName(QStringLiteral("tblFiles"));
    tblFiles->setModel(sources_);
    setUpResultTable(tblFiles);
    tblFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblFiles->setColumnWidth(CheatSourceModel::FileColumn, 300);
    btnAddFiles = make("btnAddFiles", "Add &Files...");
    btnAddFolder = make("btnAddFolder", "Add F&older...");
    btnRemove = make("btnRemove", "&Remove");
    cboFormat = new QComboBox(this);
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    // This entry carries no data, so currentData() is an invalid variant when it is chosen;
    // onImportClicked() takes that as no forced format.
    cboFormat->addItem(QStringLiteral("Each file's own, as its content shows"));
    for (const CheatFormatRow& row : cheatFormats()) {
        // The format travels as an int in the entry's data and is cast back in onImportClicked().
        cboFormat->addItem(cheatFormatTitle(row.format), static_cast<int>(row.format));
    }
    btnImport = make("btnImport", "&Import");
    btnImport->setDefault(true);
    btnCancel = make("btnCancel", "Cancel");

    setTabSequence({tblFiles, btnAddFiles, btnAddFolder, btnRemove, cboFormat, btnImport, btnCancel});
    setAccessibleNames({{tblFiles, "Files to import"},
                        {btnAddFiles, "Add files"},
                        {btnAddFolder, "Add the files of a folder"},
                        {btnRemove, "Remove the selected files"},
                        {cboFormat, "Format"},
                        {btnImport, "Import"},
                        {btnCancel, "Cancel"}});
}

void ImportCheatFilesDialog::layOutWidgets() {
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(btnAddFiles);
    fileButtons->addWidget(btnAddFolder);
    fileButtons->addWidget(btnRemove);
    fileButtons->addStretch();
    auto* format = new QHBoxLayout;
    auto* formatLabel = new QLabel(QStringLiteral("Read &as:"), this);
    // A label takes no focus itself; as its buddy the combo box gets it on Alt+A.
    formatLabel->setBuddy(cboFormat);
    format->addWidget(formatLabel);
    format->addWidget(cboFormat, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tblFiles);
    layout->addLayout(fileButtons);
    layout->addLayout(format);
    layout->addLayout(buttons);
    resize(620, 400);
}

void ImportCheatFilesDialog::connectSignals() {
    connect(btnAddFiles, &QPushButton::clicked, this, &ImportCheatFilesDialog::onAddFilesClicked);
    connect(btnAddFolder, &QPushButton::clicked, this, &ImportCheatFilesDialog::onAddFolderClicked);
    connect(btnRemove, &QPushButton::clicked, this, &ImportCheatFilesDialog::onRemoveClicked);
    // Delete in the list removes the chosen files, as Remove does.
    auto* remove = new QAction(tblFiles);
    remove->setShortcut(QKeySequence::Delete);
    // The default context is the whole window, where Delete would remove files while another
    // control has the focus.
    remove->setShortcutContext(Qt::WidgetShortcut);
    tblFiles->addAction(remove);
    connect(remove, &QAction::triggered, this, &ImportCheatFilesDialog::onRemoveClicked);
    connect(btnImport, &QPushButton::clicked, this, &ImportCheatFilesDialog::onImportClicked);
    connect(btnCancel, &QPushButton::clicked, this, &ImportCheatFilesDialog::reject);
    // Import depends on the number of rows, so its state is worked out again when rows come in and
    // when the model is reset.
    connect(sources_, &QAbstractItemModel::rowsInserted, this, &ImportCheatFilesDialog::showState);
    connect(sources_, &QAbstractItemModel::modelReset, this, &ImportCheatFilesDialog::showState);
    // The selection model belongs to the model set in createWidgets(); another setModel() would
    // replace it and leave this connection on the old one.
    connect(tblFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImportCheatFilesDialog::showState);
}

void ImportCheatFilesDialog::showState() {
    btnImport->setEnabled(sources_->rowCount() > 0);
    btnRemove->setEnabled(tblFiles->selectionModel()->hasSelection());
}

// Both Add dialogs open beside the database: for C:/kiv/codelist.inf that is C:/kiv.
QString ImportCheatFilesDialog::startFolder() const {
    return displayPath(document_.file().parent_path());
}

void ImportCheatFilesDialog::onAddFilesClicked() {
    const QStringList chosen =
        prompts_.openFiles(this, {kFilter, QStringLiteral("Add Cheat Files"), startFolder(), {}});
    std::vector<CheatFileSource> files;
    for (const QString& file : chosen) {
        // The second field tells files picked one by one (false) from those that came with a
        // folder (true, in onAddFolderClicked()).
        files.push_back({pathOf(file), false});
    }
    sources_->add(files);
}

void ImportCheatFilesDialog::onAddFolderClicked() {
    const QString chosen =
        prompts_.chooseFolder(this, {{}, QStringLiteral("Add a Folder of Cheat Files"), startFolder(), {}});
    if (chosen.isEmpty()) {
        return;
    }
    // Set after the folder dialog has closed, and kept until the function returns.
    const BusyCursor busy;
    const std::filesystem::path folder = pathOf(chosen);
    std::string error;
    const std::optional<std::vector<std::filesystem::path>> files = filesInFolder(folder, error);
    // Only a missing result is a failure, with its reason in `error`; an empty list goes on to the
    // model like any other.
    if (!files) {
        prompts_.message(this, {kCaption,
                                QStringLiteral("Cannot read ") + displayPath(folder) + QStringLiteral("\r\n") +
                                    QString::fromStdString(error),
                                MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
        return;
    }
    std::vector<CheatFileSource> sources;
    for (const std::filesystem::path& file : *files) {
        sources.push_back({file, true});
    }
    sources_->add(sources);
}

// Serves the button and the Delete key. The row numbers are copied first and handed over in one
// call, because removing rows one at a time would shift the numbers still to come.
void ImportCheatFilesDialog::onRemoveClicked() {
    std::vector<int> rows;
    for (const QModelIndex& index : tblFiles->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    sources_->remove(std::move(rows));
}

void ImportCheatFilesDialog::onImportClicked() {
    // Stays empty unless an entry with data is chosen; each file is then read in the format its
    // content shows.
    std::optional<CheatFormat> format;
    if (const QVariant chosen = cboFormat->currentData(); chosen.isValid()) {
        format = static_cast<CheatFormat>(chosen.toInt());
    }
    std::optional<CheatFilesImported> result =
        CheatFilesImport(document_, prompts_, this, dat_).run(sources_->sources(), format);
    // Without a result there is nothing to announce or report, so the dialog closes as cancelled.
    if (!result) {
        reject();
        return;
    }
    // Hidden but not yet closed: the report takes this dialog's parent as its own, since this
    // window is no longer on screen.
    hide();
    // Emitted before the report's exec(), which blocks until the user closes it, so the window can
    // refresh its list first. An import that stored no game emits nothing, but its report is still
    // shown.
    if (!result->stored.games.empty()) {
        emit stored(result->stored);
    }
    CheatFilesReportDialog(kCaption, QString::fromStdString(result->summary()), result->report, parentWidget()).exec();
    accept();
}

} // namespace kiv
