/*
 * Gives a test a folder under the system's temporary directory, named from the test's name and the
 * run's random seed, and clears it both before and after the test.
 */
#pragma once
// A fresh folder for one test, removed afterwards, with whole-file reads and writes of bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kiv {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        root_ = std::filesystem::temp_directory_path() /
                ("kiv-" + std::string(unit.current_test_info()->name()) + "-" + std::to_string(unit.random_seed()));
        // A run that broke off before TearDown can leave a folder of this name, and
        // create_directories would accept it with its old files.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path path(const std::string& name) const { return root_ / name; }
    std::filesystem::path folder(const std::string& name) const {
        std::filesystem::create_directories(root_ / name);
        return root_ / name;
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        // The unnamed stream is closed at the end of the statement, so the bytes can be read back
        // at once.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::filesystem::path root_;
};

} // namespace kiv
