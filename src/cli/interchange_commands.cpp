// The commands of the HTML import: import, title.

#include "cli/commands.h"
#include "database/import_store.h"
#include "interchange/page/html_import.h"
#include "interchange/page/import_dialog.h"
#include "interchange/page/page_title.h"

#include <algorithm>

namespace kiv::cli {

namespace {

// The category in database bytes; the dialog's field holds one line, so a line break is refused.
std::optional<std::string> categoryText(const Streams& io, const std::string& argument) {
    std::optional<std::string> bytes = databaseText(io, "--category", argument);
    if (bytes && bytes->find_first_of("\r\n") != std::string::npos) {
        io.err << "kivdb: --category holds a line break\n";
        return std::nullopt;
    }
    return bytes;
}

// The dialog's fields as the command's arguments fill them: --title with --category is the typed title
// mode, --title alone replaces the page's title, and the ID is typed into its field.
std::optional<ImportDialogFields> dialogFields(const Streams& io, const ParsedArguments& args) {
    ImportDialogFields fields;
    // The value is dereferenced without a check, so this may run only when --id was given.
    const std::optional<std::string> id = databaseText(io, "--id", *args.value("--id"));
    if (!id) {
        return std::nullopt;
    }
    fields.gameId = *id;
    // Each character is replaced one for one, so the ID keeps its length.
    std::transform(fields.gameId.begin(), fields.gameId.end(), fields.gameId.begin(), typedIdCharacter);
    fields.allowWildcards = args.has("--wildcards");
    if (const auto title = args.value("--title")) {
        std::optional<std::string> titleText = databaseText(io, "--title", *title);
        if (!titleText) {
            return std::nullopt;
        }
        // A category is looked at only beside a title; importCommand has already refused
        // --category alone, so none is dropped silently here.
        if (const auto category = args.value("--category")) {
            std::optional<std::string> categoryBytes = categoryText(io, *category);
            if (!categoryBytes) {
                return std::nullopt;
            }
            fields.typedTitleMode = true;
            fields.typedTitle = std::move(*titleText);
            fields.category = std::move(*categoryBytes);
        } else {
            fields.pageTitle = std::move(*titleText);
        }
    }
    return fields;
}

} // namespace

// The page is read and the dialog's checks are passed before any cheat is stored, and writeBack
// comes last, so a failure in an earlier step returns without reaching it.
int importCommand(const Streams& io, const ParsedArguments& args) {
    if (args.has("--category") && !args.has("--title")) {
        return usageError(io, "--category needs --title");
    }
    std::optional<ImportDialogFields> fields = dialogFields(io, args);
    Document document;
    FileLock lock;
    // The fields are tested first, so bad arguments end the command before the database is opened.
    // `lock` is a local of the whole function and so lives from the opening of the database until
    // after writeBack.
    if (!fields || !openDatabaseForChange(io, document, args, lock)) {
        return kFailed;
    }
    const std::string& pagePath = args.positionals[1];
    if (!fileExists(pathFromUtf8(pagePath), document.fileSystem())) {
        return cannotOpen(io, pathFromUtf8(pagePath));
    }
    ReadResult page = document.fileSystem().readWholeFile(pathFromUtf8(pagePath));
    if (!page.ok) {
        return fail(io, "cannot read " + pagePath + ": " + page.error);
    }
    if (!args.has("--title")) {
        // The title has to be taken now, because the page's text is moved away when its cheats are
        // read.
        fields->pageTitle = findPageTitle(page.data);
        if (fields->pageTitle.empty()) {
            return fail(io, "no game title found on " + pagePath + " (give one with --title)");
        }
    }
    const ImportDialogAccept accept = acceptImportDialog(std::move(*fields));
    if (!accept.accepted()) {
        // fail() is called for its message only; a refusal by the dialog's rules returns
        // kProblems, unlike an unreadable page.
        fail(io, toUtf8(accept.failure->message));
        return kProblems;
    }
    const ImportSettings& settings = accept.settings;
    const std::vector<Cheat> cheats = readPageCheats(std::move(page.data), settings.Category, settings.AllowWildcards);
    const ImportStoreResult stored = storeImportedCheats(document, importTargetOf(settings), cheats, 0);
    // The descriptions are printed only after the write has succeeded, so the list does not name
    // cheats whose write failed.
    if (const int written = writeBack(io, document, args); written != kDone) {
        return written;
    }
    std::string descriptions;
    for (const std::size_t i : stored.stored) {
        // `stored` holds indexes into `cheats`, so that list must stay unchanged between storing
        // and this loop.
        descriptions.append(cheats[i].description).append("\n");
    }
    reportStream(io, args) << toUtf8(descriptions);
    return kDone;
}

int titleCommand(const Streams& io, const ParsedArguments& args) {
    const std::string& pagePath = args.positionals[0];
    const ReadResult page = realFileSystem().readWholeFile(pathFromUtf8(pagePath));
    if (!page.ok) {
        return fail(io, "cannot read " + pagePath + ": " + page.error);
    }
    // An empty title is printed as it is and the command still ends with kDone, whereas
    // importCommand treats one as a failure.
    printLine(io, findPageTitle(page.data));
    return kDone;
}

} // namespace kiv::cli
