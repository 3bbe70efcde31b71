/*
 * Replaces texts and tidies white space for the page import. Both replace functions hand their own
 * search to one shared loop, so they differ only in how letter case counts.
 */
#include "interchange/page/text_helpers.h"

#include "base/text.h"
#include "base/text_case.h"

namespace kiv {

namespace {

// One pass over the text: copies the stretches between matches, so the work is linear in the text
// however many matches there are.
template <typename Find>
std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement, Find find) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t hit = find(text, search, from); hit != npos; hit = find(text, search, from)) {
        result.append(text.substr(from, hit - from)).append(replacement);
        // Going on behind the match keeps a replacement from being matched again: "&amp;amp;" with
        // "&amp;" replaced by "&" gives "&amp;". An empty search would never advance.
        from = hit + search.size();
    }
    result.append(text.substr(from));
    return result;
}

bool isBlankOrControl(char c) {
    // Without the cast, letters above 127 would be negative where char is signed and would count
    // as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string replaceText(std::string_view text, std::string_view search, std::string_view replacement) {
    return replaceAll(text, search, replacement,
                      [](std::string_view t, std::string_view s, std::size_t from) { return findNoCase(t, s, from); });
}

std::string replaceExactCase(std::string_view text, std::string_view search, std::string_view replacement) {
    return replaceAll(text, search, replacement,
                      [](std::string_view t, std::string_view s, std::size_t from) { return t.find(s, from); });
}

std::string cleanSpaces(std::string_view text) {
    const std::string_view trimmed = trimSpaces(text);
    std::string result;
    result.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size();) {
        if (!isBlankOrControl(trimmed[i])) {
            result.push_back(trimmed[i++]);
            continue;
        }
        // A run becomes a space only if it holds a real one: "a \r\n b" gives "a b", but "a\r\nb"
        // gives "ab".
        bool holdsSpace = false;
        for (; i < trimmed.size() && isBlankOrControl(trimmed[i]); ++i) {
            holdsSpace = holdsSpace || trimmed[i] == ' ';
        }
        if (holdsSpace) {
            result.push_back(' ');
        }
    }
    return result;
}

} // namespace kiv
