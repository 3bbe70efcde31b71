// The text helpers of the import against plain definitions: ReplaceText as a left-to-right walk that
// never looks into what it inserted, CleanSpaces as the text with every run of blanks and control
// characters tidied, DecodeEntities as a table that only ever shortens what it replaces.

#include "base/text.h"
#include "base/text_case.h"
#include "fuzz_input.h"
#include "interchange/page/html_entities.h"
#include "interchange/page/text_helpers.h"

namespace kiv::fuzz {

namespace {

std::string walkReplacing(std::string_view text, std::string_view search, std::string_view replacement) {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        if (text.size() - at >= search.size() && equalsNoCase(text.substr(at, search.size()), search)) {
            result += replacement;
            at += search.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

bool blankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

void checkCleanSpaces(std::string_view text) {
    const std::string clean = cleanSpaces(text);
    require(clean.find("  ") == std::string::npos, "CleanSpaces left two spaces in a row");
    std::string kept, keptClean;
    for (const char c : text) {
        if (!blankOrControl(c)) {
            kept += c;
        }
    }
    for (const char c : clean) {
        require(!blankOrControl(c) || c == ' ', "CleanSpaces left a control character");
        if (c != ' ') {
            keptClean += c;
        }
    }
    require(kept == keptClean, "CleanSpaces changed a character that is neither blank nor control");
    // What is left has single spaces only, so a second pass has just the outer spaces to trim.
    require(cleanSpaces(clean) == trimSpaces(clean), "CleanSpaces left work for a second pass");
}

} // namespace

} // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::vector<std::string_view> parts = sections(data, size, 3);
    const std::string_view text = parts[0];
    const std::string_view search = parts[1];
    const std::string_view replacement = parts[2];

    if (!search.empty()) {
        require(replaceText(text, search, replacement) == walkReplacing(text, search, replacement),
                "ReplaceText differs from the walk that skips what it inserted");
    }
    checkCleanSpaces(text);

    std::string decoded(text);
    decodeEntities(decoded);
    require(decoded.size() <= text.size(), "DecodeEntities made the text longer");
    if (text.find('&') == npos && text.find('<') == npos) {
        require(decoded == text, "DecodeEntities changed a text without entities or tags");
    }
    return 0;
}
