/*
 * Lets the user choose which games to export, in which format and into which folder, then runs the
 * export and shows its report. The constructor creates the widgets, lays them out and connects
 * them last. Export goes through checks that each tell the user what is wrong and leave the dialog
 * open: the folder, the games, then the core's folder. After a finished run the choices are saved,
 * when there are settings, and the dialog gives way to the report.
 */
#include "window/cheat_files/export_cheats_dialog.h"

#include "base/game_key.h"
#include "files/folder_listing.h"
#include "interchange/formats/retroarch_layout.h"
#include "window/cheat_files/cheat_files_export.h"
#include "window/cheat_files/cheat_files_report_dialog.h"
#include "window/cheat_files/cheat_format_titles.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"
#include "window/widgets/database_text.h"
#include "window/widgets/keyboard_use.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Export Cheats");

// The PlayStation cores of RetroArch, by the names it gives their cheat folders.
const QStringList kRetroArchCores = {QStringLiteral("Beetle PSX"), QStringLiteral("Beetle PSX HW"),
                                     QStringLiteral("PCSX-ReARMed"), QStringLiteral("SwanStation")};

} // namespace

// The signals come last, so filling the format list in createWidgets does not call showCoreChoice
// before the core widgets exist.
ExportCheatsDialog::ExportCheatsDialog(const Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat,
                                       UserSettings* settings)
    : QDialog(owner), document_(document), prompts_(prompts), dat_(dat), settings_(settings) {
    setObjectName(QStringLiteral("ExportCheatsDialog"));
    setWindowTitle(kCaption);
    setModal(true);
    createWidgets();
    layOutWidgets();
    connectSignals();
}

void ExportCheatsDialog::createWidgets() {
    const auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    QString selected = QStringLiteral("&Selected game");
    QString selectedName;
    // Without a checked-out game, or when its key does not parse, the caption stays the plain
    // "Selected game".
    if (const auto key = GameKey::parse(document_.selectedGame()); key && document_.isCheckedOut()) {
        selectedName = toQString(key->name);
        // The name's "&" are shown, not taken as access keys.
        selected += QStringLiteral(": ") + QString(selectedName).replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    optSelectedGame = make(new QRadioButton(selected, this), "optSelectedGame");
    optAllGames = make(new QRadioButton(QStringLiteral("&All games"), this), "optAllGames");
    auto* group = new QButtonGroup(this);
    group->addButton(optSelectedGame);
    group->addButton(optAllGames);
    // The choice of the selected game is open only while one is checked out; otherwise all games
    // is the starting choice.
    optSelectedGame->setEnabled(document_.isCheckedOut());
    (document_.isCheckedOut() ? optSelectedGame : optAllGames)->setChecked(true);
    cboFormat = make(new QComboBox(this), "cboFormat");
    for (const CheatFormat format : writtenFormats()) {
        // The format travels as the item's data, which showCoreChoice and onExportClicked cast
        // back, so the order of the list carries no meaning.
        cboFormat->addItem(cheatFormatTitle(format), static_cast<int>(format));
        // A saved name that matches none of the written formats leaves the first entry chosen.
        if (settings_ && settings_->exportFormat() == toQString(cheatFormatName(format))) {
            cboFormat->setCurrentIndex(cboFormat->count() - 1);
        }
    }
    // Without a remembered folder the field starts with the folder of the database file.
    const QString lastFolder = settings_ ? settings_->exportFolder() : QString();
    txtFolder =
        make(new QLineEdit(lastFolder.isEmpty() ? displayPath(document_.file().parent_path()) : lastFolder, this),
             "txtFolder");
    btnBrowse = make(new QPushButton(QStringLiteral("&Browse..."), this), "btnBrowse");
    // Dialog buttons take Enter while they have the focus unless this is turned off; here Enter
    // still means Export.
    btnBrowse->setAutoDefault(false);
    const QString lastCore = settings_ ? settings_->exportCore() : QString();
    chkCoreFolder = make(new QCheckBox(QStringLiteral("In the folder of the RetroArch &core:"), this), "chkCoreFolder");
    // The saved core also remembers the tick: an empty name means that the last export used no
    // core folder.
    chkCoreFolder->setChecked(!lastCore.isEmpty());
    cboCore = make(new QComboBox(this), "cboCore");
    cboCore->setEditable(true); // a core of another name, as RetroArch shows it
    cboCore->addItems(kRetroArchCores);
    // The box has to be editable by now, or a saved core that is not in the list could not be
    // shown.
    cboCore->setCurrentText(lastCore.isEmpty() ? kRetroArchCores.front() : lastCore);
    chkReplace = make(new QCheckBox(QStringLiteral("&Replace files that exist"), this), "chkReplace");
    btnExport = make(new QPushButton(QStringLiteral("&Export"), this), "btnExport");
    btnExport->setDefault(true);
    btnCancel = make(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    btnCancel->setAutoDefault(false);

    setTabSequence({optSelectedGame, optAllGames, cboFormat, txtFolder, btnBrowse, chkCoreFolder, cboCore, chkReplace,
                    btnExport, btnCancel});
    setAccessibleNames({{optSelectedGame, "Export the selected game"},
                        {optAllGames, "Export all games"},
                        {cboFormat, "Format"},
                        {txtFolder, "Folder"},
                        {btnBrowse, "Choose the folder"},
                        {chkCoreFolder, "Into the folder of a RetroArch core, inside the folder"},
                        {cboCore, "RetroArch core"},
                        {chkReplace, "Replace files that exist"},
                        {btnExport, "Export"},
                        {btnCancel, "Cancel"}});
    // Announced with the game it exports, as its caption shows it.
    if (!selectedName.isEmpty()) {
        // This has to follow setAccessibleNames, which has just given the button its general name.
        optSelectedGame->setAccessibleName(QStringLiteral("Export the selected game, ") + selectedName);
    }
}

void ExportCheatsDialog::layOutWidgets() {
    auto* folder = new QHBoxLayout;
    folder->addWidget(txtFolder, 1);
    folder->addWidget(btnBrowse);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Format:"), cboFormat);
    // A row holding a layout gets no buddy of its own: Alt+O would do nothing and "&" would show.
    auto* folderLabel = new QLabel(QStringLiteral("F&older:"), this);
    folderLabel->setBuddy(txtFolder);
    fields->addRow(folderLabel, folder);
    fields->addRow(chkCoreFolder, cboCore);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optSelectedGame);
    layout->addWidget(optAllGames);
    layout->addLayout(fields);
    layout->addWidget(chkReplace);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());
}

