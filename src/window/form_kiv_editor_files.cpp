// The File menu: open, save, merge and export, and the dialogs they use.

#include "window/form_kiv_editor.h"

#include "base/cp1252.h"
#include "base/path_text.h"
#include "base/text_case.h"
#include "interchange/cheat_export.h"
#include "interchange/epsxe_export.h"
#include "window/busy_cursor.h"
#include "window/cheat_list_panel.h"
#include "window/database_text.h"
#include "window/game_list_panel.h"
#include "window/merge_review_dialog.h"
#include "window/platform.h"
#include "window/recent_files_menu.h"
#include "window/user_settings.h"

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
                  QString::fromStdString(loaded.error));
        return;
    }
    games_->clearRegion();
    games_->selectRegion(3);
    showTitle();
    rememberFile(path);
    status_->showCredits();
}

void formKIVEditor::rememberFile(const std::filesystem::path& path) {
    services_.settings.addRecentFile(displayPath(std::filesystem::absolute(path)), RecentFilesMenu::kCapacity);
    recentFiles_->showFiles(services_.settings.recentFiles());
}

void formKIVEditor::openFile(const QString& path) {
    if (!FileExists(pathOf(path), document_.fileSystem())) {
        inform(path + QStringLiteral("\r\nThis file does not exist or is empty."));
        services_.settings.removeRecentFile(path);
        recentFiles_->showFiles(services_.settings.recentFiles());
        return;
    }
    if (confirmDiscard()) {
        OpenDatabase(pathOf(path));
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

void formKIVEditor::openCommand() {
    if (confirmDiscard()) {
        OpenDatabase({});
    }
}

void formKIVEditor::saveCommand() {
    SaveDatabase(document_.dbfile());
}

QString formKIVEditor::SaveDialog(const FileRequest& request, std::string_view extension) {
    // As the system's save dialog does when asked to: a file that does not exist yet is created only
    // after a Yes; No goes back to the dialog. The file is the one the save writes, its extension added.
    while (true) {
        const QString chosen = services_.prompts.saveFile(this, request);
        std::filesystem::path target = pathOf(chosen);
        if (!endsWithNoCase(utf8FromPath(target), extension)) {
            target += extension;
        }
        if (chosen.isEmpty() || document_.fileSystem().regularFileSize(target)) {
            return chosen;
        }
        const Answer create = services_.prompts.message(
            this, {request.title,
                   displayPath(target) + QStringLiteral("\r\nThis file does not exist.\r\nDo you want to create it?"),
                   MessageIcon::Question, MessageButtons::YesNo, Answer::Yes});
        if (create == Answer::Yes) {
            return chosen;
        }
    }
}

void formKIVEditor::saveAsCommand() {
    SaveDatabase({});
}

bool formKIVEditor::SaveDatabase(const std::filesystem::path& defaultFilename) {
    std::filesystem::path name = defaultFilename;
    if (name.empty() || !FileExists(name, document_.fileSystem())) {
        const std::filesystem::path start =
            document_.dbfile().empty() ? services_.programDirectory / "codelist.inf" : document_.dbfile();
        const QString chosen =
            SaveDialog({QStringLiteral("KIV Database File (*.inf)|*.inf"), QStringLiteral("Save Cheat Database"),
                        displayPath(services_.programDirectory), displayPath(start)},
                       ".inf");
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
    showTitle();
    followHistory();
    rememberFile(document_.dbfile());
    if (const std::string warning = outcome.warning(); !warning.empty()) {
        showError(QString::fromStdString(warning));
    }
    return true;
}

void formKIVEditor::MergeDatabase() {
    const QString chosen = services_.prompts.openFile(
        this,
        {kDatabaseFilter, QStringLiteral("Merge KIV cheat databases"), displayPath(services_.programDirectory), {}});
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
                  QString::fromStdString(merged.error));
        return;
    }
    // Working out the review checks the edited game in and leaves nothing checked out, so the lists are
    // filled again whatever the answer; Cancel comes back to the game and cheat that were selected.
    const StepPlace selected{SelectedGameKey(), cheats_->selectedName()};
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
        FillGames("");
        return;
    }
    review.reset();
    FillGames(listFilter_);
    showPlace(selected);
}

void formKIVEditor::ExportToePSXe() {
    // Without a checked-out game there is nothing to export; writing an empty file could replace a
    // cheat file the user keeps.
    if (document_.gamecontent().empty()) {
        inform(QStringLiteral("Select a game."));
        return;
    }
    QString defaultName;
    if (const std::string name = games_->selectedName(); !name.empty()) {
        // A "/" or ":" in the name would make the offered name a path.
        defaultName = QString::fromStdString(safeFileName(toUtf8(name))) + QStringLiteral(".cht");
    }
    const QString chosen =
        SaveDialog({QStringLiteral("ePSXe Cheat File (*.cht)|*.cht"), QStringLiteral("Save Cheat File"),
                    displayPath(pathFromUtf8(AddSlash(utf8FromPath(services_.programDirectory)))), defaultName},
                   ".cht");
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
        showError(QString::fromStdString(warning));
    }
}

} // namespace kiv
