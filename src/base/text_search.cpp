#include "base/text_search.h"

#include "base/text_case.h"

namespace kiv {

std::vector<std::size_t> findAllNoCase(std::string_view text, std::string_view find) {
    std::vector<std::size_t> positions;
    if (find.empty()) {
        return positions;
    }
    for (std::size_t hit = findNoCase(text, find); hit != std::string_view::npos;
         hit = findNoCase(text, find, hit + find.size())) {
        positions.push_back(hit);
    }
    return positions;
}

void TextSearch::findNext(std::string text, TextSearchHost& host, bool Ask, bool Replace) {
    // Replace-all runs only right after the questions, when the whole text was selected.
    bool replaceAll = false;
    if (Ask || findtext.empty()) {
        std::string answer = host.askText("Text:", "Find Text", findtext);
        if (answer.empty()) {
            return;
        }
        findtext = std::move(answer);
        if (Replace) {
            replacetext_ = host.askText("Replace With:", "Replace '" + findtext + "'", replacetext_);
            replaceAll = host.selection().length == text.size() && replacetext_ != findtext;
        }
    }

    if (replaceAll) {
        const std::vector<std::size_t> positions = findAllNoCase(text, findtext);
        if (!positions.empty()) {
            host.replaceOccurrences(positions, findtext.size(), replacetext_);
        }
        host.notice("Replace completed.");
        return;
    }

    // `text` stays as it was when the command started; `shift` maps its positions to the field's, which
    // moved by every replacement so far. No search ever looks into inserted text, so this is exact.
    std::ptrdiff_t shift = 0;
    std::size_t from = host.selection().end();
    for (;;) {
        const std::size_t hit = findNoCase(text, findtext, from);
        if (hit == std::string_view::npos) {
            host.notice("Text not found.");
            return;
        }
        host.select({static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hit) + shift), findtext.size()});
        if (!Replace) {
            return;
        }
        switch (host.askReplace("Replace with '" + replacetext_ + "'?")) {
        case ReplaceAnswer::Cancel:
            return;
        case ReplaceAnswer::Yes:
            host.replaceSelection(replacetext_);
            shift += static_cast<std::ptrdiff_t>(replacetext_.size()) - static_cast<std::ptrdiff_t>(findtext.size());
            break;
        case ReplaceAnswer::No:
            break;
        }
        from = hit + findtext.size();
    }
}

} // namespace kiv
