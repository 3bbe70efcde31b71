/*
 * Fills the fields the import dialog opens with and checks them when it is accepted.
 * acceptImportDialog takes the fields by value, tests the title, then in typed title mode the
 * category, then the ID, and keeps the first failure with its message and the field to focus. The
 * check helpers give nothing when a text passes, so an empty failure is what counts as accepted.
 * No state is kept between calls.
 */
#include "interchange/page/import_dialog.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/cheat_validation.h"

#include <array>

namespace kiv {

namespace {

constexpr std::string_view kNoTitle = "Please enter a game title.";
constexpr std::string_view kNoCategory = "Please enter a category name.";
constexpr std::string_view kNoRegion = "The game id is invalid. It should include US, ES or PS code.";

// "#" splits a header line into name and ID, a tab is refused in every game name, and a line break would
// split the header line.
bool holdsInvalidNameCharacter(std::string_view title) {
    return title.find_first_of("#\t\r\n") != std::string_view::npos;
}

// Letter case is ignored here but counts in hasIdShape, so "slus-00000" passes this test and is
// then refused with the format message.
bool holdsRegion(std::string_view id) {
    return containsNoCase(id, "US-") || containsNoCase(id, "ES-") || containsNoCase(id, "PS-");
}

// S[LC][PEU]S-[0-9][0-9][0-9][0-9][0-9], case counting, over the whole text.
bool hasIdShape(std::string_view id) {
    // One entry per position, listing the characters allowed there: "SCES-12345" fits, while
    // "SLUS-1234" already fails on its length of 9.
    static constexpr std::array<std::string_view, 10> kPlaces = {
        "S", "LC", "PEU", "S", "-", "0123456789", "0123456789", "0123456789", "0123456789", "0123456789"};
    if (id.size() != kPlaces.size()) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (kPlaces[i].find(id[i]) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::optional<ImportDialogFailure> checkTitle(const ImportSettings& settings, ImportDialogField field) {
    if (settings.GameTitle.empty()) {
        return ImportDialogFailure{std::string(kNoTitle), field};
    }
    if (holdsInvalidNameCharacter(settings.GameTitle)) {
        return ImportDialogFailure{std::string(kInvalidGameNameMessage), field};
    }
    return std::nullopt;
}

// The region is tested before the full shape so that its own message can appear: "SLJS-00000" gets
// the region message, "SLUS-12" the format message.
std::optional<ImportDialogFailure> checkId(std::string_view id) {
    const auto failure = [](std::string_view message) {
        return ImportDialogFailure{std::string(message), ImportDialogField::GameId};
    };
    if (id.empty()) {
        return failure(kNoGameIdMessage);
    }
    if (!holdsRegion(id)) {
        return failure(kNoRegion);
    }
    if (!hasIdShape(id)) {
        return failure(kGameIdFormatMessage);
    }
    return std::nullopt;
}

} // namespace

ImportDialogAccept acceptImportDialog(ImportDialogFields fields) {
    ImportDialogAccept result;
    ImportSettings& settings = result.settings;
    if (!fields.typedTitleMode) {
        // Only the setting is trimmed in this mode; the page title field goes back as it was
        // typed.
        settings.GameTitle = trimSpaces(fields.pageTitle);
        result.failure = checkTitle(settings, ImportDialogField::PageTitle);
    } else {
        fields.typedTitle = trimSpaces(fields.typedTitle);
        fields.category = trimSpaces(fields.category);
        settings.GameTitle = fields.typedTitle;
        result.failure = checkTitle(settings, ImportDialogField::TypedTitle);
        if (!result.failure && fields.category.empty()) {
            result.failure = ImportDialogFailure{std::string(kNoCategory), ImportDialogField::Category};
        }
        // The backslash separates the category from what follows it in a cheat's description. This
        // is set even after a failure, so the settings count only when there is none.
        settings.Category = fields.category + "\\";
    }
    if (!result.failure) {
        fields.gameId = trimSpaces(fields.gameId);
        result.failure = checkId(fields.gameId);
    }
    if (!result.failure) {
        settings.GameID = fields.gameId;
        settings.AllowWildcards = fields.allowWildcards;
    }
    // The fields are moved out last, after the settings have taken their copies.
    result.fields = std::move(fields);
    return result;
}

ImportDialogFields openImportDialog(std::string_view pageTitle, std::string_view selectedName,
                                    std::optional<std::string_view> selectedId) {
    ImportDialogFields fields;
    fields.pageTitle = pageTitle;
    fields.category = pageTitle;
    fields.typedTitle = selectedName;
    // The default stands in only when no ID is passed; an ID that is present but empty stays
    // empty.
    fields.gameId = selectedId.value_or("SLUS-00000");
    return fields;
}

char typedIdCharacter(char typed) {
    // Capitals lie 32 below their small letters in ASCII, so 'c' (99) becomes 'C' (67); other
    // characters pass unchanged.
    return typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 32) : typed;
}

} // namespace kiv