void ExportCheatsDialog::connectSignals() {
    connect(btnBrowse, &QPushButton::clicked, this, &ExportCheatsDialog::onBrowseClicked);
    connect(btnExport, &QPushButton::clicked, this, &ExportCheatsDialog::onExportClicked);
    connect(btnCancel, &QPushButton::clicked, this, &ExportCheatsDialog::reject);
    connect(cboFormat, &QComboBox::currentIndexChanged, this, &ExportCheatsDialog::showCoreChoice);
    connect(chkCoreFolder, &QCheckBox::toggled, this, &ExportCheatsDialog::showCoreChoice);
    // No signal has fired for the values the widgets start with, so their enabled state is set
    // here once.
    showCoreChoice();
}

// Leaving the libretro format disables the tick without clearing it, so it is back when the user
// returns to that format. The enabled state of cboCore also tells onExportClicked whether to save
// a core.
void ExportCheatsDialog::showCoreChoice() {
    const bool libretro = static_cast<CheatFormat>(cboFormat->currentData().toInt()) == CheatFormat::Libretro;
    chkCoreFolder->setEnabled(libretro);
    cboCore->setEnabled(libretro && chkCoreFolder->isChecked());
}

// Gives the folder the files go into: the chosen one, or the core's folder inside it. When it
// returns nothing, the user has been told why and the focus is on the core.
std::optional<std::filesystem::path> ExportCheatsDialog::filesFolder(const QString& folder, CheatFormat format) {
    // The format is tested as well as the tick, because the tick stays set while another format is
    // chosen.
    if (format != CheatFormat::Libretro || !chkCoreFolder->isChecked()) {
        return pathOf(folder);
    }
    const std::string core = cboCore->currentText().trimmed().toStdString();
    // The name can be typed freely, so it is checked before it becomes part of a path.
    if (!isCoreFolderName(core)) {
        refuse(QStringLiteral("The core's name must be the name of one folder, such as \"Beetle PSX\"."), cboCore);
        return std::nullopt;
    }
    std::string error;
    std::optional<std::filesystem::path> made = coreFolder(pathOf(folder), core, error);
    if (!made) {
        // There is no path in made after a failure, so the message puts the intended one together
        // itself.
        refuse(displayPath(pathOf(folder) / pathOf(QString::fromStdString(core))) +
                   QStringLiteral(" could not be created.\r\n") + QString::fromStdString(error),
               cboCore);
    }
    return made;
}

