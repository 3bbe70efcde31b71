// clrmamepro's text DAT: blocks of `word ( key value ... )`, values quoted or bare, rom lines as blocks
// of their own inside a game.

#include "interchange/disc/dat_file.h"

namespace kiv {

namespace {

// Blocks inside blocks deeper than this are no DAT: a game holds roms, and nothing holds more.
constexpr std::size_t kNestingLimit = 8;

// Splits the text into brackets and words on demand. Tokens are views into the text, which must
// outlive them; what has to last is copied into strings by the parser.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    enum class Kind { End, Open, Close, Word };
    struct Token {
        Kind kind = Kind::End;
        std::string_view text;
    };

    // The next token, or nothing when a quote is not closed on its line.
    std::optional<Token> next() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // Each line feed is counted once, here: a bare word stops before one and a quoted word
            // cannot contain one. So line() gives the line of the token last read.
            if (c == '\n') {
                ++line_;
            }
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                break;
            }
            ++at_;
        }
        if (at_ >= text_.size()) {
            // The position stays at the end, so further calls keep returning End.
            return Token{};
        }
        const char c = text_[at_];
        if (c == '(' || c == ')') {
            ++at_;
            return Token{c == '(' ? Kind::Open : Kind::Close, text_.substr(at_ - 1, 1)};
        }
        if (c == '"') {
            // Brackets and spaces inside quotes stay part of the word, as in "Tomb Raider (USA)".
            // An empty pair of quotes is still a Word, with empty text, and so differs from End.
            const std::size_t close = text_.find_first_of("\"\n", at_ + 1);
            if (close == std::string_view::npos || text_[close] != '"') {
                return std::nullopt;
            }
            const std::string_view word = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return Token{Kind::Word, word};
        }
        // The word has at least one character, since blanks, brackets and quotes were dealt with
        // above, so each call moves forward. A bracket ends it even without a space: rom( is a
        // word and then Open.
        const std::size_t end = text_.find_first_of(" \t\r\n()\"", at_);
        const std::string_view word = text_.substr(at_, end - at_);
        at_ = end == std::string_view::npos ? text_.size() : end;
        return Token{Kind::Word, word};
    }

    std::size_t line() const { return line_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Parser {
    Tokens tokens;
    std::string error;

    std::string fail(std::string_view what) {
        error = "line " + std::to_string(tokens.line()) + ": " + std::string(what);
        return error;
    }

    // The pairs of a block whose "(" has been read, up to its ")"; inner blocks named `rom` are handed
    // to `rom`, other inner blocks are passed over.
    bool block(Pairs& pairs, std::vector<Pairs>* roms, std::size_t depth) {
        // The outermost block has depth 1, so eight levels are read and a ninth is refused. This
        // bounds the recursion, whatever the text holds.
        if (depth > kNestingLimit) {
            fail("blocks nested too deep");
            return false;
        }
        while (true) {
            std::optional<Tokens::Token> key = tokens.next();
            if (!key) {
                fail("a quote that is not closed on its line");
                return false;
            }
            // A block may close only where a key could stand; a ")" straight after a key is
            // reported below as a missing value.
            if (key->kind == Tokens::Kind::Close) {
                return true;
            }
            if (key->kind != Tokens::Kind::Word) {
                fail(key->kind == Tokens::Kind::End ? "the file ends inside a block" : "a \"(\" where a key belongs");
                return false;
            }
            std::optional<Tokens::Token> value = tokens.next();
            if (!value) {
                fail("a quote that is not closed on its line");
                return false;
            }
            if (value->kind == Tokens::Kind::Open) {
                Pairs inner;
                // An inner block is parsed even when nobody wants it, because its tokens must be
                // consumed to find its own ")". It gets no rom list, so a rom nested inside
                // another inner block is not collected.
                if (!block(inner, nullptr, depth + 1)) {
                    return false;
                }
                if (roms && key->text == "rom") {
                    roms->push_back(std::move(inner));
                }
                continue;
            }
            if (value->kind != Tokens::Kind::Word) {
                fail("the key \"" + std::string(key->text) + "\" has no value");
                return false;
            }
            // Pairs keep their order and repeated keys, so several serial entries in one game all
            // reach datDiscOf.
            pairs.emplace_back(std::string(key->text), std::string(value->text));
        }
    }
};

} // namespace

DatRead readClrmameproDat(std::string_view text) {
    Parser parser{Tokens(text), {}};
    std::vector<DatDisc> discs;
    while (true) {
        std::optional<Tokens::Token> name = parser.tokens.next();
        if (!name) {
            return {{}, parser.fail("a quote that is not closed on its line")};
        }
        // The end is accepted only between blocks. Empty text therefore gives an empty table
        // without an error.
        if (name->kind == Tokens::Kind::End) {
            break;
        }
        std::optional<Tokens::Token> open = parser.tokens.next();
        // The test for a missing token must come before open->kind is read. An unclosed quote
        // right after the block's name is reported with this message as well.
        if (name->kind != Tokens::Kind::Word || !open || open->kind != Tokens::Kind::Open) {
            return {{}, parser.fail("not a clrmamepro DAT: a block must be a word and \"(\"")};
        }
        DatFields fields;
        // Blocks with other names, such as a header, go through the same parser so that their
        // errors are noticed, but their pairs are dropped.
        const bool isGame = name->text == "game" || name->text == "machine";
        if (!parser.block(fields.game, isGame ? &fields.roms : nullptr, 1)) {
            // One broken block fails the whole read: the discs gathered so far are not returned.
            return {{}, parser.error};
        }
        if (isGame) {
            discs.push_back(datDiscOf(fields));
        }
    }
    return {DatTable(std::move(discs)), {}};
}

} // namespace kiv
