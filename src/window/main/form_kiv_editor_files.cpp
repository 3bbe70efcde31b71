// The File menu: open, save, merge and export, and the dialogs they use.

#include "window/main/form_kiv_editor.h"

#include "interchange/formats/database_recognition.h"

#include "base/cp1252.h"
#include "base/path_text.h"
#include "base/text_case.h"
#include "database/layout.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/epsxe_export.h"
#include "window/main/recent_files_menu.h"
#include "window/merge/merge_review_dialog.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/platform/platform.h"
#include "window/platform/user_settings.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/database_text.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace kiv {

namespace {

const QString kDatabaseFilter = QStringLiteral("KIV Database File (*.inf)|*.inf|All files (*.*)|*.*");

QString saveFailureMessage(const SaveOutcome& outcome) {
    return QString::fromStdString(outcome.message());
}

} // namespace

void formKIVEditor::openDatabase(std::filesystem::path path) {
    show();
    QCoreApplication::processEvents();
    FileSystem& fs = document_.fileSystem();
    if (!fileExists(path, fs)) {
        const QString chosen = services_.prompts.openFile(
            this, {kDatabaseFilter, QStringLiteral("Open Cheat Database"), databaseFolder(), {}});
        path = pathOf(chosen);
    }
    if (path.empty() || !fileExists(path, fs)) {
        return;
    }
    BusyCursor busy;
    status_->show(QStringLiteral("Reading database, please wait..."));
    LoadResult loaded;
    if (!withinMemory([&] { loaded = document_.load(path, databaseRefusal(path)); })) {
        return;
    }
    if (!loaded.ok) {
        // The open document stays as it was.
        status_->showCredits();
        showError(loaded.refused ? QString::fromStdString(loaded.error)
                                 : QStringLiteral("Cannot read ") + displayPath(path) + QStringLiteral("\r\n") +
                                       QString::fromStdString(loaded.error));
        return;
    }
    showLoadedDatabase();
    rememberFile(path);
}

TextRefusal formKIVEditor::databaseRefusal(const std::filesystem::path& path) {
    return [shown = displayPath(path).toStdString()](std::string_view text) -> std::optional<std::string> {
        const DatabaseRecognition recognition = recogniseDatabase(text);
        if (recognition.isDatabase()) {
            return std::nullopt;
        }
        std::string message = shown + " " + whyNotADatabase(recognition) + ".";
        if (recognition.kind == DatabaseRecognition::Kind::CheatFile) {
            message += "\r\nImport it with File > Import Cheat Files.";
        }
        return message;
    };
}

QString formKIVEditor::databaseFolder() const {
    // Where the user keeps databases: beside the open one.
    const std::filesystem::path& file = document_.file();
    std::error_code unknown;
    return displayPath(file.empty() ? services_.programDirectory
                                    : std::filesystem::absolute(file, unknown).parent_path());
}

void formKIVEditor::rememberFile(const std::filesystem::path& path) {
    services_.settings.addRecentFile(displayPath(std::filesystem::absolute(path)), RecentFilesMenu::kCapacity);
    recentFiles_->showFiles(services_.settings.recentFiles());
}

void formKIVEditor::openFile(const QString& name) {
    const std::filesystem::path path = pathOf(name);
    if (!fileExists(path, document_.fileSystem())) {
        inform(displayPath(path) + QStringLiteral("\r\nThis file does not exist or is empty."));
        services_.settings.removeRecentFile(name);
        recentFiles_->showFiles(services_.settings.recentFiles());
        return;
    }
    if (confirmDiscard()) {
        openDatabase(path);
    }
}

