// Tools > Identify Disc Image... and Choose DAT File..., and the "Game ID:" button's disc images.

#include "window/main/form_kiv_editor.h"

#include "database/layout.h"
#include "interchange/disc/disc_id.h"
#include "interchange/formats/imported_game.h"
#include "window/panels/cheat_editor_panel.h"
#include "window/widgets/database_text.h"
#include "window/widgets/status_line.h"

#include <QFileInfo>

namespace kiv {

// The image's ID alone decides where this leads: a game that has it is selected in the lists,
// otherwise the user may start a new cheat for it. An empty result from askDiscImageId ends it
// silently, an error text ends it with a message.
void formKIVEditor::identifyImage() {
    const std::optional<DiscImageId> found = askDiscImageId(
        services_.prompts, this, QStringLiteral("Identify Disc Image"), dat_.table(services_.prompts, this, caption_));
    if (!found) {
        return;
    }
    if (!found->error.isEmpty()) {
        showError(found->error);
        return;
    }
    // The DAT file's name plays no part in the search, so a game stored under another title is
    // still found.
    if (const std::optional<std::string> key = firstGameOfId(document_.text(), found->id)) {
        showFound(*key, {});
        return;
    }
    bool changed = false;
    const std::string name = storedGameName(found->datName, changed);
    // With a name the question reads "Name (ID)"; a disc without one is shown by its ID only.
    const QString disc = name.empty() ? toQString(found->id) : toQString(name + " (" + found->id + ")");
    const Answer answer =
        services_.prompts.message(this, {caption_, disc + QStringLiteral(" is not in the database.\r\nAdd it?"),
                                         MessageIcon::Question, MessageButtons::YesNo, Answer::Yes});
    if (answer != Answer::Yes) {
        return;
    }
    // The adding mode with the disc's name and ID filled in: the first cheat saved creates the game.
    if (!state_.adding()) {
        // Called while already adding, addCommand would store the fields as a new cheat.
        addCommand();
    }
    // This has to follow addCommand, which fills in the selected game's name and ID. Without a
    // name the key is "#" and the ID.
    showGame(name + "#" + found->id);
    editor_->focusField(name.empty() ? CheatField::GameName : CheatField::Description);
}

void formKIVEditor::chooseDatFile() {
    const QString current = dat_.path();
    const QString chosen =
        services_.prompts.openFile(this, {QStringLiteral("DAT Files (*.dat;*.xml)|*.dat;*.xml|All files (*.*)|*.*"),
                                          QStringLiteral("Choose DAT File"),
                                          current.isEmpty() ? QString() : QFileInfo(current).path(),
                                          {}});
    if (chosen.isEmpty()) {
        return;
    }
    // A value here is the reason for the failure; an empty optional means the file was taken.
    if (const std::optional<std::string> error = dat_.choose(chosen)) {
        // One arg call fills both places, so a "%2" within the path stays as it is.
        showError(QStringLiteral("%1 is not a DAT file: %2").arg(chosen, QString::fromStdString(*error)));
        return;
    }
    inform(QStringLiteral("%1 lists %2 discs. It names discs from now on.")
               .arg(QFileInfo(chosen).fileName())
               .arg(dat_.table(services_.prompts, this, caption_)->discs().size()));
}

// The drives are asked first, and a disc image only when they give no ID.
void formKIVEditor::onGetIdClicked() {
    std::string id = getId(services_.discDrives, document_.fileSystem());
    if (id.empty()) {
        // No drive holds a disc: the ID may come from a disc image instead.
        const std::optional<DiscImageId> found =
            askDiscImageId(services_.prompts, this, QStringLiteral("Game ID from a Disc Image"),
                           dat_.table(services_.prompts, this, caption_));
        if (found && !found->error.isEmpty()) {
            showError(found->error);
        }
        if (found) {
            id = found->id;
        }
    }
    // With no ID from either source the field keeps what it holds.
    if (!id.empty()) {
        editor_->setGameId(toQString(id));
    }
}

} // namespace kiv
