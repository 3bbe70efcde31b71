#pragma once
// Turns a fuzzer's bytes into the pieces of one run, and reports a broken invariant as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::fuzz {

// Stops the run so that the fuzzer records the input that broke `what`.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what) {
    if (!holds) {
        broken(what);
    }
}

// The input cut at every separator line, so that seed files stay readable: a database, a second
// database, then the bytes that drive the steps.
inline std::vector<std::string_view> sections(std::string_view input, std::size_t count) {
    static constexpr std::string_view kSeparator = "\n====\n";
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(kSeparator);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

inline std::vector<std::string_view> sections(const std::uint8_t* data, std::size_t size, std::size_t count) {
    return sections(std::string_view(reinterpret_cast<const char*>(data), size), count);
}

// Reads small numbers and short texts from the front of the steps' bytes; zeros once they run out.
class StepReader {
public:
    explicit StepReader(std::string_view bytes) : bytes_(bytes) {}

    bool done() const { return bytes_.empty(); }

    std::uint8_t byte() {
        if (bytes_.empty()) {
            return 0;
        }
        const auto value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }

    // A text of up to 255 bytes: a length byte, then the bytes.
    std::string text() {
        const std::size_t wanted = byte();
        const std::size_t length = std::min(wanted, bytes_.size());
        std::string value(bytes_.substr(0, length));
        bytes_.remove_prefix(length);
        return value;
    }

private:
    std::string_view bytes_;
};

} // namespace kiv::fuzz
