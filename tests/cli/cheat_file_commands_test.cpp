/*
 * Tests import-cheats and export-cheats from the command line to the bytes on disk, with a
 * database and cheat files in a temporary folder. An import reads cheat files, prints a note for
 * what it cannot carry over and merges the rest into the database; an export turns games into
 * files named after their ID or name. A note is one line of game, cheat, kind and text parted by
 * tabs, and a summary with the counts closes the output. Status 0 means no notes, 1 that there are
 * notes or a name was refused, 2 a usage error or a failed read or write. The last test sends a
 * database through both commands and expects it back unchanged.
 */
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "support/kivdb_run.h"
#include "support/system_reasons.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kiv::cli {
namespace {

using Outcome = test::KivdbOutcome;

// The games stand in order of name, with room between them for an imported one. Alpha has a cheat
// before "Lives", so a test can see that a replaced cheat keeps its place.
const std::string kDatabase = "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n\"Lives\r\n80000000 0001\r\n"
                              "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n";

// The first cheat has an author, for which the database has no field, so its import leaves a note.
// The second has a wild card and a named option, which the database can hold as an extension.
const std::string kDuckStation = "; CHTDB: ; [ Beta (USA) {SLUS-00005} ]\n\n[Infinite Health]\nType = Gameshark\n"
                                 "Activation = EndFrame\nAuthor = Someone\n8005DF0A 0000\n\n[Select Vehicle]\n"
                                 "Type = Gameshark\nActivation = EndFrame\n300CD875 00??\nOption = Interceptor:0x01\n";

// This format carries no game ID, so the file can be stored when the caller gives one and is
// otherwise left out with a note. Its value 0009 differs from the 0001 in the database, which
// makes a replacement visible.
const std::string kLibretro = "cheats = 1\n\ncheat0_desc = \"Lives\"\ncheat0_code = \"80000000+0009\"\n";

class CheatFileCommands : public TempFolder {
protected:
    // The override hides the base's set-up from gtest, so it has to be called here, and before the
    // first use of path().
    void SetUp() override {
        TempFolder::SetUp();
        db_ = path("codelist.inf").string();
        write(db_, kDatabase);
    }
    static Outcome run(const std::vector<std::string>& words) { return test::runKivdb(words); }

