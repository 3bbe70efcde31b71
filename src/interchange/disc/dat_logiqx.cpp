// Logiqx XML DATs: the subset they use, elements with quoted attributes and text, entity references,
// comments, the XML declaration and a DOCTYPE; nothing is fetched or expanded beyond the five named
// entities and numeric character references.

#include "interchange/disc/dat_file.h"

#include <charconv>

namespace kiv {

namespace {

// Limit on elements open at once: the 64th is still accepted and a 65th makes readLogiqxDat fail,
// so nesting cannot grow its list of open names without bound. Self-closing elements never enter
// that list and are not counted.
constexpr std::size_t kDepthLimit = 64;

// The first byte carries the length and the highest bits, each further byte six more bits under
// 0x80. 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. There is no range check here: decoded
// passes only codes up to 0x10FFFF, which four bytes can hold.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text with its entity references replaced; one that is not known stays as it is.
std::string decoded(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        out.append(text.substr(0, amp));
        if (amp == std::string_view::npos) {
            break;
        }
        text.remove_prefix(amp);
        const std::size_t semicolon = text.find(';');
        // The position counts from the "&". The longest plain numeric references, "#x10FFFF" and
        // "#1114111", put the semicolon at 9, so one beyond 10 belongs to later text. The name is
        // then empty and falls through to the unknown case.
        const std::string_view name =
            semicolon == std::string_view::npos || semicolon > 10 ? std::string_view() : text.substr(1, semicolon - 1);
        std::uint32_t code = 0;
        bool known = true;
        if (name == "amp") {
            code = '&';
        } else if (name == "lt") {
            code = '<';
        } else if (name == "gt") {
            code = '>';
        } else if (name == "quot") {
            code = '"';
        } else if (name == "apos") {
            code = '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            // "#x41" leaves the digits "41" in base 16 and "#65" leaves "65" in base 10; both give
            // the code 65, an "A".
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Every digit must be consumed: "#12a" stops at the "a" and stays text. A number too
            // large for 32 bits comes back as an error from from_chars.
            known = error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && code > 0 &&
                    code <= 0x10FFFF;
        } else {
            known = false;
        }
        // Only the "&" is consumed, so the text behind it is searched again. A plain ampersand, as
        // in "R&D", thus does not hide a real reference that follows it.
        if (!known) {
            out += '&';
            text.remove_prefix(1);
            continue;
        }
        appendUtf8(out, code);
        text.remove_prefix(semicolon + 1);
    }
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One tag as readTag found it: the names are raw, the attribute values decoded. Attributes keep
// the order of the file, and repeated ones are kept too.
struct Tag {
    std::string name;
    Pairs attributes;
    bool closing = false;     // </name>
    bool selfClosing = false; // <name ... />
};

// A forward-only cursor over the text. It holds a view, so the text must outlive it. It checks
// each tag for itself but not how tags nest; that is up to the caller. An empty error after next
// returned false means a plain end of text.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::string error;

    // Counts the line breaks before at_, so it has to be called while at_ still stands at the
    // trouble. Once next has returned a tag, that is just behind the tag. The message is both
    // stored and returned, which lets a caller put it straight into its result.
    std::string fail(std::string_view what) {
        std::size_t line = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
            line += text_[i] == '\n';
        }
        error = "line " + std::to_string(line) + ": " + std::string(what);
        return error;
    }

    // Text up to the next tag, decoded, with what CDATA sections hold and without comments; then that
    // tag. False at the end or on an error.
    bool next(std::string& textBefore, Tag& tag) {
        textBefore.clear();
        while (true) {
            const std::size_t open = text_.find('<', at_);
            // Text gathers over the rounds of the loop: "Tomb ", a comment and "Raider" come out
            // as one "Tomb Raider". Each piece is decoded by itself.
            textBefore +=
                decoded(text_.substr(at_, open == std::string_view::npos ? std::string_view::npos : open - at_));
            if (open == std::string_view::npos) {
                at_ = text_.size();
                return false;
            }
            at_ = open;
            const std::string_view rest = text_.substr(at_);
            // The comment and CDATA openings also begin with "<!", so both must be tested before
            // the DOCTYPE case below, which would otherwise swallow them.
            if (rest.starts_with("<!--")) {
                if (!skipPast("-->")) {
                    return false;
                }
                continue;
            }
            if (rest.starts_with("<?")) {
                if (!skipPast("?>")) {
                    return false;
                }
                continue;
            }
            if (rest.starts_with("<![CDATA[")) {
                const std::size_t end = text_.find("]]>", at_);
                if (end == std::string_view::npos) {
                    fail("a CDATA section that does not end");
                    return false;
                }
                constexpr std::size_t kCdataStart = 9; // "<![CDATA["
                // Appended without decoding, because an "&" inside CDATA stands for itself.
                textBefore.append(text_.substr(at_ + kCdataStart, end - at_ - kCdataStart));
                at_ = end + 3;
                continue;
            }
            if (rest.starts_with("<!")) {
                // A DOCTYPE, with or without an internal subset in brackets.
                const std::size_t bracket = rest.find_first_of("[>");
                // Whichever comes first decides. Declarations in an internal subset have their own
                // ">", so the cursor goes past the "]" before it looks for the ">" that ends the
                // DOCTYPE.
                if (bracket != std::string_view::npos && rest[bracket] == '[') {
                    at_ += bracket;
                    if (!skipPast("]")) {
                        return false;
                    }
                }
                if (!skipPast(">")) {
                    return false;
                }
                continue;
            }
            return readTag(tag);
        }
    }

private:
    // On failure the cursor stays put, so the message names the line where the search began, not
    // the end of the file.
    bool skipPast(std::string_view end) {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos) {
            fail("a \"<\" whose markup does not end");
            return false;
        }
        at_ = found + end.size();
        return true;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSpaces() {
        while (at_ < text_.size() && isSpace(text_[at_])) {
            ++at_;
        }
    }

