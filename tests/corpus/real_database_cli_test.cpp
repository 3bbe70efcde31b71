// kivdb on the real list.

#include "cli/kivdb.h"
#include "corpus_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kiv::cli {
namespace {

TEST(RealDatabaseCli, CheckReadsEveryCheat) {
    std::ostringstream out, err;
    EXPECT_EQ(runKivdb({"check", test::corpusPath("real-codelist-ext.inf").string()}, out, err), 1);
    const std::string report = out.str();
    EXPECT_EQ(report.find("cannot be read under its listed name"), std::string::npos);
    // The leading line feed pins the count to the start of a line, so 150154 could not pass for
    // 50154. The number of invalid cheats is left open.
    EXPECT_NE(report.find("\n50154 cheats in 4215 games checked, "), std::string::npos);
}

} // namespace
} // namespace kiv::cli
