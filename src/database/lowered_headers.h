#pragma once
// The header lines of a database text as Sort Games compares them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// The header lines of a text with their texts after the "#", each with its CR LF, in lower case and
// packed together. A placed block is compared through that text only: a key never holds a CR LF, so
// nothing beyond it can decide. Packed, every comparison stays within a few megabytes rather than
// reaching across the whole text. Each header is lowered as soon as the search finds it.
class LoweredHeaders {
public:
    // The search runs in `parts` parts of the text side by side.
    LoweredHeaders(std::string_view body, std::size_t parts);

    std::size_t count() const { return count_; }
    // The game's block: from its header line to the next one or to the end of the text.
    std::string_view block(std::uint32_t j) const { return body_.substr(starts_[j], starts_[j + 1] - starts_[j]); }
    // The text before the first header line.
    std::string_view leadingLines() const { return body_.substr(0, starts_[0]); }

    // The text after the "#" with its CR LF, as a placed block is compared.
    std::string_view placed(std::uint32_t j) const { return {headers_[j].lowered, headers_[j].placedLength}; }
    std::string_view name(std::uint32_t j) const { return {headers_[j].lowered, headers_[j].nameLength}; }
    bool hasSecondHash(std::uint32_t j) const { return headers_[j].secondHash; }

    // The lowered key: name + "#" + ID.
    std::string_view key(std::uint32_t j, std::string& buffer) const;

private:
    struct Header {
        const char* lowered;
        std::size_t nameLength;
        std::size_t placedLength;
        bool secondHash;
    };

    std::string_view body_;
    std::vector<std::string> parts_; // the lowered texts, one string for each part of the search
    std::size_t count_ = 0;
    std::unique_ptr<Header[]> headers_;
    std::unique_ptr<std::size_t[]> starts_; // of each header line, and the end of the text
};

} // namespace kiv