    std::string db_;
};

TEST_F(CheatFileCommands, ImportsTheCheatFilesOfAFolderAndReportsEveryLoss) {
    const std::filesystem::path cheats = folder("cheats");
    write(cheats / "SLUS-00005.cht", kDuckStation);
    // The game's name is taken from the file name, less the "(GameShark)" at its end. The note
    // therefore names "Alpha (USA)#", with nothing after the # where the ID would stand.
    write(cheats / "Alpha (USA) (GameShark).cht", kLibretro);
    write(cheats / "notes.txt", "Codes I collected.\n");
    // README.md gets no note while notes.txt does: a text file may hold cheats, so it is opened
    // and found wanting.
    write(cheats / "README.md", "Not a cheat file.\n");
    const Outcome outcome = run({"import-cheats", db_, cheats.string()});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    // A note about a file has no game and no cheat, so its line begins with two tabs. The 2 files
    // are the ones whose format was known, including the one whose game was not imported. The 3
    // notes are the missing ID, the author and the skipped file.
    EXPECT_EQ(outcome.out, "Alpha (USA)#\t\tid-not-carried\tthe file carries no game ID: the game is not imported\n"
                           "Beta (USA)#SLUS-00005\tInfinite Health\tauthor-lost\tAuthor = Someone\n\t\tfile-skipped\t" +
                               (cheats / "notes.txt").string() +
                               ": not a cheat file of a known format\n"
                               "2 cheats imported into 1 game from 2 files, 3 notes\n");
    // Beta is placed between Alpha and Zulu. "Interceptor:0x01" becomes "$01 Interceptor", with
    // two digits to fill the two question marks of the code.
    EXPECT_EQ(read(db_), "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n\"Lives\r\n80000000 0001\r\n"
                         "#Beta (USA)#SLUS-00005\r\n\"Infinite Health\r\n8005DF0A 0000\r\n"
                         "\"Select Vehicle\r\n300CD875 00??\r\n$01 Interceptor\r\n"
                         "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n");
}

// The notes come before the error of a write that fails: what the import found is not lost with it.
TEST_F(CheatFileCommands, ImportPrintsItsNotesBeforeAFailedWrite) {
    const std::filesystem::path cheats = folder("cheats");
    write(cheats / "SLUS-00005.cht", kDuckStation);
    // The folder of the output file does not exist, so the import itself succeeds and the write at
    // its end is what fails.
    const std::string out = path("no folder").string() + "/out.inf";
    const Outcome outcome = run({"import-cheats", db_, cheats.string(), "-o", out});
    EXPECT_EQ(outcome.status, 2);
    // The summary is absent, because nothing was stored that it could count.
    EXPECT_EQ(outcome.out, "Beta (USA)#SLUS-00005\tInfinite Health\tauthor-lost\tAuthor = Someone\n");
    EXPECT_TRUE(outcome.err.starts_with("kivdb: " + out + " couldn't be saved. / ")) << outcome.err;
    EXPECT_EQ(read(db_), kDatabase);
}

TEST_F(CheatFileCommands, AFileOfAFolderThatCannotBeReadIsSkippedWithANote) {
#if defined(_WIN32)
    GTEST_SKIP() << "making a link needs a right Windows gives few users";
#else
    const std::filesystem::path cheats = folder("cheats");
    write(cheats / "SLUS-00005.cht", kDuckStation);
    // A link to a file that does not exist fails to open for any user, whereas a file without read
    // permission would still open for root.
    std::filesystem::create_symlink(cheats / "moved away.cht", cheats / "gone.cht");
    // This link is just as broken, but a .png is not taken for a cheat file. It must leave no
    // note, which keeps the count at 2.
    std::filesystem::create_symlink(cheats / "moved away.png", cheats / "picture.png");
    const Outcome outcome = run({"import-cheats", db_, cheats.string()});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(outcome.out, "Beta (USA)#SLUS-00005\tInfinite Health\tauthor-lost\tAuthor = Someone\n\t\tfile-skipped\t" +
                               (cheats / "gone.cht").string() + ": cannot be read: " + test::missingFileReason() +
                               "\n2 cheats imported into 1 game from 1 file, 2 notes\n");
    EXPECT_NE(read(db_).find("#Beta (USA)#SLUS-00005\r\n"), std::string::npos);
#endif
}

TEST_F(CheatFileCommands, NameAndIdGivenForOneFileStoreIntoThatGame) {
    write(path("lives.cht"), kLibretro);
    const Outcome outcome = run({"import-cheats", db_, path("lives.cht").string(), "--name", " Alpha ", "--id",
                                 "slus-00002", "-o", path("out.inf").string()});
    // With the name and ID given there is no note about a missing ID, and so the status is 0. The
    // name is trimmed and the ID raised to capitals before they are matched with the stored game.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1 cheat imported into 1 game from 1 file, 0 notes\n");
    // The cheat of the same listed name keeps its place and gets the new content.
    EXPECT_EQ(read(path("out.inf")), "#Alpha#SLUS-00002\r\n\"Old\r\n80000000 0000\r\n\"Lives\r\n80000000 0009\r\n"
                                     "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n");
    EXPECT_EQ(read(db_), kDatabase);
}

TEST_F(CheatFileCommands, ImportRefusesWhatItCannotDoBeforeWritingAnything) {
    write(path("lives.cht"), kLibretro);
    // One file with two games. That can be known only once the file has been read, so this refusal
    // comes later than those for the words of the command line.
    write(path("two.txt"), "; [ One {SLUS-00001} ]\n:SLUS-00001\n#A\n80000000 0001\n"
                           "; [ Two {SLUS-00002} ]\n:SLUS-00002\n#B\n80000000 0002\n");
    const std::string lives = path("lives.cht").string();
    // Each case gives the words, the status and the exact error. path("") is the test's folder
    // itself, which does not count as a single file. A name with # is refused with status 1, since
    // that character parts the name from the ID in a key. The case with a missing second file
    // shows that the readable first one is not imported alone.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string err;
    } cases[] = {
        {{"import-cheats", db_}, 2, "kivdb: missing PATH (see kivdb import-cheats --help)\n"},
        {{"import-cheats", db_, lives, "--format", "zip"},
         2,
         "kivdb: unknown format zip (auto, duckstation, chtdb, libretro, pcsx or epsxe) (see kivdb import-cheats "
         "--help)\n"},
        {{"import-cheats", db_, lives, lives, "--id", "SLUS-00001"},
         2,
         "kivdb: --name and --id take a single file (see kivdb import-cheats --help)\n"},
        {{"import-cheats", db_, path("").string(), "--id", "SLUS-00001"},
         2,
         "kivdb: --name and --id take a single file (see kivdb import-cheats --help)\n"},
        {{"import-cheats", db_, lives, "--name", "A#B"},
         1,
         "kivdb: Invalid characters in game name. / Do not include # or tabs\n"},
        {{"import-cheats", db_, lives, path("missing.cht").string()},
         2,
         "kivdb: cannot read " + path("missing.cht").string() + ": " + test::missingFileReason() + "\n"},
        {{"import-cheats", db_, path("two.txt").string(), "--id", "SLUS-00003"},
         2,
         "kivdb: " + path("two.txt").string() + " holds 2 games: one name and ID cannot be given for all of them\n"},
    };
    for (const auto& c : cases) {
        // Names the failing case in the report by its last word, as all the cases share the same
        // assertions.
        SCOPED_TRACE(c.words.back());
        const Outcome outcome = run(c.words);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(read(db_), kDatabase);
    }
}

