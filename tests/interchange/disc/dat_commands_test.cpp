// The DAT on the cheat file commands: a libretro-database folder imported with IDs, a RetroArch export
// named as RetroArch loads it, and the lint of names and IDs.

#include "interchange/disc/dat_identity.h"
#include "support/kivdb_run.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using test::runKivdb;

// The entries cover the ways a name and a serial can relate: one title with a disc per region, two
// discs of one game with different serials, two revisions sharing a serial, and a disc without
// any. The raw string needs its own delimiter, because a quoted name such as "Tomb Raider (USA)"
// holds the bracket and quote that would end a plain one.
constexpr std::string_view kDat = R"dat(clrmamepro ( name "Sony - PlayStation" )
game ( name "Crash Bandicoot (USA)" region "USA" serial "SCUS-94900" )
game ( name "Crash Bandicoot (Europe, Australia)" region "Europe" serial "SCES-00344" )
game ( name "Alone in the Dark - The New Nightmare (USA) (Disc 1)" serial "SLUS-01201" )
game ( name "Alone in the Dark - The New Nightmare (USA) (Disc 2)" serial "SLUS-01377" )
game ( name "Tomb Raider (USA)" serial "SLUS-00152" )
game ( name "Tomb Raider (USA) (Rev 1)" serial "SLUS-00152" )
game ( name "No Serial (USA)" )
)dat";

// A RetroArch cheat file with one cheat, switched off. The code's address and value are joined by
// a plus sign, which the import has to turn into the database's space.
std::string libretroFile(std::string_view cheat, std::string_view code) {
    return "cheats = 1\n\ncheat0_desc = \"" + std::string(cheat) + "\"\ncheat0_code = \"" + std::string(code) +
           "\"\ncheat0_enable = false\n";
}

