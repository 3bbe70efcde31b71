/*
 * Looks for a cheat page's title between two pairs of markers, tidies its white space and then
 * decodes its entities.
 */
#include "interchange/page/page_title.h"

#include "base/text.h"
#include "base/text_case.h"
#include "interchange/page/html_entities.h"
#include "interchange/page/text_helpers.h"

namespace kiv {

namespace {

std::string cleanTextBetween(std::string_view page, std::string_view opening, std::string_view closing) {
    const std::size_t open = findNoCase(page, opening);
    if (open == npos) {
        return {};
    }
    const std::size_t start = open + opening.size();
    const std::size_t close = findNoCase(page, closing, start);
    return close == npos ? std::string() : cleanSpaces(page.substr(start, close - start));
}

} // namespace

std::string findPageTitle(std::string_view page) {
    std::string title = cleanTextBetween(page, "gif\"><BR>", "<BR>");
    if (title.empty()) {
        // The second pair is also tried when the first is found but holds nothing after tidying.
        title = cleanTextBetween(page, "<FONT SIZE=+1>", "</FONT>");
    }
    // Decoding follows the tidying, so a space made from "&nbsp;" is kept.
    decodeEntities(title);
    return title;
}

} // namespace kiv
