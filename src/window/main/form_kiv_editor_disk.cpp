// The open file changed by another program: a watch of the file notices it and a bar above the lists says
// so, with Reload (the file's text, as a step that Undo takes back), Merge Their Changes (game by game,
// the games both changed chosen in the merge review) and Dismiss; Save asks the same when it finds the
// file changed.

#include "window/main/form_kiv_editor.h"

#include "base/path_text.h"
#include "window/merge/merge_review_dialog.h"
#include "window/panels/cheat_list_panel.h"
#include "window/panels/game_list_panel.h"
#include "window/platform/file_watch.h"
#include "window/platform/platform.h"
#include "window/widgets/busy_cursor.h"
#include "window/widgets/changed_on_disk_bar.h"

#include <QApplication>

namespace kiv {

void formKIVEditor::watchOpenFile() {
    diskBar_->hide();
    dismissedStamp_.reset();
    fileWatch_->watch(document_.file().empty() ? QString() : displayPath(document_.file()));
}

void formKIVEditor::showDiskChange() {
    // The watch also tells of other files of the folder; a change dismissed is shown again only when the
    // file changed once more.
    if (document_.changedOnDisk() &&
        (!dismissedStamp_ || document_.fileSystem().stampOf(document_.file()) != dismissedStamp_)) {
        dismissedStamp_.reset();
        diskBar_->showFor(displayPath(document_.file().filename()));
    }
}

void formKIVEditor::dismissDiskChange() {
    const bool fromBar = diskBarHasFocus();
    diskBar_->hide();
    if (fromBar) {
        focusList();
    }
    dismissedStamp_ = document_.fileSystem().stampOf(document_.file());
}

void formKIVEditor::showTextAgain(const StepPlace& selected) {
    fillGames(listFilter_);
    showPlace(selected);
    showTitle();
}

bool formKIVEditor::diskBarHasFocus() const {
    return diskBar_->isAncestorOf(QApplication::focusWidget());
}

void formKIVEditor::reloadFromDisk() {
    if (!letFieldsGo()) {
        return;
    }
    const bool fromBar = diskBarHasFocus();
    const StepPlace selected{selectedGameKey(), cheats_->selectedName()};
    LoadResult reloaded;
    {
        BusyCursor busy;
        status_->show(QStringLiteral("Reading database, please wait..."));
        if (!withinMemory([&] { reloaded = document_.reload(databaseRefusal(document_.file())); })) {
            return;
        }
        status_->showCredits();
    }
    if (!reloaded.ok) {
        showError(reloaded.refused ? QString::fromStdString(reloaded.error)
                                   : QStringLiteral("Cannot read ") + displayPath(document_.file()) +
                                         QStringLiteral("\r\n") + QString::fromStdString(reloaded.error));
        return;
    }
    diskBar_->hide();
    showDiskChange(); // a change after the read is still to come
    showTextAgain(selected);
    if (fromBar) {
        focusList();
    }
}

bool formKIVEditor::mergeTheirChanges() {
    if (!letFieldsGo()) {
        return false;
    }
    const bool fromBar = diskBarHasFocus();
    const StepPlace selected{selectedGameKey(), cheats_->selectedName()};
    std::string error;
    bool refused = false;
    const TextRefusal refusal = [&, refuse = databaseRefusal(document_.file())](std::string_view text) {
        std::optional<std::string> why = refuse(text);
        refused = why.has_value();
        return why;
    };
    std::optional<TheirChanges> changes;
    {
        BusyCursor busy;
        if (!withinMemory([&] { changes = document_.theirChanges(error, refusal); })) {
            return false;
        }
    }
    // Working the merge out checked the edited game in and left nothing checked out.
    if (!changes) {
        showTextAgain(selected);
        showError(refused ? QString::fromStdString(error)
                          : QStringLiteral("Cannot read ") + displayPath(document_.file()) + QStringLiteral("\r\n") +
                                QString::fromStdString(error));
        return false;
    }
    std::vector<bool> takeTheirs;
    if (!changes->merge().conflicts().empty()) {
        MergeReviewDialog review(changes->merge(), displayPath(document_.file().filename()), this);
        if (review.exec() != QDialog::Accepted) {
            showTextAgain(selected);
            return false;
        }
        takeTheirs = review.chosen();
    }
    {
        BusyCursor busy;
        if (!withinMemory([&] { document_.mergeTheirChanges(std::move(*changes), takeTheirs); })) {
            showTextAgain(selected);
            return false;
        }
    }
    diskBar_->hide();
    showDiskChange(); // a change while the user chose is still to come
    showTextAgain(selected);
    if (fromBar) {
        focusList();
    }
    return true;
}

formKIVEditor::DiskChangeAnswer formKIVEditor::askAtSave(const std::filesystem::path& name) {
    const Answer answer = services_.prompts.message(
        this, {caption_,
               displayPath(name) + QStringLiteral(" was changed by another program since it was opened.\r\n"
                                                  "Merge its changes into yours before saving, or overwrite them?"),
               MessageIcon::Question,
               MessageButtons::YesNoCancel,
               Answer::Yes,
               {QStringLiteral("&Merge Their Changes"), QStringLiteral("&Overwrite"), QStringLiteral("Cancel")}});
    switch (answer) {
    case Answer::Yes:
        return mergeTheirChanges() ? DiskChangeAnswer::Merged : DiskChangeAnswer::Cancel;
    case Answer::No:
        return DiskChangeAnswer::Overwrite;
    default:
        // What else can be done stays at hand.
        dismissedStamp_.reset();
        showDiskChange();
        return DiskChangeAnswer::Cancel;
    }
}

} // namespace kiv
