/*
 * Decodes and encodes UTF-8 and converts whole texts to and from UTF-16. utf16FromUtf8 walks the
 * bytes through utf8CodePointAt, the one place that judges a sequence valid; utf8FromUtf16 joins
 * surrogate pairs itself and hands each code point to appendUtf8. Invalid input does not stop a
 * conversion: it becomes kReplacement. wholeCharactersLength goes by the lead byte alone, so it
 * finds a cut-off end but does not validate.
 */
#include "base/utf8.h"

namespace kiv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the encoding a lead byte starts; 0 for a byte that starts none.
std::size_t encodedLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    // Continuation bytes and 0xF8 to 0xFF. Leads such as 0xC0 or 0xF5 get a length above and are
    // refused later by the range check in utf8CodePointAt.
    return 0;
}

bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

} // namespace

std::optional<std::pair<char32_t, std::size_t>> utf8CodePointAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = encodedLength(lead);
    if (length == 0 || length > text.size() - at) {
        return std::nullopt;
    }
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = lead & kLeadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!isContinuation(next)) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kMinimum[length] || codePoint > 0x10FFFF || isSurrogate(codePoint)) {
        return std::nullopt;
    }
    return std::pair(codePoint, length);
}

// Does not check its input: a surrogate or a value past U+10FFFF would come out as invalid UTF-8,
// so the caller must rule these out.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::size_t wholeCharactersLength(std::string_view text) {
    // An encoding is at most four bytes long, so only the last three can belong to an unfinished one.
    const std::size_t earliest = text.size() < 3 ? 0 : text.size() - 3;
    for (std::size_t at = text.size(); at > earliest;) {
        --at;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (isContinuation(byte)) {
            continue;
        }
        const std::size_t length = encodedLength(byte);
        // For 61 E2 82 the lead at 1 promises three bytes and two are there, so 1 is returned. A
        // byte that starts no encoding has length 0 and holds nothing back.
        return length > text.size() - at ? at : text.size();
    }
    return text.size();
}

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto character = utf8CodePointAt(utf8, at);
        const char32_t codePoint = character ? character->first : kReplacement;
        // An invalid byte is passed alone, so decoding resumes at the very next one.
        at += character ? character->second : 1;
        if (codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(codePoint));
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its low ten bits
            // 0x200 give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        char32_t codePoint = utf16[at];
        const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
        if (high && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 && utf16[at + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (utf16[at + 1] - 0xDC00);
            ++at;
        } else if (isSurrogate(codePoint)) {
            codePoint = kReplacement;
        }
        appendUtf8(out, codePoint);
    }
    return out;
}

} // namespace kiv