    // Stops at "/" as well, so that a name directly before "/>" is read without it. The result may
    // be empty; both uses in readTag treat that as an error.
    std::string_view word() {
        const std::size_t start = at_;
        while (at_ < text_.size() && !isSpace(text_[at_]) && text_[at_] != '>' && text_[at_] != '/' &&
               text_[at_] != '=') {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    // Expects the cursor on the "<" and on success leaves it just behind the ">". The tag is reset
    // first, so nothing of the one before it remains.
    bool readTag(Tag& tag) {
        tag = Tag{};
        ++at_; // "<"
        if (at_ < text_.size() && text_[at_] == '/') {
            tag.closing = true;
            ++at_;
        }
        tag.name = std::string(word());
        if (tag.name.empty()) {
            fail("a \"<\" without an element name");
            return false;
        }
        while (true) {
            skipSpaces();
            if (at_ >= text_.size()) {
                fail("the file ends inside the element <" + tag.name + ">");
                return false;
            }
            if (text_[at_] == '>') {
                ++at_;
                return true;
            }
            if (text_.substr(at_).starts_with("/>")) {
                tag.selfClosing = true;
                at_ += 2;
                return true;
            }
            const std::string name(word());
            skipSpaces();
            // A stray "/" or "=" gives an empty name and ends the reading here.
            if (name.empty() || at_ >= text_.size() || text_[at_] != '=') {
                fail("an attribute of <" + tag.name + "> without \"=\" and a value");
                return false;
            }
            ++at_;
            skipSpaces();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
                fail("the attribute " + name + " of <" + tag.name + "> has no quoted value");
                return false;
            }
            const char quote = text_[at_];
            // Only the same kind of quote closes the value, so an apostrophe or a ">" inside
            // double quotes is part of it.
            const std::size_t close = text_.find(quote, at_ + 1);
            if (close == std::string_view::npos) {
                fail("the value of the attribute " + name + " of <" + tag.name + "> is not closed");
                return false;
            }
            tag.attributes.emplace_back(name, decoded(text_.substr(at_ + 1, close - at_ - 1)));
            at_ = close + 1;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

// Follows the tags with a stack of open element names and gathers the fields of one game at a
// time, which datDiscOf turns into a disc when the game closes. On any error the discs read so far
// are dropped and only the message is returned.
DatRead readLogiqxDat(std::string_view text) {
    Reader reader(text);
    std::vector<DatDisc> discs;
    std::vector<std::string> open; // the elements around the reader's place
    // Empty outside a game, which is why a description in the DAT's header is passed over.
    std::optional<DatFields> game; // the game being read
    std::string text_;
    Tag tag;
    bool sawDatafile = false;
    while (reader.next(text_, tag)) {
        if (tag.closing) {
            if (open.empty()) {
                return {{}, reader.fail("</" + tag.name + "> closes no element")};
            }
            // A reference into the stack, so the pop_back below has to stay behind its last use.
            const std::string& element = open.back();
            // A closing tag of another element would put what follows into the wrong game.
            if (tag.name != element) {
                return {{}, reader.fail("</" + tag.name + "> where </" + element + "> belongs")};
            }
            // The reader clears text_ on each call, so it holds just the text since the previous
            // tag. These pairs follow those from the attributes: in datDiscOf a region element
            // replaces a region attribute, while serials from both add up.
            if (game && open.size() >= 2 && (element == "description" || element == "serial" || element == "region")) {
                game->game.emplace_back(element, text_);
            }
            if (game && (element == "game" || element == "machine")) {
                discs.push_back(datDiscOf(*game));
                game.reset();
            }
            open.pop_back();
            continue;
        }
        if (tag.name == "datafile") {
            sawDatafile = true;
        }
        if ((tag.name == "game" || tag.name == "machine") && !game) {
            game.emplace();
            for (const auto& attribute : tag.attributes) {
                if (attribute.first == "name" || attribute.first == "serial" || attribute.first == "region") {
                    game->game.push_back(attribute);
                }
            }
            // No closing tag will follow, so the game is finished here; left open, it would
            // collect the roms of later elements.
            if (tag.selfClosing) {
                discs.push_back(datDiscOf(*game));
                game.reset();
            }
        } else if (tag.name == "rom" && game) {
            game->roms.push_back(tag.attributes);
        }
        if (!tag.selfClosing) {
            if (open.size() == kDepthLimit) {
                return {{}, reader.fail("elements nested too deep")};
            }
            open.push_back(tag.name);
        }
    }
    // Checked first, since a reader that stopped early may also have missed the datafile element
    // or left elements open, and those messages would hide the cause.
    if (!reader.error.empty()) {
        return {{}, reader.error};
    }
    if (!sawDatafile) {
        return {{}, "not a Logiqx DAT: no <datafile> element"};
    }
    if (!open.empty()) {
        return {{}, reader.fail("the file ends inside the element <" + open.back() + ">")};
    }
    return {DatTable(std::move(discs)), {}};
}

} // namespace kiv
