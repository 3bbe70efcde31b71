#include "interchange/page/html_import.h"

#include "base/text.h"
#include "base/text_case.h"
#include "interchange/page/code_forms.h"
#include "interchange/page/html_entities.h"
#include "interchange/page/text_helpers.h"

#include <algorithm>
#include <optional>

namespace kiv {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A row-number cell: [+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)J? over the whole text.
bool isRowNumber(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t whole = digits();
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
        if (whole == 0 && fraction == 0) {
            return false;
        }
    } else if (whole == 0) {
        return false;
    }
    if (i < text.size() && text[i] == 'J') {
        ++i;
    }
    return i == text.size();
}

// Names and the category lose their bold tags before their entities are decoded.
std::string cleanDescriptionPart(std::string_view text) {
    std::string cleaned =
        text.find('<') == npos ? std::string(text) : replaceText(replaceText(text, "<b>", ""), "</b>", "");
    decodeEntities(cleaned);
    return cleaned;
}

// The section a section row sets, from the text after its marker.
std::string sectionAfterMarker(std::string_view rest) {
    const std::size_t close = rest.find('>');
    if (close != npos) {
        rest.remove_prefix(close + 1);
    }
    if (rest.substr(0, 3) == "<b>") {
        rest.remove_prefix(3);
    }
    const std::size_t tag = rest.find('<');
    const std::string_view text = tag == npos ? rest : trimSpaces(rest.substr(0, tag));
    return text.empty() || text == "#" ? std::string() : std::string(text) + "\\";
}

class RowWalker {
public:
    RowWalker(std::string_view category, bool wildcards)
        : category_(cleanDescriptionPart(category)), wildcards_(wildcards) {}

    // Walks the window of the previous row followed by the current one, which begins at `current`.
    std::optional<Cheat> walk(std::string_view window, std::size_t current) {
        window_ = window;
        updateSection();
        if (!containsCode(window_, wildcards_)) {
            return std::nullopt;
        }
        const std::optional<std::size_t> nameCell = findNameCell(current);
        if (!nameCell) {
            return std::nullopt;
        }
        const std::size_t nameOpen = window_.find('>', *nameCell + 1);
        if (nameOpen == npos) {
            return std::nullopt;
        }
        const std::size_t nameStart = nameOpen + 1;
        std::size_t nameEnd = window_.find('<', nameStart);
        if (nameEnd == nameStart) {
            nameEnd = window_.find('<', nameStart + 1);
        }
        if (nameEnd == npos) {
            return std::nullopt;
        }
        std::string codes = collectCodes(nameEnd);
        if (codes.empty()) {
            return std::nullopt;
        }
        const std::string name = cleanDescriptionPart(trimSpaces(window_.substr(nameStart, nameEnd - nameStart)));
        return Cheat{category_ + section_ + name, std::move(codes)};
    }

private:
    // The section of the window's first "<TD><B>", else of its first "<TD colspan=": found in one pass
    // over its cells.
    void updateSection() {
        constexpr std::string_view kCell = "<TD";
        constexpr std::string_view kBold = "><B>";
        constexpr std::string_view kSpan = " colspan=";
        std::size_t span = npos;
        for (std::size_t at = findNoCase(window_, kCell); at != npos; at = findNoCase(window_, kCell, at + 1)) {
            const std::string_view rest = window_.substr(at + kCell.size());
            if (startsWithNoCase(rest, kBold)) {
                section_ = sectionAfterMarker(rest.substr(kBold.size()));
                return;
            }
            if (span == npos && startsWithNoCase(rest, kSpan)) {
                span = at;
            }
        }
        if (span != npos) {
            section_ = sectionAfterMarker(window_.substr(span + kCell.size() + kSpan.size()));
        }
    }

    // Where the name cell's tag begins: the current row's first cell, the second when the first holds a
    // row number, or the start of the window (the previous row) when the first cell holds a code.
    std::optional<std::size_t> findNameCell(std::size_t current) const {
        const std::size_t first = findNoCase(window_, "<TD", current);
        if (first == npos) {
            return std::nullopt;
        }
        const std::size_t open = window_.find('>', first + 1);
        if (open == npos) {
            return first;
        }
        const std::size_t close = window_.find('<', open + 1);
        const std::string_view text = trimSpaces(window_.substr(open + 1, close == npos ? npos : close - open - 1));
        if (text.empty()) {
            return first;
        }
        if (containsCode(text, wildcards_)) {
            return 0;
        }
        if (isRowNumber(text)) {
            const std::size_t second = findNoCase(window_, "<TD", first + 1);
            return second == npos ? std::nullopt : std::optional<std::size_t>(second);
        }
        return first;
    }

    // Each piece of text between two tags from the codes cell on is a fragment; those that are codes
    // become code lines.
    std::string collectCodes(std::size_t nameEnd) const {
        const std::size_t cell = findNoCase(window_, "<TD", nameEnd + 1);
        if (cell == npos) {
            return {};
        }
        std::size_t a = window_.find('>', cell + 1);
        if (a == npos) {
            return {};
        }
        std::size_t b = std::min(window_.find('<', a + 1), window_.size());
        std::string codes;
        for (;;) {
            const std::string_view fragment = trimSpaces(window_.substr(a + 1, b - a - 1));
            std::optional<std::string> line = wildcards_ ? paddedWildcardCode(fragment) : std::nullopt;
            if (!line) {
                line = storedCode(fragment, wildcards_);
            }
            if (line) {
                codes.append(*line).append(kCrLf);
            }
            a = b < window_.size() ? window_.find('>', b + 1) : npos;
            if (a == npos) {
                return codes;
            }
            b = window_.find('<', a + 1);
            if (b == npos) {
                if (!storedCode(window_.substr(a + 1), wildcards_)) {
                    return codes;
                }
                b = window_.size();
            }
        }
    }

    std::string category_;
    bool wildcards_;
    std::string section_;
    std::string_view window_;
};

// Every CR and LF removed, then a line break put before each bare "<tr>" (any case, written back as
// "<tr>"): the rows of the page.
std::string breakIntoRows(std::string page) {
    std::erase_if(page, [](char c) { return c == '\r' || c == '\n'; });
    return replaceText(page, "<tr>", "\r\n<tr>");
}

} // namespace

std::vector<Cheat> readPageCheats(std::string page, std::string_view category, bool allowWildcards) {
    const std::string rows = breakIntoRows(std::move(page));
    RowWalker walker(category, allowWildcards);
    std::vector<Cheat> cheats;
    std::string window;
    std::string_view previous;
    for (std::size_t start = 0;;) {
        const std::size_t end = findCrLf(rows, start);
        const std::string_view row = trimSpaces(std::string_view(rows).substr(start, end == npos ? npos : end - start));
        window.assign(previous).append(row);
        if (std::optional<Cheat> cheat = walker.walk(window, previous.size())) {
            cheats.push_back(std::move(*cheat));
        }
        if (end == npos) {
            return cheats;
        }
        previous = row;
        start = end + 2;
    }
}

} // namespace kiv
