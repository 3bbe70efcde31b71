/*
 * Turns the bytes of a foreign file into UTF-8, cuts and trims its lines, and turns UTF-8 back
 * into the database's Windows-1252. Decoding does not fail: a byte order mark is looked for first,
 * then valid UTF-8, and Windows-1252 takes what is left. Lines and trimmed texts are views, so the
 * text they come from must outlive them.
 */
#include "interchange/foreign_text.h"

#include "base/cp1252.h"

#include <optional>

namespace kiv {

namespace {

std::string utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Reads two bytes, so the caller makes sure that at + 1 is inside the text.
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char32_t first = unit(at);
        // A high surrogate counts only with a low one after it: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600.
        if (first >= 0xD800 && first <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t second = unit(at + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                // With the loop's own step this passes both units of the pair.
                at += 2;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD; the unit after it is read anew in the
        // next turn.
        appendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? kReplacement : first);
    }
    if (bytes.size() % 2 != 0) {
        appendUtf8(out, kReplacement); // a last half unit
    }
    return out;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const auto sequence = utf8CodePointAt(text, at);
        if (!sequence) {
            return false;
        }
        at += sequence->second;
    }
    return true;
}

DecodedText decodeForeignText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        const std::string_view rest = bytes.substr(3);
        if (isValidUtf8(rest)) {
            return {std::string(rest), DecodedText::Source::Utf8, true};
        }
        // The mark promised UTF-8 but the rest is not: the mark is still dropped and reported.
        return {toUtf8(rest), DecodedText::Source::Windows1252, true};
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return {utf8OfUtf16(bytes.substr(2), bytes[0] == '\xFE'), DecodedText::Source::Utf16, true};
    }
    // Plain ASCII ends here too, being valid UTF-8.
    if (isValidUtf8(bytes)) {
        return {std::string(bytes), DecodedText::Source::Utf8, false};
    }
    return {toUtf8(bytes), DecodedText::Source::Windows1252, false};
}

std::vector<std::string_view> splitAtLineFeeds(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": empty lines inside the text are kept, so places in the
    // list match line numbers.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string_view trimSet(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) {
        return {};
    }
    // A character outside the set was found, so the search from the end finds one too.
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

DatabaseText databaseTextOf(std::string_view utf8) {
    DatabaseText result;
    result.bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto sequence = utf8CodePointAt(utf8, at);
        std::optional<unsigned char> byte;
        if (sequence) {
            byte = byteOfUnicode(sequence->first);
            at += sequence->second;
        } else {
            // Step over one byte only, so that reading resumes at the next one and each bad byte
            // gets its own "_".
            ++at;
        }
        if (byte) {
            result.bytes.push_back(static_cast<char>(*byte));
        } else {
            result.bytes.push_back('_');
            result.replaced = true;
        }
    }
    return result;
}

bool blankControls(std::string& text) {
    bool blanked = false;
    for (char& c : text) {
        // Unsigned, since with a signed char the bytes from 0x80 up would be negative and pass for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = ' ';
            blanked = true;
        }
    }
    return blanked;
}

} // namespace kiv
