#pragma once
// Image files in memory, each made of pieces at offsets with zeros between them: a small input stands
// for an image whose interesting bytes lie far apart (the volume descriptor at sector 16, a PBP's block
// index at 16 KiB and its blocks at 1 MiB).

#include "interchange/disc/image_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kiv::test {

class SparseImageFiles final : public ImageFiles {
public:
    void place(const std::string& name, std::uint64_t offset, std::string bytes) {
        File& file = files_[name];
        file.length = std::max(file.length, offset + bytes.size());
        file.pieces.emplace_back(offset, std::move(bytes));
    }

    std::optional<std::uint64_t> length(const std::string& name, std::string& error) override {
        const auto found = files_.find(name);
        if (found == files_.end()) {
            error = "No such file";
            return std::nullopt;
        }
        return found->second.length;
    }

    ImageRead read(const std::string& name, std::uint64_t offset, std::size_t count) override {
        const auto found = files_.find(name);
        if (found == files_.end()) {
            return {{}, "No such file"};
        }
        const File& file = found->second;
        if (offset >= file.length) {
            return {};
        }
        count = static_cast<std::size_t>(std::min<std::uint64_t>({count, kImageReadLimit, file.length - offset}));
        std::string data(count, '\0');
        for (const auto& [at, bytes] : file.pieces) {
            const std::uint64_t from = std::max(at, offset);
            const std::uint64_t to = std::min(at + bytes.size(), offset + count);
            if (from < to) {
                std::copy_n(bytes.data() + (from - at), to - from, data.data() + (from - offset));
            }
        }
        return {std::move(data), {}};
    }

private:
    struct File {
        std::uint64_t length = 0;
        std::vector<std::pair<std::uint64_t, std::string>> pieces;
    };
    std::map<std::string, File> files_;
};

} // namespace kiv::test