void formKIVEditor::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void formKIVEditor::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    // Once the drop has ended: the questions and the loading do not hold the program the file came from.
    const QString path = urls.first().toLocalFile();
    QMetaObject::invokeMethod(
        this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

// An empty database, the closing line alone, of no file yet: the first Save asks for its name.
void formKIVEditor::newCommand() {
    if (confirmDiscard()) {
        document_.loadText(std::string(kClosingLine));
        showLoadedDatabase();
    }
}

void formKIVEditor::openCommand() {
    if (confirmDiscard()) {
        openDatabase({});
    }
}

void formKIVEditor::saveCommand() {
    saveDatabase(document_.file());
}

QString formKIVEditor::saveDialog(const FileRequest& request, std::string_view extension) {
    // As the system's save dialog does when asked to: a file that exists is replaced, and one that does
    // not is created, only after a Yes; No goes back to the dialog. The questions are about the file the
    // save writes, its extension added, which is the name given back.
    while (true) {
        const QString chosen = services_.prompts.saveFile(this, request);
        if (chosen.isEmpty()) {
            return chosen;
        }
        std::filesystem::path target = pathOf(chosen);
        if (!endsWithNoCase(utf8FromPath(target), extension)) {
            target += extension;
        }
        const bool exists = document_.fileSystem().regularFileSize(target).has_value();
        const QString question = exists ? QStringLiteral(" already exists.\r\nDo you want to replace it?")
                                        : QStringLiteral("\r\nThis file does not exist.\r\nDo you want to create it?");
        const Answer answer =
            services_.prompts.message(this, {request.title, displayPath(target) + question, MessageIcon::Question,
                                             MessageButtons::YesNo, exists ? Answer::No : Answer::Yes});
        if (answer == Answer::Yes) {
            return displayPath(target);
        }
    }
}

void formKIVEditor::saveAsCommand() {
    saveDatabase({});
}

bool formKIVEditor::saveDatabase(const std::filesystem::path& defaultFilename) {
    std::filesystem::path name = defaultFilename;
    if (name.empty() || !fileExists(name, document_.fileSystem())) {
        const std::filesystem::path start =
            document_.file().empty() ? services_.programDirectory / "codelist.inf" : document_.file();
        const QString chosen = saveDialog({QStringLiteral("KIV Database File (*.inf)|*.inf"),
                                           QStringLiteral("Save Cheat Database"), databaseFolder(), displayPath(start)},
                                          ".inf");
        if (chosen.isEmpty()) {
            return false;
        }
        name = databaseFileName(pathOf(chosen));
    }
    auto save = [&](SaveChoice choice) {
        BusyCursor busy;
        status_->show(QStringLiteral("Saving database, please wait..."));
        SaveOutcome outcome = document_.saveDatabase(name, {}, choice);
        status_->showCredits();
        return outcome;
    };
    SaveOutcome outcome = save(SaveChoice::AskIfChanged);
    // Asked again should the file change once more while its changes are merged.
    while (outcome.status == SaveOutcome::Status::ChangedOnDisk) {
        const DiskChangeAnswer answer = askAtSave(name);
        if (answer == DiskChangeAnswer::Cancel) {
            return false;
        }
        outcome = save(answer == DiskChangeAnswer::Overwrite ? SaveChoice::Overwrite : SaveChoice::AskIfChanged);
    }
    if (!outcome.saved()) {
        showError(saveFailureMessage(outcome));
        return false;
    }
    showTitle();
    followHistory();
    rememberFile(document_.file());
    watchOpenFile();
    if (const std::string warning = outcome.warning(); !warning.empty()) {
        showError(QString::fromStdString(warning));
    }
    return true;
}

void formKIVEditor::mergeDatabase() {
    if (!letFieldsGo()) {
        return;
    }
    const QString chosen = services_.prompts.openFile(
        this, {kDatabaseFilter, QStringLiteral("Merge KIV cheat databases"), databaseFolder(), {}});
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path = pathOf(chosen);
    status_->show(QStringLiteral("Merging database... please wait."));
    ReadResult merged;
    if (!withinMemory([&] { merged = document_.readDatabaseFile(path); })) {
        return;
    }
    if (!merged.ok) {
        status_->showCredits();
        showError(QStringLiteral("Cannot read ") + displayPath(path) + QStringLiteral("\r\n") +
                  QString::fromStdString(merged.error));
        return;
    }
    if (const std::optional<std::string> refused = databaseRefusal(path)(merged.data)) {
        status_->showCredits();
        showError(QString::fromStdString(*refused));
        return;
    }
    // Working out the review checks the edited game in and leaves nothing checked out, so the lists are
    // filled again whatever the answer; Cancel comes back to the game and cheat that were selected.
    const StepPlace selected{selectedGameKey(), cheats_->selectedName()};
    std::unique_ptr<MergeReviewDialog> review;
    {
        BusyCursor busy;
        withinMemory([&] {
            review = std::make_unique<MergeReviewDialog>(document_, std::move(merged.data), progressSink(), this);
        });
    }
    status_->showCredits();
    // The merge runs after the dialog's own event loop has ended: running out of memory is reported there.
    if (review && review->exec() == QDialog::Accepted) {
        BusyCursor busy;
        withinMemory([&] { review->mergeChosen(); });
        review.reset();
        fillGames("");
        return;
    }
    review.reset();
    fillGames(listFilter_);
    showPlace(selected);
}

void formKIVEditor::exportToEpsxe() {
    // Without a checked-out game there is nothing to export; writing an empty file could replace a
    // cheat file the user keeps.
    if (document_.gameCopy().empty()) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    QString defaultName;
    if (const std::string name = games_->selectedName(); !name.empty()) {
        // A "/" or ":" in the name would make the offered name a path.
        defaultName = QString::fromStdString(safeFileName(toUtf8(name))) + QStringLiteral(".cht");
    }
    const QString chosen =
        saveDialog({QStringLiteral("ePSXe Cheat File (*.cht)|*.cht"), QStringLiteral("Save Cheat File"),
                    displayPath(pathFromUtf8(addSlash(utf8FromPath(services_.programDirectory)))), defaultName},
                   ".cht");
    if (chosen.isEmpty()) {
        return;
    }
    status_->show(QStringLiteral("Saving cheat file, please wait..."));
    const SaveOutcome outcome =
        exportCheatFile(document_.fileSystem(), pathOf(chosen), document_.gameCopy(), document_.file());
    status_->showCredits();
    if (!outcome.saved()) {
        showError(saveFailureMessage(outcome));
    } else if (const std::string warning = outcome.warning(); !warning.empty()) {
        showError(QString::fromStdString(warning));
    }
}

} // namespace kiv
