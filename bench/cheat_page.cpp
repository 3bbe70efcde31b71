/*
 * Builds a page of cheat codes as one HTML string, row by row. A single random source, seeded from
 * the shape, passes by reference through the helpers, so an added or moved draw changes the rest
 * of the page. Names and section headings come from the word lists; the markup around them is
 * written here with CR LF line ends.
 */
#include "cheat_page.h"

#include "cheat_words.h"
#include "random_source.h"

#include <string_view>

namespace kiv::bench {

namespace {

// One code as a site writes it: mostly 8 + 4 digits, sometimes 4 + 4 + 4 or with two spaces.
std::string pageCode(RandomSource& random) {
    // The digits are drawn first and only then spaced: 800A12340063 becomes 800A1234 0063, or 800A
    // 1234 0063, or the first form with two spaces.
    const std::string digits = (random.perMille(700) ? "80" : "30") + random.hex(10);
    const std::size_t roll = random.below(100);
    if (roll < 85) {
        return digits.substr(0, 8) + " " + digits.substr(8);
    }
    if (roll < 95) {
        return digits.substr(0, 4) + " " + digits.substr(4, 4) + " " + digits.substr(8);
    }
    return digits.substr(0, 8) + "  " + digits.substr(8);
}

// Cheat names with an entity now and then, as the sites encode them.
std::string cheatName(RandomSource& random, std::size_t row) {
    std::string name = std::string(random.pick(words::kVerb)) + " " + std::string(random.pick(words::kThing));
    // The name goes into the markup unescaped, so an ampersand added here must already be an
    // entity.
    if (random.perMille(50)) {
        name += " &amp; More";
    } else if (random.perMille(30)) {
        name += " (M&eacute;thode 2)";
    }
    return name + " " + std::to_string(row); // each row its own cheat
}

constexpr std::string_view kCell = "<td valign=\"top\" bgcolor=\"#F0F0F0\">";

void appendSectionRow(std::string& page, RandomSource& random) {
    page.append("<tr>\r\n  <td colspan=3 bgcolor=\"#C0C0FF\"><b>")
        .append(random.pick(words::kLevel))
        .append("</b></td>\r\n</tr>\r\n");
}

void appendCodeRow(std::string& page, RandomSource& random, std::size_t row) {
    page.append("<tr>\r\n  <td align=\"center\" valign=\"top\" bgcolor=\"#F0F0F0\">")
        .append(std::to_string(row))
        .append("</td>\r\n  ")
        .append(kCell)
        .append("<b>")
        .append(cheatName(random, row))
        .append("</b></td>\r\n  ")
        .append(kCell);
    const std::size_t codes = random.perMille(600) ? 2 : random.between(1, 4);
    for (std::size_t i = 0; i < codes; ++i) {
        // The break goes before each code but the first, so a cell with one code has none.
        page.append(i == 0 ? "" : "<br>\r\n    ").append(pageCode(random));
    }
    page.append("</td>\r\n</tr>\r\n");
}

} // namespace

std::string generateCheatPage(const PageShape& shape) {
    RandomSource random(shape.seed);
    std::string page = "<html>\r\n<head><title>Game Shark Codes</title></head>\r\n<body bgcolor=\"#FFFFFF\">\r\n"
                       "<center><img src=\"gscc_logo.gif\"><BR>";
    page.append(kPageTitle).append("<BR></center>\r\n<table border=1 cellpadding=2 width=\"100%\">\r\n");
    for (std::size_t row = 1; row <= shape.codeRows; ++row) {
        // Rows 1, 26, 51 and so on open a section, so 60 rows make three and the first code row
        // has a heading above it.
        if (row % 25 == 1) {
            appendSectionRow(page, random);
        }
        appendCodeRow(page, random, row);
    }
    page.append("</table>\r\n</body>\r\n</html>\r\n");
    return page;
}

} // namespace kiv::bench
