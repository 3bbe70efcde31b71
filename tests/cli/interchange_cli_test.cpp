/*
 * Runs the import, title and discid commands of kivdb on files in a temporary folder and checks
 * status, output and the exact bytes left in the database. The fixture writes a database and an
 * HTML page before each test; a test may overwrite either one, runs a command and reads the files
 * back. Pages and databases hold Windows-1252 bytes, while the printed text is UTF-8.
 */
#include "support/kivdb_run.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kiv::cli {
namespace {

using Outcome = test::KivdbOutcome;

// The two games leave a gap between Alpha and Zulu, so the tests can see where an imported game is
// put.
const std::string kDatabase = "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n"
                              "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n";

// Each row covers one case: a heading across both columns that becomes the category, a cheat with
// two codes, a row with a number cell in front and oddly spaced digits, and a code with wildcards,
// which is left out unless --wildcards is given.
const std::string kPage = "<html><img src=\"logo.gif\"><BR>Crash &amp; Bandicoot<BR>\n"
                          "<table><TR><TD colspan=2><b>Weapons</b></td></tr>\n"
                          "<tr><td>Infinite Ammo</td><td>80012345 0063<br>80012347 0063</td></tr>\n"
                          "<tr><td>12</td><td>Max &eacute;</td><td>8001 2345 FFFF</td></tr>\n"
                          "<tr><td>Wild</td><td>8001???? 0063</td></tr>\n"
                          "</table>";

class InterchangeCommands : public TempFolder {
protected:
    void SetUp() override {
        // The base class goes first, because the paths and files below belong to the folder it
        // looks after.
        TempFolder::SetUp();
        db_ = path("codelist.inf").string();
        page_ = path("page.htm").string();
        write(db_, kDatabase);
        write(page_, kPage);
    }
    static Outcome run(const std::vector<std::string>& words) { return test::runKivdb(words); }

