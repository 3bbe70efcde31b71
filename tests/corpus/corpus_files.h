#pragma once
// The real lists of ../shared/corpus, which these tests run on (they are registered only where it is).

#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kiv::test {

inline std::filesystem::path corpusPath(const std::string& name) {
    return std::filesystem::path(KIV_CORPUS_DIR) / name;
}

// The bytes of a file of the corpus; a missing one fails the test that needs it.
inline std::string corpusFile(const std::string& name) {
    const std::filesystem::path path = corpusPath(name);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return TempDirectory::read(path);
}

} // namespace kiv::test