// The focus moves once the message is closed, to the field the user has to correct.
void ExportCheatsDialog::refuse(const QString& message, QWidget* focus) {
    prompts_.message(this, {kCaption, message});
    focus->setFocus();
}

// True means that the folder exists now, created here if the user agreed. On false the focus is on
// the folder field, and the user has seen a message or declined to create it.
bool ExportCheatsDialog::folderReady(const QString& folder) {
    const std::filesystem::path path = pathOf(folder);
    if (isFolder(path)) {
        return true;
    }
    // With an error code, exists does not throw. If it cannot tell, it returns false and the user
    // is asked about creating the folder, where a failure is reported with its reason.
    std::error_code unknown;
    if (std::filesystem::exists(path, unknown)) {
        refuse(folder + QStringLiteral(" is not a folder."), txtFolder);
        return false;
    }
    const Answer create = prompts_.message(this, {kCaption,
                                                  folder + QStringLiteral("\r\nThis folder does not exist.\r\n"
                                                                          "Do you want to create it?"),
                                                  MessageIcon::Question, MessageButtons::YesNo, Answer::Yes});
    if (create != Answer::Yes) {
        txtFolder->setFocus();
        return false;
    }
    std::string error;
    if (!makeFolder(path, error)) {
        refuse(folder + QStringLiteral(" could not be created.\r\n") + QString::fromStdString(error), txtFolder);
        return false;
    }
    return true;
}

void ExportCheatsDialog::onBrowseClicked() {
    const QString chosen =
        prompts_.chooseFolder(this, {{}, QStringLiteral("Export Cheats to a Folder"), txtFolder->text(), {}});
    // An empty answer means that no folder was chosen, and the field keeps its text.
    if (!chosen.isEmpty()) {
        txtFolder->setText(displayPath(pathOf(chosen)));
    }
}

void ExportCheatsDialog::onExportClicked() {
    const QString folder = txtFolder->text().trimmed();
    if (folder.isEmpty()) {
        refuse(QStringLiteral("Please choose the folder to export to."), txtFolder);
        return;
    }
    // The folder has to be there before filesFolder is called, since the core's folder is made
    // inside it.
    if (!folderReady(folder)) {
        return;
    }
    const std::vector<std::string_view> blocks = exportedBlocks(document_, optAllGames->isChecked());
    // The selected game gives a block whenever it is checked out, so an empty list points to a
    // database without games, and the focus goes to that choice.
    if (blocks.empty()) {
        refuse(QStringLiteral("The database holds no game to export."), optAllGames);
        return;
    }
    const auto format = static_cast<CheatFormat>(cboFormat->currentData().toInt());
    const std::optional<std::filesystem::path> into = filesFolder(folder, format);
    if (!into) {
        return;
    }
    const std::optional<CheatFilesExported> result =
        CheatFilesExport(document_, prompts_, this, dat_).run(blocks, format, *into, chkReplace->isChecked());
    // Memory ran out and run has already said so; the dialog stays open with its entries. A
    // cancelled export does have a result and goes on to the report.
    if (!result) {
        return;
    }
    if (settings_) {
        // The folder is saved as entered, not as the core's folder in into. With "cheats" and the
        // core "Beetle PSX", saving "cheats/Beetle PSX" would make the next export go to
        // "cheats/Beetle PSX/Beetle PSX".
        settings_->setExport(folder, toQString(cheatFormatName(format)),
                             cboCore->isEnabled() ? cboCore->currentText().trimmed() : QString());
    }
    hide();
    // The report belongs to this dialog's parent, because the dialog itself is hidden by now. exec
    // returns when the report is closed, and after that the dialog ends as accepted.
    CheatFilesReportDialog(kCaption, QString::fromStdString(result->summary()), result->report, parentWidget()).exec();
    accept();
}

} // namespace kiv
