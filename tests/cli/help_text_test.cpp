// kivdb's own texts against each other: the manual page shows the synopsis of the command records, and
// describes every command.

#include "cli/command_record.h"
#include "support/kivdb_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace kiv::cli {
namespace {

std::string manualPage() {
    std::ifstream file(KIV_MAN_PAGE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A line as the reader sees it: the font changes and escapes of the manual left out, spaces run together.
std::string plain(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(" +"), " ");
    return line.substr(line.starts_with(" ") ? 1 : 0);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    return all;
}

TEST(KivdbTexts, TheManualShowsTheSynopsisOfTheHelp) {
    const std::string manual = manualPage();
    ASSERT_FALSE(manual.empty()) << KIV_MAN_PAGE;
    const std::size_t start = manual.find(".SH SYNOPSIS\n.nf\n");
    const std::size_t end = manual.find(".fi\n", start);
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> shown;
    for (const std::string& line : lines(manual.substr(start, end - start))) {
        if (!line.starts_with(".")) {
            shown.push_back(plain(line));
        }
    }
    std::vector<std::string> synopsis;
    for (const std::string& line : lines(test::runKivdb({"--help"}).out)) {
        if (line.starts_with("  ")) {
            synopsis.push_back(plain(line));
        }
    }
    EXPECT_EQ(shown, synopsis);
}

TEST(KivdbTexts, TheManualHasAnEntryForEveryCommand) {
    const std::string manual = manualPage();
    for (const CommandRecord& command : commandTable()) {
        std::string shown;
        for (const char c : command.name) {
            shown += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        // Each command is a tagged paragraph of its own, else its text runs into the one before.
        EXPECT_NE(manual.find(".TP\n\\fB" + shown + "\\fR\n"), std::string::npos) << command.name;
    }
}

} // namespace
} // namespace kiv::cli
