// The shells' completions of kivdb, run by the shells themselves: bash completes what a user types, zsh
// and fish read their scripts without fault.

#include "cli/completions.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

namespace kiv::cli {
namespace {

#if !defined(_WIN32)

TEST(KivdbCompletions, BashCompletesCommandsOptionsValuesAndFiles) {
    test::TempDirectory dir;
    const std::string script = dir.write("kivdb", bashCompletion()).string();
    dir.write("codelist.inf", ".end\r\n");
    // A folder beside the database shows the difference between the cases: --to offers "cheats"
    // alone, while -o and DB go on to a file.
    std::filesystem::create_directory(dir / "cheats");
    // Each line: the words typed so far, the last one being completed; what bash offers.
    const std::pair<std::string, std::string> cases[] = {
        {"kivdb li", "lint"},
        {"kivdb lint codelist.inf --ta", "--target"},
        {"kivdb lint codelist.inf --target ''", "duckstation libretro pcsx"},
        {"kivdb lint codelist.inf --ignore id-", "id-names id-prefix id-unknown"},
        {"kivdb games codelist.inf --region ''", "NTSC PAL JAP ALL"},
        {"kivdb help export", "export export-cheats"},
        {"kivdb check codel", "codelist.inf"},
        {"kivdb cheats codelist.inf ''", ""},
        {"kivdb export-cheats codelist.inf --to ''", "cheats"},
        {"kivdb import-cheats codelist.inf cheats codel", "codelist.inf"},
        {"kivdb sort codelist.inf -o codel", "codelist.inf"},
        {"kivdb add codelist.inf --name ''", ""},
        {"kivdb zap ''", ""},
    };
    // The script is loaded once for all the cases, and the change of folder lets "codel" be
    // completed to a file by its bare name.
    std::string calls = "source '" + script + "'\ncd '" + dir.path().string() + "'\n";
    for (const auto& [typed, offered] : cases) {
        // Does by hand what bash does at the Tab key: it fills in the words and the index of the
        // last one, then calls the function. A '' stands for a word not yet begun. echo prints a
        // line even when nothing is offered, so the output keeps one line per case.
        calls +=
            "COMP_WORDS=(" + typed + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kivdb; echo \"${COMPREPLY[*]}\"\n";
    }
    const test::ProgramRun run = test::runProgram("/bin/bash", {"-c", calls});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string expected;
    for (const auto& [typed, offered] : cases) {
        expected += offered + "\n";
    }
    // Compared as a whole, so a wrong offer and a wrong order of offers both fail.
    EXPECT_EQ(run.out, expected);
}

TEST(KivdbCompletions, ZshAndFishReadTheirScripts) {
    test::TempDirectory dir;
    // -n makes zsh parse the script without running it, so this finds faults of syntax and no
    // others; --no-execute does the same for fish below.
    const test::ProgramRun zsh =
        test::runProgram("/usr/bin/zsh", {"-n", dir.write("_kivdb", zshCompletion()).string()});
    EXPECT_EQ(zsh.exitCode, 0) << zsh.err;
    const test::ProgramRun fish =
        test::runProgram("/usr/bin/fish", {"--no-execute", dir.write("kivdb.fish", fishCompletion()).string()});
    EXPECT_EQ(fish.exitCode, 0) << fish.err;
    // fish takes the script's completions, and offers a command's choices.
    const test::ProgramRun offered = test::runProgram(
        "/usr/bin/fish", {"-c", "source " + (dir / "kivdb.fish").string() + "; complete -C 'kivdb lint db --target '"});
    EXPECT_EQ(offered.exitCode, 0) << offered.err;
    EXPECT_NE(offered.out.find("libretro"), std::string::npos) << offered.out;
}

#endif

} // namespace
} // namespace kiv::cli
