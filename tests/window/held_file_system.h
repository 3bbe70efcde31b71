#pragma once
// The real file layer, except that reading or writing one file waits until the test lets it go on: a
// long run held in its middle, for as long as a test needs to press Cancel.

#include "support/forwarding_file_system.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace kiv::test {

class HeldFileSystem final : public ForwardingFileSystem {
public:
    explicit HeldFileSystem(std::filesystem::path held)
        : ForwardingFileSystem(realFileSystem()), held_(std::move(held)) {}

    ReadResult readWholeFile(const std::filesystem::path& path) override {
        wait(path);
        return ForwardingFileSystem::readWholeFile(path);
    }
    WriteResult replaceFile(const std::filesystem::path& path, std::string_view data) override {
        wait(path);
        return ForwardingFileSystem::replaceFile(path, data);
    }

    // True once the held file was reached.
    bool reached() {
        const std::lock_guard lock(mutex_);
        return reached_;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    void wait(const std::filesystem::path& path) {
        if (path.filename() != held_) {
            return;
        }
        std::unique_lock lock(mutex_);
        reached_ = true;
        // Never for ever: a test that fails to let go must not hang the suite.
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    }

    std::filesystem::path held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

} // namespace kiv::test
