#include "interchange/page/html_entities.h"

#include "base/text_case.h"

#include "interchange/page/text_helpers.h"

#include <array>
#include <string_view>

namespace kiv {

namespace {

struct Entity {
    std::string_view search;
    std::string_view replacement;
};

// The order matters: "&amp;" comes first, so the ampersand it gives takes part in the later rows.
constexpr std::array<Entity, 55> kEntities = {{
    {"&amp;", "&"},       {"&nbsp;", " "},      {"&reg;", "\xAE"},    {"&copy;", "\xA9"},   {"&auml;", "\xE4"},
    {"&euml;", "\xEB"},   {"&iuml;", "\xEF"},   {"&ouml;", "\xF6"},   {"&uuml;", "\xFC"},   {"&yuml;", "\xFF"},
    {"&Auml;", "\xC4"},   {"&Euml;", "\xCB"},   {"&Iuml;", "\xCF"},   {"&Ouml;", "\xD6"},   {"&Uuml;", "\xDC"},
    {"&frac14;", "\xBC"}, {"&frac12;", "\xBD"}, {"&frac34;", "\xBE"}, {"&Aacute;", "\xC1"}, {"&Eacute;", "\xC9"},
    {"&Iacute;", "\xCD"}, {"&Oacute;", "\xD3"}, {"&Uacute;", "\xDA"}, {"&aacute;", "\xE1"}, {"&eacute;", "\xE9"},
    {"&iacute;", "\xED"}, {"&oacute;", "\xF3"}, {"&uacute;", "\xFA"}, {"&Agrave;", "\xC0"}, {"&Egrave;", "\xC8"},
    {"&Igrave;", "\xCC"}, {"&Ograve;", "\xD2"}, {"&Ugrave;", "\xD9"}, {"&agrave;", "\xE0"}, {"&egrave;", "\xE8"},
    {"&igrave;", "\xEC"}, {"&ograve;", "\xF2"}, {"&ugrave;", "\xF9"}, {"&ccedil;", "\xE7"}, {"&Ccedil;", "\xC7"},
    {"&iexcl;", "\xA1"},  {"&atilde;", "\xE3"}, {"&otilde;", "\xF5"}, {"&ntilde;", "\xF1"}, {"&Atilde;", "\xC3"},
    {"&Otilde;", "\xD5"}, {"&Ntilde;", "\xD1"}, {"&sup2;", "\xB2"},   {"&sup3;", "\xB3"},   {"&iquest;", "\xBF"},
    {"&aelig;", "\xE6"},  {"&Aelig;", "\xC6"},  {"&ecirc;", "\xEA"},  {"&Ecirc;", "\xCA"},  {"&szlig;", "\xDF"},
}};

constexpr std::array<Entity, 7> kTags = {{
    {"<br>", " "},
    {"<b>", ""},
    {"</b>", ""},
    {"<i>", ""},
    {"</i>", ""},
    {"<td>", ""},
    {"</td>", ""},
}};

} // namespace

void decodeEntities(std::string& text) {
    // Every row starts with "&" or "<": a text without them is left as it is without 62 passes.
    // A pass whose text is not there is skipped, without a copy of the text.
    if (text.find('&') != std::string::npos) {
        for (const Entity& entity : kEntities) {
            if (text.find(entity.search) != std::string::npos) {
                text = replaceExactCase(text, entity.search, entity.replacement);
            }
        }
    }
    if (text.find('<') != std::string::npos) {
        for (const Entity& tag : kTags) {
            if (findNoCase(text, tag.search) != std::string::npos) {
                text = replaceText(text, tag.search, tag.replacement);
            }
        }
    }
}

} // namespace kiv