TEST_F(CheatFileCommands, ExportsEveryGameAndKeepsFilesThatExist) {
    const std::filesystem::path out = folder("out");
    Outcome outcome = run({"export-cheats", db_, "--all", "--format", "duckstation", "--to", out.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "3 cheats exported to 2 files, 0 notes\n");
    // These two lines stand under the title of every exported cheat, whatever its code.
    const std::string shape = "Type = Gameshark\nActivation = EndFrame\n";
    EXPECT_EQ(read(out / "SLUS-00002.cht"),
              "; Alpha\n\n[Old]\n" + shape + "80000000 0000\n\n[Lives]\n" + shape + "80000000 0001\n");
    EXPECT_EQ(read(out / "SLES-00009.cht"), "; Zulu\n\n[Keep]\n" + shape + "80000000 0001\n");

    // The content is nothing the export would write, so it shows whether the file was kept or
    // replaced.
    write(out / "SLES-00009.cht", "mine");
    outcome = run({"export-cheats", db_, "Zulu#SLES-00009", "--format", "duckstation", "--to", out.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Zulu#SLES-00009\t\tfile-exists\t" + (out / "SLES-00009.cht").string() +
                               " exists: kept\n0 cheats exported to 0 files, 1 note\n");
    EXPECT_EQ(read(out / "SLES-00009.cht"), "mine");
    outcome =
        run({"export-cheats", db_, "Zulu#SLES-00009", "--format", "duckstation", "--to", out.string(), "--replace"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(read(out / "SLES-00009.cht"), "; Zulu\n\n[Keep]\n" + shape + "80000000 0001\n");
}

// A file saved into the folder while the export runs is kept; one that cannot be written is a note, the
// games after it are written and the summary is printed before the error.
TEST_F(CheatFileCommands, ExportKeepsWhatAppearsMeanwhileAndGoesOnPastAFailure) {
    write(db_, "#Alpha#SLUS-00002\r\n\"A\r\n80000000 0001\r\n#Folder#SLUS-00003\r\n\"B\r\n80000000 0002\r\n"
               "#Zulu#SLES-00009\r\n\"C\r\n80000000 0003\r\n.end\r\n");
    const std::filesystem::path out = folder("out");
    // A folder that bears the name of the file to be written makes that one write fail, while the
    // files before and after it are unaffected.
    std::filesystem::create_directory(out / "SLUS-00003.cht");
    // The hook writes the file while the export is already at work, so a look into the folder at
    // its start could not have found it.
    setBeforePlacing([&] { write(out / "SLUS-00002.cht", "saved by the emulator"); });
    const Outcome outcome = run({"export-cheats", db_, "--all", "--format", "duckstation", "--to", out.string()});
    // The hook refers to a local variable of this test, so it has to be cleared before the test
    // ends or a later export would call it with a dead reference.
    setBeforePlacing({});
    // The failed write decides the status: it is 2, where the kept file alone would give 1.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "Alpha#SLUS-00002\t\tfile-exists\t" + (out / "SLUS-00002.cht").string() +
                               " exists: kept\nFolder#SLUS-00003\t\tfile-skipped\t" +
                               (out / "SLUS-00003.cht").string() + " cannot be written: Is a directory" +
                               "\n1 cheat exported to 1 file, 2 notes\n");
    EXPECT_EQ(outcome.err, "kivdb: 1 file could not be written (see the notes)\n");
    EXPECT_EQ(read(out / "SLUS-00002.cht"), "saved by the emulator");
    EXPECT_TRUE(std::filesystem::exists(out / "SLES-00009.cht"));
}

// The games given or listed that get no file are named with the reason; a dry run reports the same and
// writes nothing.
TEST_F(CheatFileCommands, EveryGameThatGetsNoFileHasANote) {
    // Alpha can be exported. Wild has a wild card but no list of values to fill it with, so its
    // one cheat falls away and the game with it. Nameless has an empty ID, after which no file can
    // be named.
    write(db_, "#Alpha#SLUS-00002\r\n\"Lives\r\n80000000 0001\r\n#Wild#SLUS-00003\r\n\"Pick\r\n80000000 00??\r\n"
               "#Nameless#\r\n\"Fly\r\n80000000 0002\r\n.end\r\n");
    const std::filesystem::path out = folder("out");
    // The text ends before the reason for the cheat, because the same beginning is compared with
    // the output for two formats.
    const std::string expected = "Wild#SLUS-00003\t\tgame-not-exported\tno cheat of the game can be exported\n"
                                 "Wild#SLUS-00003\tPick\tcheat-not-exported\t";
    const Outcome dry =
        run({"export-cheats", db_, "--all", "--format", "duckstation", "--to", out.string(), "--dry-run"});
    EXPECT_EQ(dry.status, 1);
    EXPECT_TRUE(dry.out.starts_with(expected)) << dry.out;
    // The dry run counts the file it would have written. Its 3 notes are the two for Wild, one for
    // the game and one for the cheat, and the one for Nameless.
    EXPECT_TRUE(dry.out.ends_with("Nameless#\t\tgame-not-exported\tthe game has no ID to name its file after\n"
                                  "1 cheat exported to 1 file, 3 notes\n"))
        << dry.out;
    EXPECT_TRUE(std::filesystem::is_empty(out));
    const Outcome written = run({"export-cheats", db_, "--all", "--format", "duckstation", "--to", out.string()});
    // Comparing the whole output ties the two runs together: a note or a count made in just one of
    // them would show here.
    EXPECT_EQ(written.out, dry.out);
    EXPECT_TRUE(std::filesystem::exists(out / "SLUS-00002.cht"));
    // One such game given by its ID: the export of "0 cheats" says why.
    const Outcome one = run({"export-cheats", db_, "SLUS-00003", "--format", "pcsx", "--to", out.string()});
    EXPECT_TRUE(one.out.starts_with(expected)) << one.out;
    EXPECT_TRUE(one.out.ends_with("\n0 cheats exported to 0 files, 2 notes\n")) << one.out;
}

TEST_F(CheatFileCommands, ExportNamesEachFileOnce) {
    // The IDs clash in two ways: the second begins with the first, and the third equals it. Two of
    // the names are the same as well, which matters for the format whose files are named after the
    // game.
    write(db_, "#Same#SLUS-01536\r\n\"A\r\n80000000 0001\r\n#Same#SLUS-01536CE\r\n\"B\r\n80000000 0002\r\n"
               "#Other#SLUS-01536\r\n\"C\r\n80000000 0003\r\n.end\r\n");
    const std::filesystem::path out = folder("out");
    Outcome outcome = run({"export-cheats", db_, "--all", "--format", "duckstation", "--to", out.string()});
    EXPECT_EQ(outcome.out,
              "Same#SLUS-01536CE\t\tgame-not-exported\tSLUS-01536CE.cht is not written: DuckStation would "
              "load it for SLUS-01536 too\n"
              "Other#SLUS-01536\t\tgame-not-exported\tSLUS-01536.cht is written for an earlier game of this "
              "export already\n1 cheat exported to 1 file, 2 notes\n");
    // Files for libretro bear the game's name, so the IDs no longer clash but the two games called
    // Same do. The second gets "(2)" and all three are written, yet the status is 1.
    outcome = run({"export-cheats", db_, "--all", "--format", "libretro", "--to", out.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(std::filesystem::exists(out / "Same.cht"));
    EXPECT_TRUE(std::filesystem::exists(out / "Same (2).cht"));
    EXPECT_TRUE(std::filesystem::exists(out / "Other.cht"));
}

TEST_F(CheatFileCommands, ExportNamesTheFileAfterAGameNamedOutsideAscii) {
    // The literal is split after \xDC because a hex escape takes in all the hex digits that
    // follow, and the b and e of "ber" would be read as part of it.
    write(db_, "#Caf\xE9 \xDC"
               "ber#SLUS-00001\r\n\"A\r\n80000000 0001\r\n.end\r\n");
    const std::filesystem::path out = folder("out");
    const Outcome outcome = run({"export-cheats", db_, "--all", "--format", "libretro", "--to", out.string()});
    EXPECT_EQ(outcome.out.find("renamed"), std::string::npos) << outcome.out;
    // The database holds é and Ü as the single bytes E9 and DC. The file name has to be the same
    // letters, which in UTF-8 are C3 A9 and C3 9C.
    const std::filesystem::path file = out / pathFromUtf8("Caf\xC3\xA9 \xC3\x9C"
                                                          "ber.cht");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Exactly one entry in the folder rules out a second file under a garbled name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator()), 1);
}

TEST_F(CheatFileCommands, ExportRefusesWhatItCannotDoBeforeWritingAnything) {
    const std::filesystem::path out = folder("out");
    // Keys together with --all get the same error as neither of them. The format epsxe can be
    // imported but not exported, so the list in its message is shorter than the one for import.
    const struct {
        std::vector<std::string> words;
        std::string err;
    } cases[] = {
        {{"export-cheats", db_, "--format", "pcsx"},
         "kivdb: give the games' KEYs or --all (see kivdb export-cheats --help)\n"},
        {{"export-cheats", db_, "Zulu#SLES-00009", "--all", "--format", "pcsx"},
         "kivdb: give the games' KEYs or --all (see kivdb export-cheats --help)\n"},
        {{"export-cheats", db_, "--all"}, "kivdb: missing --format (see kivdb export-cheats --help)\n"},
        {{"export-cheats", db_, "--all", "--format", "epsxe"},
         "kivdb: unknown format epsxe (duckstation, libretro or pcsx) (see kivdb export-cheats --help)\n"},
        {{"export-cheats", db_, "--all", "--format", "pcsx", "--to", ""},
         "kivdb: --to is empty (see kivdb export-cheats --help)\n"},
        {{"export-cheats", db_, "--all", "--format", "pcsx", "--to", path("none").string()},
         "kivdb: " + path("none").string() + " is not a folder\n"},
        {{"export-cheats", db_, "Zulu#SLES-00009", "Nobody#SLUS-00000", "--format", "pcsx", "--to", out.string()},
         "kivdb: no game Nobody#SLUS-00000 in the database\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.words);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, c.err);
        // This bears above all on the last case, the one that names this folder: Zulu exists, but
        // its file must not be written when the key after it is unknown.
        EXPECT_TRUE(std::filesystem::is_empty(out));
    }
}

TEST_F(CheatFileCommands, AnExportedFolderImportsBackIntoTheSameGames) {
    // Picks what is easily lost on the way: a letter outside ASCII, a name with a path in it, a
    // comment, a range of values, and a wild card of one digit whose values must come back as $0
    // and $1 and not as $00 and $01.
    write(db_, "#Caf\xE9 Racer#SLUS-00002\r\n\"Stage\\Stage Select\r\n.Pick one\r\n30045678 00??\r\n?00-1F\r\n"
               "\"Weapon\r\n8001234A 000?\r\n$0 Pistol\r\n$1 Rifle\r\n"
               "#Zulu#SLES-00009\r\n\"Keep\r\n80000000 0001\r\n.end\r\n");
    const std::filesystem::path out = folder("out");
    // Asserted, since an import from an incomplete folder would prove nothing. Status 0 also says
    // that the export had no losses to note.
    ASSERT_EQ(run({"export-cheats", db_, "--all", "--format", "duckstation", "--to", out.string()}).status, 0);
    write(path("empty.inf"), ".end\r\n");
    const Outcome outcome = run({"import-cheats", path("empty.inf").string(), out.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    // The import had no -o, so it wrote into the database that held nothing but its closing line.
    // Equal bytes mean that the order of the games and cheats came back as well.
    EXPECT_EQ(read(path("empty.inf")), read(db_));
}

} // namespace
} // namespace kiv::cli
