// The File menu: open, save, merge and export, and the dialogs they use.

#include "window/form_kiv_editor.h"

#include "base/text_case.h"
#include "interchange/epsxe_export.h"
#include "window/busy_cursor.h"
#include "window/database_text.h"
#include "window/platform.h"

#include <QCoreApplication>
#include <QListView>

namespace kiv {

namespace {

const QString kDatabaseFilter = QStringLiteral("[kiv] Database File (*.inf)|*.inf|All files (*.*)|*.*");

QString saveFailureMessage(const SaveOutcome& outcome) {
    return QString::fromLocal8Bit(outcome.message());
}

} // namespace

void formKIVEditor::OpenDatabase(std::filesystem::path path) {
    show();
    QCoreApplication::processEvents();
    FileSystem& fs = document_.fileSystem();
    if (!FileExists(path, fs)) {
        const QString chosen = services_.prompts.openFile(
            this,
            {kDatabaseFilter, QStringLiteral("Open Cheat Database"), displayPath(services_.programDirectory), {}});
        path = pathOf(chosen);
    }
    if (path.empty() || !FileExists(path, fs)) {
        return;
    }
    BusyCursor busy;
    status_->show(QStringLiteral("Reading database, please wait..."));
    LoadResult loaded;
    if (!withinMemory([&] { loaded = document_.load(path); })) {
        return;
    }
    if (!loaded.ok) {
        // The open document stays as it was.
        status_->showCredits();
        showError(QStringLiteral("Cannot read ") + displayPath(path) + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(loaded.error));
        return;
    }
    opGameList->clear();
    opGameList->select(3);
    status_->showCredits();
}

bool formKIVEditor::SaveDatabase(const std::filesystem::path& defaultFilename) {
    std::filesystem::path name = defaultFilename;
    if (name.empty() || !FileExists(name, document_.fileSystem())) {
        const std::filesystem::path start =
            document_.dbfile().empty() ? services_.programDirectory / "codelist.inf" : document_.dbfile();
        const QString chosen = services_.prompts.saveFile(
            this, {QStringLiteral("[kiv] Database File (*.inf)|*.inf"), QStringLiteral("Save Cheat Database"),
                   displayPath(services_.programDirectory), displayPath(start)});
        if (chosen.isEmpty()) {
            return false;
        }
        name = pathOf(chosen);
    }
    auto save = [&](SaveChoice choice) {
        BusyCursor busy;
        status_->show(QStringLiteral("Saving database, please wait..."));
        SaveOutcome outcome = document_.SaveDatabase(name, {}, choice);
        status_->showCredits();
        return outcome;
    };
    SaveOutcome outcome = save(SaveChoice::AskIfChanged);
    if (outcome.status == SaveOutcome::Status::ChangedOnDisk) {
        // No keeps the edits, unsaved, as a cancelled save dialog does.
        const Answer overwrite = services_.prompts.message(
            this, {caption_,
                   displayPath(name) + QStringLiteral(" was changed by another program since it was opened.\r\n"
                                                      "Do you want to overwrite it with your changes?"),
                   MessageIcon::Question, MessageButtons::YesNo, Answer::No});
        if (overwrite != Answer::Yes) {
            return false;
        }
        outcome = save(SaveChoice::Overwrite);
    }
    if (!outcome.saved()) {
        showError(saveFailureMessage(outcome));
        return false;
    }
    if (const std::string warning = outcome.warning(); !warning.empty()) {
        showError(QString::fromLocal8Bit(warning));
    }
    return true;
}

void formKIVEditor::MergeDatabase() {
    const QString chosen = services_.prompts.openFile(
        this,
        {kDatabaseFilter, QStringLiteral("Merge [kiv] cheat databases"), displayPath(services_.programDirectory), {}});
    if (chosen.isEmpty()) {
        return;
    }
    status_->show(QStringLiteral("Merging database... please wait."));
    ReadResult merged;
    if (!withinMemory([&] { merged = document_.readDatabaseFile(pathOf(chosen)); })) {
        return;
    }
    if (!merged.ok) {
        status_->showCredits();
        showError(QStringLiteral("Cannot read ") + chosen + QStringLiteral("\r\n") +
                  QString::fromLocal8Bit(merged.error));
        return;
    }
    {
        BusyCursor busy;
        withinMemory([&] { document_.MergeDatabase(std::move(merged.data), progressSink()); });
    }
    FillGames("");
    status_->showCredits();
}

void formKIVEditor::ExportToePSXe() {
    // Without a checked-out game there is nothing to export; writing an empty file could replace a
    // cheat file the user keeps.
    if (document_.gamecontent().empty()) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    QString defaultName;
    if (const auto row = selectedGameRow(); row && !games->row(*row).name.empty()) {
        defaultName = toQString(games->row(*row).name) + QStringLiteral(".cht");
    }
    const QString chosen = services_.prompts.saveFile(
        this, {QStringLiteral("ePSXe Cheat File (*.cht)|*.cht"), QStringLiteral("Save Cheat File"),
               displayPath(pathFromUtf8(AddSlash(services_.programDirectory.string()))), defaultName});
    if (chosen.isEmpty()) {
        return;
    }
    status_->show(QStringLiteral("Saving cheat file, please wait..."));
    const SaveOutcome outcome =
        exportCheatFile(document_.fileSystem(), pathOf(chosen), document_.gamecontent(), document_.dbfile());
    status_->showCredits();
    if (!outcome.saved()) {
        showError(saveFailureMessage(outcome));
    } else if (const std::string warning = outcome.warning(); !warning.empty()) {
        showError(QString::fromLocal8Bit(warning));
    }
}

} // namespace kiv
