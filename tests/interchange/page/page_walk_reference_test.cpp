// The row walk of the import checked against a plain reading of its rules: positions count from 1, every
// search is a fresh scan from a given position, and the page is rebuilt by copying, with no care for
// speed. Random pages made of the pieces that decide the walk must give the same cheats.

#include "base/text_case.h"
#include "interchange/page/html_entities.h"
#include "interchange/page/html_import.h"
#include "interchange/page/text_helpers.h"

#include <gtest/gtest.h>

#include <random>

namespace kiv {

// The declaration must stand outside the unnamed namespace: inside, it would name a different
// function that has no definition. gtest finds it through the argument's namespace and uses it to
// print cheats when a comparison fails.
void PrintTo(const Cheat& cheat, std::ostream* os); // beside the other page tests

namespace {

using Cheats = std::vector<Cheat>;

// The position (from 1) of `what` in `text` at or after `start`, letter case ignored; 0 when absent.
std::size_t at(std::size_t start, const std::string& text, const std::string& what) {
    // A start past the end gives 0, so callers may pass a position plus one without a bounds
    // check. They must test for 0 before adding to it, though, since 0 + 1 would search again from
    // the beginning.
    if (start < 1 || start > text.size()) {
        return 0;
    }
    const std::size_t found = toLower(text).find(toLower(what), start - 1);
    return found == std::string::npos ? 0 : found + 1;
}

// The text from position `from` to position `to`, both counted from 1, `to` excluded.
std::string piece(const std::string& text, std::size_t from, std::size_t to) {
    // Needs `from` to be at least 1. Equal or reversed positions give an empty text, which also
    // keeps `to - from` from wrapping around.
    return from >= to ? std::string() : text.substr(from - 1, to - from);
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool fitsShape(const std::string& text, const std::string& shape, bool wildcards) {
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::string("0123456789ABCDEF").find(text[i]) != std::string::npos;
        // Wildcards let any character stand at a digit place, but the spaces of the shape must
        // still match exactly. Without them only 0-9 and capital A-F count, so "8001abcd 0001"
        // fails.
        if (shape[i] == ' ' ? text[i] != ' ' : !(wildcards || digit)) {
            return false;
        }
    }
    return true;
}

// The lengths are 13, 14 and 14, which is why holdsCode tries just those two. codeLine picks its
// rewriting by index, so the order here matters.
const std::string kShapes[] = {"dddddddd dddd", "dddd dddd dddd", "dddddddd  dddd"};

bool fitsAnyShape(const std::string& text, bool wildcards) {
    for (const std::string& shape : kShapes) {
        if (fitsShape(text, shape, wildcards)) {
            return true;
        }
    }
    return false;
}

bool holdsCode(const std::string& text, bool wildcards) {
    for (std::size_t start = 0; start < text.size(); ++start) {
        // Near the end substr returns a shorter text, which fails the length test, so no bounds
        // check is needed.
        if (fitsAnyShape(text.substr(start, 13), wildcards) || fitsAnyShape(text.substr(start, 14), wildcards)) {
            return true;
        }
    }
    return false;
}

bool isHex(char c) {
    return std::string("0123456789ABCDEF").find(c) != std::string::npos;
}

std::string codeLine(const std::string& fragment, bool wildcards) {
    if (wildcards && fragment.size() >= 2 && fragment.size() <= 12 && isHex(fragment[0]) && isHex(fragment[1])) {
        if (fragment.size() <= 8) {
            return fragment + std::string(8 - fragment.size(), '?') + " ????";
        }
        return fragment + std::string(13 - fragment.size(), '?');
    }
    // All three shapes end as eight digits, one space and four digits: "8001 2345 FFFF" gives
    // "80012345 FFFF". The check of the first character below matters only with wildcards, since
    // otherwise the shape already demands a hex digit there.
    std::string line;
    if (fitsShape(fragment, kShapes[0], wildcards)) {
        line = fragment;
    } else if (fitsShape(fragment, kShapes[1], wildcards)) {
        line = fragment.substr(0, 4) + fragment.substr(5);
    } else if (fitsShape(fragment, kShapes[2], wildcards)) {
        line = fragment.substr(0, 8) + " " + fragment.substr(10);
    }
    // A stored line must not read back as the start of another cheat or game.
    return line.empty() || std::string("\"&#\xA7").find(line[0]) != std::string::npos ? std::string() : line;
}

// Accepts an optional sign, digits with at most one point, and an optional capital J at the very
// end: "3J" and "-1.5" pass, "12j" does not.
bool isRowNumber(const std::string& text) {
    std::size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == 'J') {
        ++i;
    }
    return digits > 0 && i == text.size();
}

std::string descriptionPart(std::string text) {
    text = replaceText(replaceText(text, "<b>", ""), "</b>", "");
    decodeEntities(text);
    return text;
}

Cheats referenceWalk(std::string page, const std::string& category, bool wildcards) {
    // The page's own line breaks must go first, so that the only ones left mark the start of a
    // row. A "<tr class=x>" gets no break, and its cells stay with the row before.
    page = replaceText(replaceText(replaceText(page, "\r", ""), "\n", ""), "<tr>", "\r\n<tr>");
    std::vector<std::string> rows;
    for (std::size_t from = 0;;) {
        const std::size_t end = page.find("\r\n", from);
        rows.push_back(trimmed(page.substr(from, end == std::string::npos ? std::string::npos : end - from)));
        if (end == std::string::npos) {
            break;
        }
        from = end + 2;
    }
    const std::string cleanCategory = descriptionPart(category);
    Cheats cheats;
    std::string section, previous;
    for (const std::string& row : rows) {
        // Each row is read together with the one before it, and `current` is where the row itself
        // begins. `previous` is updated before any `continue`, so a skipped row can still supply a
        // name or heading to the next.
        const std::string w = previous + row;
        const std::size_t current = previous.size() + 1;
        previous = row;
        std::string marker = "<TD><B>";
        // This runs before the test for codes, so a row with only a heading still sets the
        // section, which then lasts until another marker replaces or clears it. "<TD><B>" wins
        // even when a colspan cell comes earlier.
        std::size_t m = at(1, w, marker);
        if (m == 0) {
            marker = "<TD colspan=";
            m = at(1, w, marker);
        }
        if (m != 0) {
            // The cut after the first '>' applies to both markers: "<TD><B><font>F</font>" gives
            // the section "F\". An empty text or "#" clears the section.
            std::string s = piece(w, m + marker.size(), w.size() + 1);
            if (s.find('>') != std::string::npos) {
                s = s.substr(s.find('>') + 1);
            }
            if (s.rfind("<b>", 0) == 0) {
                s = s.substr(3);
            }
            const std::string text = s.find('<') == std::string::npos ? s : trimmed(s.substr(0, s.find('<')));
            section = text.empty() || text == "#" ? std::string() : text + "\\";
        }
        if (!holdsCode(w, wildcards)) {
            continue;
        }
        std::size_t p = at(current, w, "<TD");
        if (p == 0) {
            continue;
        }
        // The first cell decides where the name is. If it holds a code, the name is looked for
        // from the start of the previous row; if it holds a row number, the name is in the next
        // cell, and p becomes 0 when there is none.
        if (const std::size_t open = at(p + 1, w, ">"); open != 0) {
            const std::size_t close = at(open + 1, w, "<");
            const std::string text = trimmed(piece(w, open + 1, close == 0 ? w.size() + 1 : close));
            if (!text.empty() && holdsCode(text, wildcards)) {
                p = 1;
            } else if (!text.empty() && isRowNumber(text)) {
                p = at(p + 1, w, "<TD");
            }
        }
        if (p == 0 || at(p + 1, w, ">") == 0) {
            continue;
        }
        const std::size_t nameStart = at(p + 1, w, ">") + 1;
        std::size_t nameEnd = at(nameStart, w, "<");
        // A tag directly at the name's start is taken into the name. For "<tr><TD>Name</td>" read
        // from position 1, nameStart is 5 and is itself a '<', so the end moves to 13 and
        // "<TD>Name" is later cleaned to "Name".
        if (nameEnd == nameStart) {
            nameEnd = at(nameStart + 1, w, "<");
        }
        const std::size_t cell = nameEnd == 0 ? 0 : at(nameEnd + 1, w, "<TD");
        std::size_t a = cell == 0 ? 0 : at(cell + 1, w, ">");
        if (a == 0) {
            continue;
        }
        // The added '<' closes a first text that runs to the end of the row. Later texts don't get
        // this: an unclosed one counts only if it already has a full code shape, so with wildcards
        // a final "D012" is read as the first text but lost after a "<br>".
        std::size_t b = at(a + 1, w + "<", "<");
        std::string codes;
        // Takes the text between each '>' and the next '<' up to the end of the row, not just of
        // the cell, so codes in later cells join the same cheat.
        while (a != 0 && b != 0) {
            if (const std::string line = codeLine(trimmed(piece(w, a + 1, b)), wildcards); !line.empty()) {
                codes += line + "\r\n";
            }
            a = at(b + 1, w, ">");
            b = a == 0 ? 0 : at(a + 1, w, "<");
            if (a != 0 && b == 0 && fitsAnyShape(piece(w, a + 1, w.size() + 1), wildcards)) {
                b = w.size() + 1;
            }
        }
        if (!codes.empty()) {
            // Only the category and the name are cleaned; the section goes in as the page wrote
            // it.
            cheats.push_back({cleanCategory + section + descriptionPart(trimmed(piece(w, nameStart, nameEnd))), codes});
        }
    }
    return cheats;
}

TEST(PageWalkReference, RandomPagesGiveTheCheatsOfThePlainReading) {
    const std::vector<std::string> rowTags = {"<tr>", "<TR>", "<tr class=x>", "", "\r\n<Tr>  "};
    const std::vector<std::string> cellTags = {"<td>", "<TD>", "<td colspan=2>", "<TD><B>", "<td class=a>", " <td>",
                                               "<",    ">"};
    const std::vector<std::string> contents = {"12",
                                               "3J",
                                               "-1.5",
                                               "12j",
                                               "Name",
                                               " Spaced ",
                                               "&amp;X",
                                               "<b>Bold</b>",
                                               "<font>F</font>",
                                               "80012345 0063",
                                               "8001 2345 FFFF<br>80012345  0001",
                                               "8001??",
                                               "D012",
                                               "80012345",
                                               "#",
                                               "\"0012345 0001",
                                               "8001abcd 0001",
                                               ""};
    const std::vector<std::string> cellEnds = {"</td>", "", "<br>", "</TD>", "</b>"};
    // The fixed seed gives the same pages on every run of a build, so a failure can be repeated.
    // Changing a list or the order of the picks changes the pages that follow.
    std::mt19937 random(31);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 1000; ++round) {
        std::string page = random() % 2 ? "<FONT SIZE=+1>T</FONT>" : "";
        for (int row = static_cast<int>(random() % 7); row > 0; --row) {
            page += pick(rowTags);
            for (int cell = static_cast<int>(random() % 5); cell > 0; --cell) {
                page += pick(cellTags) + pick(contents) + pick(cellEnds);
            }
        }
        const std::string category = round % 3 ? "" : "<B>Cat</b>\\";
        for (const bool wildcards : {false, true}) {
            ASSERT_EQ(readPageCheats(page, category, wildcards), referenceWalk(page, category, wildcards))
                << page << (wildcards ? " (wildcards)" : "");
        }
    }
}

} // namespace
} // namespace kiv
