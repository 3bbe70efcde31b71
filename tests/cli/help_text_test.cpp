// kivdb's own texts against each other: the manual page describes every command that --help lists.

#include "support/kivdb_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace kiv::cli {
namespace {

std::string manualPage() {
    std::ifstream file(KIV_MAN_PAGE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The command names of the synopsis lines "  kivdb NAME ...".
std::set<std::string> helpCommands() {
    std::set<std::string> names;
    std::istringstream lines(test::runKivdb({"--help"}).out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string program, name;
        if (words >> program >> name && program == "kivdb" && name.rfind("--", 0) != 0) {
            names.insert(name);
        }
    }
    return names;
}

TEST(KivdbTexts, TheManualHasAnEntryForEveryCommandOfTheHelp) {
    const std::string manual = manualPage();
    ASSERT_FALSE(manual.empty()) << KIV_MAN_PAGE;
    const std::set<std::string> names = helpCommands();
    ASSERT_GE(names.size(), 17U);
    for (const std::string& name : names) {
        std::string shown;
        for (const char c : name) {
            shown += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        // Each command is a tagged paragraph of its own, else its text runs into the one before.
        EXPECT_NE(manual.find(".TP\n\\fB" + shown + "\\fR\n"), std::string::npos) << name;
    }
}

} // namespace
} // namespace kiv::cli