TEST(DatIdentity, ANameFindsItsDisc) {
    const DatTable dat = readDat(kDat).table;
    struct Case {
        std::string_view name;
        std::string id;
        std::size_t others;
    };
    // The last number counts the further discs that fit the name but carry another ID. "(Japan,
    // USA)" finds no Japanese disc and goes on to USA, while "(Japan)" alone gives nothing
    // although the title is known: a title without a fitting region is no match.
    const Case cases[] = {
        {"Crash Bandicoot (USA)", "SCUS-94900", 0},
        {"crash bandicoot (europe, australia)", "SCES-00344", 0}, // the whole name, letter case aside
        {"Crash Bandicoot (Europe)", "SCES-00344", 0},            // a region of the disc's
        {"Crash Bandicoot (Japan, USA)", "SCUS-94900", 0},        // the first region a disc has
        {"Alone in the Dark - The New Nightmare (USA) (Disc 2)", "SLUS-01377", 0},
        {"Alone in the Dark - The New Nightmare (USA)", "SLUS-01201", 1}, // both discs fit: the first, noted
        {"Tomb Raider (USA) (Rev 2)", "SLUS-00152", 0},                   // two discs of one serial are no doubt
        {"Unknown Game (USA)", "", 0},
        {"No Serial (USA)", "", 0},
        {"Crash Bandicoot (Japan)", "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<DatIdentity> found = identityFromDat(dat, c.name);
        // No result at all is compared as an empty ID with no others, which is what the rows with
        // "" expect.
        EXPECT_EQ(found ? found->id : "", c.id) << c.name;
        EXPECT_EQ(found ? found->others.size() : 0, c.others) << c.name;
    }
    EXPECT_EQ(titleOf("Tomb Raider (USA, Europe) (Rev 1)"), "Tomb Raider");
    // Only the bracket with the regions is split at its commas; "Rev 1" must not be taken for a
    // region.
    EXPECT_EQ(regionsOf("Tomb Raider (USA, Europe) (Rev 1)"), (std::vector<std::string>{"USA", "Europe"}));
}

class DatCommands : public TempFolder {
protected:
    // An override replaces the base's SetUp, so it has to be called here, before the first write
    // into the folder. The database starts with its end line alone, so whatever a test finds in it
    // came from that test.
    void SetUp() override {
        TempFolder::SetUp();
        write(path("psx.dat"), std::string(kDat));
        write(path("db.inf"), ".end\r\n");
    }
    std::string arg(const std::string& name) const { return path(name).string(); }
};

TEST_F(DatCommands, ALibretroDatabaseFolderImportsWithIds) {
    folder("cht");
    // The files carry no game ID, so the file name is the only link to the DAT. The device in the
    // last brackets, such as "(GameShark)", must be dropped before the name is looked up and
    // stored.
    write(path("cht/Crash Bandicoot (USA) (GameShark).cht"), libretroFile("Infinite Lives", "8005DF0A+0000"));
    write(path("cht/Alone in the Dark - The New Nightmare (USA) (GameShark).cht"),
          libretroFile("Infinite Ammo", "80012345+0063"));
    write(path("cht/Unknown Game (USA) (Xploder).cht"), libretroFile("Max Money", "80054321+FFFF"));
    const auto run = runKivdb({"import-cheats", arg("db.inf"), arg("cht"), "--dat", arg("psx.dat")});
    EXPECT_EQ(run.status, 1) << run.err;
    // Only games with something to tell get a line, so Crash Bandicoot is missing here. The
    // ambiguous game is noted but still imported, the unknown one is noted and left out: three
    // files give two games and two notes, and notes make the exit status 1.
    EXPECT_EQ(
        run.out,
        "Alone in the Dark - The New Nightmare (USA)#SLUS-01201\t\tid-ambiguous\tthe DAT's SLUS-01201 (Alone in the "
        "Dark - The New Nightmare (USA) (Disc 1)) taken; SLUS-01377 (Alone in the Dark - The New Nightmare (USA) "
        "(Disc 2)) fit the name as well\n"
        "Unknown Game (USA)#\t\tid-not-carried\tthe file carries no game ID: the game is not imported\n"
        "2 cheats imported into 2 games from 3 files, 2 notes\n");
    const std::string db = read(path("db.inf"));
    EXPECT_NE(db.find("#Crash Bandicoot (USA)#SCUS-94900\r\n\"Infinite Lives\r\n8005DF0A 0000\r\n"), std::string::npos)
        << db;
    EXPECT_NE(db.find("#Alone in the Dark - The New Nightmare (USA)#SLUS-01201\r\n"), std::string::npos);

    // Without the DAT the files carry no ID, as before.
    write(path("db.inf"), ".end\r\n");
    // The database was emptied again first, so the counts do not depend on the import above. Now
    // each of the three files ends in a note.
    const auto plain = runKivdb({"import-cheats", arg("db.inf"), arg("cht")});
    EXPECT_NE(plain.out.find("0 cheats imported into 0 games from 3 files, 3 notes"), std::string::npos) << plain.out;
}

TEST_F(DatCommands, ARetroArchExportIsNamedAsRetroArchLoadsIt) {
    // Two games share SLUS-00152. The one already called "Tomb Raider (USA) (Rev 1)" keeps that
    // disc's name, and plain "Tomb Raider" gets the other, "Tomb Raider (USA)"; one name for both
    // would let one file overwrite the other. Homebrew has an ID the DAT lacks, so it keeps its
    // own name and causes the only note.
    write(path("db.inf"), "#Crash Bandicoot#SCUS-94900\r\n\"Infinite Lives\r\n8005DF0A 0000\r\n"
                          "#Tomb Raider (USA) (Rev 1)#SLUS-00152\r\n\"Infinite Health\r\n80012345 0063\r\n"
                          "#Tomb Raider#SLUS-00152\r\n\"Infinite Air\r\n80012347 0063\r\n"
                          "#Homebrew#SLUS-99999\r\n\"Max\r\n80012349 0001\r\n.end\r\n");
    folder("cheats");
    const auto run = runKivdb({"export-cheats", arg("db.inf"), "--all", "--format", "libretro", "--to", arg("cheats"),
                               "--dat", arg("psx.dat"), "--layout", "retroarch", "--core", "Beetle PSX"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("Homebrew#SLUS-99999\t\tid-unknown\tthe DAT lists no disc of SLUS-99999: the file is named "
                           "after the game\n"),
              std::string::npos)
        << run.out;
    // Named after the DAT's discs; the revisions the database holds apart each under its own name.
    for (const char* name :
         {"Crash Bandicoot (USA).cht", "Tomb Raider (USA) (Rev 1).cht", "Tomb Raider (USA).cht", "Homebrew.cht"}) {
        EXPECT_TRUE(std::filesystem::exists(path("cheats/Beetle PSX") / name)) << name;
    }
    EXPECT_NE(read(path("cheats/Beetle PSX/Crash Bandicoot (USA).cht")).find("cheat0_desc = \"Infinite Lives\""),
              std::string::npos);
    // This cheat belongs to plain "Tomb Raider", so finding it proves that the two games of one
    // serial were not swapped or merged.
    EXPECT_NE(read(path("cheats/Beetle PSX/Tomb Raider (USA).cht")).find("Infinite Air"), std::string::npos);

    const std::pair<std::vector<std::string>, std::string> usage[] = {
        {{"--layout", "retroarch"}, "--layout retroarch needs --core NAME"},
        {{"--layout", "retroarch", "--core", "../up"}, "--core must name one folder"},
        {{"--core", "X"}, "--core goes with --layout retroarch"},
        {{"--layout", "tree"}, "unknown layout tree (flat or retroarch)"},
    };
    // Each row is added to a command that is complete without it, so the refusal can only come
    // from the row's own options. Wrong usage exits with 2, apart from the 1 for notes.
    for (const auto& [words, error] : usage) {
        std::vector<std::string> command = {"export-cheats", arg("db.inf"), "--all",      "--format",
                                            "libretro",      "--to",        arg("cheats")};
        command.insert(command.end(), words.begin(), words.end());
        const auto refused = runKivdb(command);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(error), std::string::npos) << refused.err;
    }
    const auto duck = runKivdb({"export-cheats", arg("db.inf"), "--all", "--format", "duckstation", "--to",
                                arg("cheats"), "--layout", "retroarch", "--core", "X"});
    EXPECT_NE(duck.err.find("--layout retroarch writes libretro files"), std::string::npos) << duck.err;
}

TEST_F(DatCommands, LintChecksIdsAndNamesOnlyWithTheDat) {
    // "(usa)" differs from the DAT only in letter case and must not be reported. The other two
    // games give one finding each.
    write(path("db.inf"), "#Crash Bandicoot (usa)#SCUS-94900\r\n\"A\r\n80000000 0001\r\n"
                          "#Tomb Raider#SLUS-00152\r\n\"A\r\n80000000 0001\r\n"
                          "#Homebrew#SLUS-99999\r\n\"A\r\n80000000 0001\r\n.end\r\n");
    const auto run = runKivdb({"lint", arg("db.inf"), "--dat", arg("psx.dat")});
    EXPECT_EQ(run.status, 1);
    // The closing line counts the games that have findings, not all three that were looked at. A
    // serial with several discs lists every name it could have.
    EXPECT_EQ(run.out, "name-differs\tTomb Raider#SLUS-00152\t\tthe DAT names SLUS-00152 \"Tomb Raider (USA)\", "
                       "\"Tomb Raider (USA) (Rev 1)\"\n"
                       "id-unknown\tHomebrew#SLUS-99999\t\tno disc of the DAT has the ID SLUS-99999\n"
                       "2 findings in 2 games\n");
    const auto plain = runKivdb({"lint", arg("db.inf")});
    EXPECT_EQ(plain.out, "0 findings in 0 games\n");
}

} // namespace
} // namespace kiv
