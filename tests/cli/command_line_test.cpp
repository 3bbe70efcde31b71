// kivdb's command line as a user types it: help for every command, mistyped names, the forms of an
// option's value, and the usage errors that say what is missing.

#include "cli/command_record.h"
#include "support/kivdb_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

namespace kiv::cli {
namespace {

TEST(KivdbCommandLine, EveryCommandExplainsItself) {
    // The commands come from the program's own table, so one that is added there is tested without
    // a change here.
    for (const CommandRecord& command : commandTable()) {
        const test::KivdbOutcome asked = test::runKivdb({command.name, "--help"});
        EXPECT_EQ(asked.status, 0) << command.name;
        EXPECT_EQ(asked.err, "") << command.name;
        EXPECT_TRUE(asked.out.starts_with("usage: kivdb " + command.name + " ")) << asked.out;
        for (const OptionRecord& option : command.options) {
            // The spaces on both sides ask for the whole word, so a longer option that begins with
            // the same letters does not pass for this one.
            EXPECT_NE(asked.out.find(" " + option.name + " "), std::string::npos) << command.name << " " << option.name;
        }
        for (const PositionalRecord& positional : command.positionals) {
            EXPECT_NE(asked.out.find("  " + positional.name + " "), std::string::npos) << command.name;
        }
        // The same help three ways, whatever else the line holds.
        EXPECT_EQ(test::runKivdb({"help", command.name}).out, asked.out);
        // Here -h stands next to an unknown option and before any missing words, and the help must
        // still win over the usage error.
        EXPECT_EQ(test::runKivdb({command.name, "some.inf", "-h", "--bogus"}).out, asked.out);
    }
    const test::KivdbOutcome all = test::runKivdb({"help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, test::runKivdb({"--help"}).out);
}

TEST(KivdbCommandLine, UsageErrorsNameWhatIsWrongAndWhatWasMeant) {
    // Each pair holds the words and the message without the "kivdb: " before it and the line end
    // after it. "lnt" is near enough to "lint" for a suggestion, "zap" is near to nothing.
    // "--plan" belongs to merge, and sort does not know it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"lnt", "db.inf"}, "unknown command lnt: did you mean lint? (see kivdb --help)"},
        {{"Sort", "db.inf"}, "unknown command Sort: did you mean sort? (see kivdb --help)"},
        {{"help", "exprot-cheats"}, "unknown command exprot-cheats: did you mean export-cheats? (see kivdb --help)"},
        {{"zap", "db.inf"}, "unknown command zap (see kivdb --help)"},
        {{"lint", "db.inf", "--targt", "pcsx"},
         "unknown option --targt: did you mean --target? (see kivdb lint --help)"},
        // Within the count of positional words, too, when it is that close to an option.
        {{"cheats", "db.inf", "--jsn"}, "unknown option --jsn: did you mean --json? (see kivdb cheats --help)"},
        {{"lint", "db.inf", "--target", "duckstaton"},
         "unknown target duckstaton: did you mean duckstation? (duckstation, libretro or pcsx) (see kivdb lint "
         "--help)"},
        {{"show", "db.inf"}, "missing KEY and NAME (see kivdb show --help)"},
        {{"add"}, "missing DB (see kivdb add --help)"},
        {{"diff", "a.inf"}, "missing B (see kivdb diff --help)"},
        {{"sort", "db.inf", "--plan"}, "unknown option --plan (see kivdb sort --help)"},
        {{"merge", "db.inf", "o.inf", "--plan=yes"}, "--plan takes no value (see kivdb merge --help)"},
        {{"lint", "db.inf", "--target=pcsx", "--target", "pcsx"}, "--target given twice (see kivdb lint --help)"},
        {{"discid", "a", "b"}, "unexpected argument b (see kivdb discid --help)"},
    };
    for (const auto& [words, message] : cases) {
        const test::KivdbOutcome outcome = test::runKivdb(words);
        // The databases named in the cases are not created, as the words are judged before a file
        // is opened.
        EXPECT_EQ(outcome.status, 2) << words.front();
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "kivdb: " + message + "\n");
    }
}

TEST(KivdbCommandLine, ValuesComeAfterAnEqualsSignAndNamesInAnyLetterCase) {
    test::TempDirectory dir;
    // The two IDs belong to different regions, so a filter can pick one game. The cheat y has no
    // code.
    const std::string db =
        dir.write("db.inf", "#A#SLUS-00001\r\n\"x\r\n80000000 0001\r\n#B#SLES-00002\r\n\"y\r\n.end\r\n").string();
    EXPECT_EQ(test::runKivdb({"games", db, "--region=pal"}).out, "B\tSLES-00002\n");
    EXPECT_EQ(test::runKivdb({"games", db, "--find=#A"}).out, "A\tSLUS-00001\n");
    // Nothing after the equals sign is an empty value and not a missing one, and an empty search
    // matches both games.
    EXPECT_EQ(test::runKivdb({"games", db, "--find="}).out, "A\tSLUS-00001\nB\tSLES-00002\n");
    EXPECT_EQ(test::runKivdb({"lint", db, "--target=DuckStation"}).status, 0);
    // Anything but 2 will do: the test asks whether "PCSX" is accepted as a format, not whether
    // the export has notes. The file looked for next shows that it did run.
    EXPECT_NE(test::runKivdb({"export-cheats", db, "--all", "--format", "PCSX", "--to", dir.path().string()}).status,
              2);
    EXPECT_TRUE(std::filesystem::exists(dir / "SLUS-00001.cht"));
    // After "--" a word is a name, whatever it looks like.
    EXPECT_EQ(test::runKivdb({"cheats", db, "--", "--json"}).err,
              "kivdb: no game with the ID --json in the database\n");
}

} // namespace
} // namespace kiv::cli
