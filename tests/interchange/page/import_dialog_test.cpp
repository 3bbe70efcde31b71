/*
 * Puts the import dialog's rules to the test by feeding it filled-in fields and reading back what
 * it decides. Two builders make the fields, one for the mode that takes the title from the page
 * and one for the mode where title and category are typed. acceptImportDialog then gives either a
 * failure, with a message and the field to focus, or the settings together with the tidied fields.
 * The last test covers the step before that: what openImportDialog puts into the fields, and how
 * typed id characters are changed.
 */
#include "interchange/page/import_dialog.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

ImportDialogFields pageMode(std::string title, std::string id) {
    ImportDialogFields fields;
    fields.pageTitle = std::move(title);
    fields.gameId = std::move(id);
    return fields;
}

ImportDialogFields typedMode(std::string title, std::string category, std::string id) {
    ImportDialogFields fields;
    fields.typedTitleMode = true;
    // A valid page title stays in place, so a typed title of " " is refused only if the dialog
    // reads the typed field.
    fields.pageTitle = "Page title";
    fields.typedTitle = std::move(title);
    fields.category = std::move(category);
    fields.gameId = std::move(id);
    return fields;
}

const std::string kShapeMessage = "The game id is invalid. It should have the format Szxx-0000.\r\n"
                                  "Where z is L or C, and xx is: \r\n"
                                  "US for NTSC (US and Canada)\r\n"
                                  "ES for PAL (Europe)\r\n"
                                  "PS for JAP (Japan)";

TEST(ImportDialog, RefusalsInTheirOrder) {
    struct Case {
        ImportDialogFields fields;
        std::string message;
        ImportDialogField focus;
    };
    // Rows that break several rules fix the order: "A#B" with an empty id reports the title, and a
    // blank category is reported before the empty id. "slus-00001" gets the shape message, so its
    // lower-case "us" passes the region check first. "xUS-00001x" has the right length of 10 and
    // holds US, but its parts sit in the wrong places.
    const Case cases[] = {
        {pageMode("   ", "SLUS-00001"), "Please enter a game title.", ImportDialogField::PageTitle},
        {pageMode("A#B", ""), "Invalid characters in game name.\r\nDo not include # or tabs",
         ImportDialogField::PageTitle},
        {typedMode(" ", "", "SLUS-00001"), "Please enter a game title.", ImportDialogField::TypedTitle},
        {typedMode("A\tB", "", ""), "Invalid characters in game name.\r\nDo not include # or tabs",
         ImportDialogField::TypedTitle},
        {typedMode("A\r\nB", "C", ""), "Invalid characters in game name.\r\nDo not include # or tabs",
         ImportDialogField::TypedTitle},
        {typedMode("Game", "  ", ""), "Please enter a category name.", ImportDialogField::Category},
        {pageMode("Game", "   "), "You should provide the id of the game.", ImportDialogField::GameId},
        {pageMode("Game", "SLPM-00001"), "The game id is invalid. It should include US, ES or PS code.",
         ImportDialogField::GameId},
        {pageMode("Game", "slus-00001"), kShapeMessage, ImportDialogField::GameId},
        {pageMode("Game", "SLUS-0001"), kShapeMessage, ImportDialogField::GameId},
        {pageMode("Game", "SLUS-000012"), kShapeMessage, ImportDialogField::GameId},
        {pageMode("Game", "SLUM-00001"), "The game id is invalid. It should include US, ES or PS code.",
         ImportDialogField::GameId},
        {pageMode("Game", "SLUS-0000A"), kShapeMessage, ImportDialogField::GameId},
        {pageMode("Game", "xUS-00001x"), kShapeMessage, ImportDialogField::GameId},
    };
    for (const Case& c : cases) {
        const ImportDialogAccept accept = acceptImportDialog(c.fields);
        // This has to be an ASSERT, because the next lines read through failure, which an accepted
        // dialog does not fill.
        ASSERT_FALSE(accept.accepted()) << c.message;
        EXPECT_EQ(accept.failure->message, c.message);
        EXPECT_EQ(accept.failure->focus, c.focus) << c.message;
    }
}

TEST(ImportDialog, AcceptsTheSixRegionPrefixes) {
    for (const char* id : {"SLUS-01234", "SLES-01234", "SLPS-01234", "SCUS-01234", "SCES-01234", "SCPS-01234"}) {
        EXPECT_TRUE(acceptImportDialog(pageMode("Game", id)).accepted()) << id;
    }
}

TEST(ImportDialog, ResultsOfBothModes) {
    // Spaces around both values show the difference: the id is trimmed in the settings and in the
    // field, the page title in the settings alone.
    ImportDialogFields page = pageMode("  Page Game ", " SLES-00002 ");
    page.allowWildcards = true;
    const ImportDialogAccept fromPage = acceptImportDialog(page);
    ASSERT_TRUE(fromPage.accepted());
    EXPECT_EQ(fromPage.settings.GameTitle, "Page Game");
    EXPECT_EQ(fromPage.settings.Category, "");
    EXPECT_EQ(fromPage.settings.GameID, "SLES-00002");
    EXPECT_TRUE(fromPage.settings.AllowWildcards);
    EXPECT_EQ(fromPage.fields.pageTitle, "  Page Game "); // the page title field keeps its text
    EXPECT_EQ(fromPage.fields.gameId, "SLES-00002");

    // The backslash belongs to the settings only: " Cheats " becomes "Cheats\" there and "Cheats"
    // in the field.
    const ImportDialogAccept typed = acceptImportDialog(typedMode(" Typed ", " Cheats ", "SCUS-00003"));
    ASSERT_TRUE(typed.accepted());
    EXPECT_EQ(typed.settings.GameTitle, "Typed");
    EXPECT_EQ(typed.settings.Category, "Cheats\\");
    EXPECT_FALSE(typed.settings.AllowWildcards);
    EXPECT_EQ(typed.fields.typedTitle, "Typed");
    EXPECT_EQ(typed.fields.category, "Cheats");
}

TEST(ImportDialog, OpensWithThePageTitleAndTheSelectedGame) {
    // With no game selected the id starts as SLUS-00000, and the title found on the page also
    // serves as the category.
    const ImportDialogFields none = openImportDialog("Found", "", std::nullopt);
    EXPECT_FALSE(none.typedTitleMode);
    EXPECT_EQ(none.pageTitle, "Found");
    EXPECT_EQ(none.category, "Found");
    EXPECT_EQ(none.typedTitle, "");
    EXPECT_EQ(none.gameId, "SLUS-00000");
    const ImportDialogFields selected = openImportDialog("", "Listed", "SLES-00009");
    EXPECT_EQ(selected.typedTitle, "Listed");
    EXPECT_EQ(selected.gameId, "SLES-00009");
    // Letters a to z are raised, while the hyphen and the byte 0xE9 come back unchanged.
    EXPECT_EQ(
        std::string({typedIdCharacter('s'), typedIdCharacter('z'), typedIdCharacter('-'), typedIdCharacter('\xE9')}),
        "SZ-\xE9");
}

} // namespace
} // namespace kiv