    std::string db_, page_;
};

TEST_F(InterchangeCommands, ImportStoresThePageCheatsUnderThePageTitle) {
    // The lower case id is stored in capitals and the title comes from the page, with &amp;
    // decoded. Crash & Bandicoot lands between Alpha and Zulu, 8001 2345 FFFF is regrouped to
    // 80012345 FFFF, and the é is printed as UTF-8 but stored as the single byte \xE9.
    const Outcome outcome = run({"import", db_, page_, "--id", "slus-00123"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Weapons\\Infinite Ammo\nWeapons\\Max \xC3\xA9\n");
    EXPECT_EQ(read(db_),
              "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n"
              "#Crash & Bandicoot#SLUS-00123\r\n\"Weapons\\Infinite Ammo\r\n80012345 0063\r\n80012347 0063\r\n"
              "\"Weapons\\Max \xE9\r\n80012345 FFFF\r\n"
              "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n");
    // The same page again replaces each entry in its place.
    const std::string once = read(db_);
    EXPECT_EQ(run({"import", db_, page_, "--id", "SLUS-00123"}).status, 0);
    EXPECT_EQ(read(db_), once);
}

TEST_F(InterchangeCommands, ImportWithTypedTitleCategoryAndWildcards) {
    write(page_, "<tr><td colspan=2>Weapons</td><tr><td>Wild</td><td>8001???? 0063<br>8001</td>");
    // Title and category are trimmed, and the typed category goes in front of the one from the
    // page. Alpha exists already under another id, so a second Alpha is added ahead of it instead
    // of merging the two.
    const Outcome outcome = run({"import", db_, page_, "--id", "SCES-00001", "--title", " Alpha ", "--category",
                                 " Cheats ", "--wildcards", "-o", path("out.inf").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Cheats\\Weapons\\Wild\n");
    EXPECT_EQ(read(path("out.inf")),
              "#Alpha#SCES-00001\r\n\"Cheats\\Weapons\\Wild\r\n8001???? 0063\r\n8001???? ????\r\n"
              "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n"
              "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n");
    // With -o the result goes to the other file and the database keeps its bytes.
    EXPECT_EQ(read(db_), kDatabase);
}

TEST_F(InterchangeCommands, ImportWithoutCheatsStillWritesTheDatabase) {
    // The closing .end is left out on purpose: its presence afterwards shows that the file was
    // written, even though no cheat was found and no empty game was added.
    write(db_, "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n");
    write(page_, "<html>nothing to import</html>");
    const Outcome outcome = run({"import", db_, page_, "--id", "SLUS-00001", "--title", "Alpha"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(read(db_), "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n.end\r\n");
}

// Status 1 goes with the messages about a bad id, title or category value, status 2 with the other
// refusals, such as a missing --id, a page without a title or --category without --title.
TEST_F(InterchangeCommands, ImportRefusals) {
    struct Case {
        std::vector<std::string> arguments;
        std::string page;
        int status;
        // Empty means that the error text is not compared, only the status.
        std::string err;
    };
    // A cheat row without any title, so the title has to come from markup put in front or from
    // --title.
    const std::string noTitle = "<tr><td>A</td><td>80012345 0001</td>";
    const std::vector<Case> cases = {
        {{"--id", "SLUS-0012"},
         kPage,
         1,
         "kivdb: The game id is invalid. It should have the format Szxx-0000. / Where z is L or C, and xx is:  / "
         "US for NTSC (US and Canada) / ES for PAL (Europe) / PS for JAP (Japan)\n"},
        {{"--id", "SLPM-00001"}, kPage, 1, "kivdb: The game id is invalid. It should include US, ES or PS code.\n"},
        {{"--id", " "}, kPage, 1, "kivdb: You should provide the id of the game.\n"},
        {{"--id", "SLUS-00001", "--title", "   "}, kPage, 1, "kivdb: Please enter a game title.\n"},
        {{"--id", "SLUS-00001"}, "<font size=+1>&nbsp;</font>" + noTitle, 1, "kivdb: Please enter a game title.\n"},
        {{"--id", "SLUS-00001"},
         "<font size=+1>A#B</font>" + noTitle,
         1,
         "kivdb: Invalid characters in game name. / Do not include # or tabs\n"},
        {{"--id", "SLUS-00001", "--title", "A", "--category", ""}, kPage, 1, "kivdb: Please enter a category name.\n"},
        {{"--id", "SLUS-00001"}, noTitle, 2, ""},
        {{"--id", "SLUS-00001"}, "", 2, ""},
        {{}, kPage, 2, ""},
        {{"--id", "SLUS-00001", "--category", "C"}, kPage, 2, ""},
        {{"--id", "SLUS-00001", "--title", "A\nB"},
         kPage,
         1,
         "kivdb: Invalid characters in game name. / Do not include # or tabs\n"},
        {{"--id", "SLUS-00001", "--title", "A", "--category", "C\r\nD"}, kPage, 2, ""},
        {{"--id", "SLUS-00001", "--title", "\xE2\x82\xAC\xE2\x98\x83"}, kPage, 2, ""},
    };
    for (const Case& c : cases) {
        write(page_, c.page);
        std::vector<std::string> words = {"import", db_, page_};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = run(words);
        const std::string shown = c.arguments.empty() ? std::string("(none)") : c.arguments.back();
        EXPECT_EQ(outcome.status, c.status) << shown << ": " << outcome.err;
        if (!c.err.empty()) {
            EXPECT_EQ(outcome.err, c.err) << shown;
        }
        EXPECT_EQ(outcome.out, "");
        // The database is not written again between cases, so every refusal must leave it
        // untouched for the next one too.
        EXPECT_EQ(read(db_), kDatabase) << shown;
    }
    EXPECT_EQ(run({"import", db_, path("missing.htm").string(), "--id", "SLUS-00001"}).status, 2);
}

TEST_F(InterchangeCommands, TitlePrintsThePageTitle) {
    EXPECT_EQ(run({"title", page_}).out, "Crash & Bandicoot\n");
    // The literal is split after \xC9 because the d of "dition" is a hex digit and would be read
    // as part of the escape.
    write(page_, "<FONT SIZE=+1>\xC9"
                 "dition &Ntilde;</FONT>");
    EXPECT_EQ(run({"title", page_}).out, "\xC3\x89"
                                         "dition \xC3\x91\n");
    // An empty page is no error for title, which prints a blank line, whereas import refuses the
    // same page with status 2.
    write(page_, "");
    const Outcome empty = run({"title", page_});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "\n");
    EXPECT_EQ(run({"title", path("missing.htm").string()}).status, 2);
}

TEST_F(InterchangeCommands, DiscidReadsTheBootLine) {
    const std::string systemCnf = path("SYSTEM.CNF").string();
    // The underscore becomes a hyphen and the dot is dropped, so SLUS_012.34 gives SLUS-01234. A
    // name cut off after one letter still gets its hyphen.
    const std::pair<std::string, std::string> found[] = {
        {"BOOT = cdrom:\\SLUS_012.34;1\r\nTCB = 4\r\n", "SLUS-01234\n"},
        {"BOOT = cdrom:\\S", "S-\n"},
    };
    for (const auto& [bytes, out] : found) {
        write(systemCnf, bytes);
        const Outcome outcome = run({"discid", systemCnf});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, out);
    }
    for (const std::string bytes : {"", "\r\nBOOT = cdrom:\\SLUS_012.34;1", "BOOT = SLUS_012.34", "\x01\x02\xFF"}) {
        write(systemCnf, bytes);
        const Outcome outcome = run({"discid", systemCnf});
        EXPECT_EQ(outcome.status, 2) << bytes;
        EXPECT_EQ(outcome.out, "");
    }
    const std::string missing = path("missing.cnf").string();
    const Outcome notThere = run({"discid", missing});
    EXPECT_EQ(notThere.status, 2);
    EXPECT_EQ(notThere.err, "kivdb: cannot open " + missing + ": the file is missing or empty\n");
    // Relies on the loop above: systemCnf still holds its last entry, which has no id in it.
    EXPECT_EQ(run({"discid", systemCnf}).err, "kivdb: no game ID found in " + systemCnf + "\n");
    EXPECT_EQ(run({"discid", systemCnf, "extra"}).status, 2);
}

} // namespace
} // namespace kiv::cli
