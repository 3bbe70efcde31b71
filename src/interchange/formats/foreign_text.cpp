/*
 * Brings text of unknown encoding to UTF-8, cuts it into lines and trimmed pieces, and turns UTF-8
 * into the single-byte text of the database. Decoding goes by the byte order mark first and by
 * whether the bytes are valid UTF-8 second. Input that cannot be represented does not stop a
 * conversion: a replacement character or "_" stands in for it.
 */
#include "interchange/formats/foreign_text.h"

#include "base/cp1252.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace kiv {

namespace {

std::string utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char32_t first = unit(at);
        // Two surrogates make one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. The size check keeps the second unit within the bytes.
        if (first >= 0xD800 && first <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t second = unit(at + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                at += 2;
                continue;
            }
        }
        // A surrogate without its partner is replaced alone; the unit after it is still read on
        // its own.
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
        // ASCII, nearly all of a cheat file, eight bytes at a time.
        std::uint64_t word = 0;
        // The mask tests the top bit of all eight bytes, so the machine's byte order does not
        // matter, and memcpy allows any alignment.
        if (at + 8 <= text.size() && (std::memcpy(&word, text.data() + at, 8), (word & 0x8080808080808080ULL) == 0)) {
            at += 8;
            continue;
        }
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
    DecodedText decoded;
    // UTF-16 is recognised by its mark alone; without one the bytes go through the UTF-8 check
    // below.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        decoded.source = DecodedText::Source::Utf16;
        decoded.byteOrderMark = true;
        decoded.converted = utf8OfUtf16(bytes.substr(2), bytes[0] == '\xFE');
        decoded.isConverted = true;
        return decoded;
    }
    decoded.byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
    decoded.bytes = bytes.substr(decoded.byteOrderMark ? 3 : 0);
    // One invalid sequence makes the whole text Windows-1252, never just a part. Valid UTF-8 is
    // not copied: `bytes` stays a view of the input, which must outlive it.
    if (!isValidUtf8(decoded.bytes)) {
        decoded.source = DecodedText::Source::Windows1252;
        decoded.converted = toUtf8(decoded.bytes);
        decoded.isConverted = true;
    }
    return decoded;
}

std::vector<std::string_view> splitAtLineFeeds(std::string_view text) {
    std::vector<std::string_view> lines;
    forEachLineFeedLine(text, [&](std::string_view line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

std::string_view trimSet(std::string_view text, std::string_view set) {
    // The sets are a few characters: a plain look through them per character, where find_first_not_of
    // would search the set with a call for each character of the text.
    return trimIf(text, [&](char c) {
        for (const char member : set) {
            if (c == member) {
                return true;
            }
        }
        return false;
    });
}

DatabaseText databaseTextOf(std::string_view utf8) {
    DatabaseText result;
    result.bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // ASCII is the same byte in both: a run of it, nearly all of a cheat file, is copied whole.
        const std::size_t ascii = at;
        while (at < utf8.size() && static_cast<unsigned char>(utf8[at]) < 0x80) {
            ++at;
        }
        result.bytes.append(utf8.substr(ascii, at - ascii));
        if (at == utf8.size()) {
            break;
        }
        const auto sequence = utf8CodePointAt(utf8, at);
        std::optional<unsigned char> byte;
        if (sequence) {
            byte = byteOfUnicode(sequence->first);
            at += sequence->second;
        } else {
            // A byte that begins no valid sequence is skipped alone, so the loop moves on and
            // reading resumes at the next byte.
            ++at;
        }
        if (byte) {
            result.bytes.push_back(static_cast<char>(*byte));
        } else {
            // One "_" per character, however many bytes it had: a three-byte character without a
            // Windows-1252 byte shrinks to one.
            result.bytes.push_back('_');
            result.replaced = true;
        }
    }
    return result;
}

bool blankControls(std::string& text) {
    bool blanked = false;
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass as controls without
        // this cast. Tabs and line breaks are blanked too, and the length stays the same.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = ' ';
            blanked = true;
        }
    }
    return blanked;
}

std::string cutUtf8(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    std::size_t end = bytes;
    // text[end] is the first byte cut off; while it is a continuation byte, the cut lies inside a
    // character and moves back to its start. Cutting 61 C3 A9 to two bytes therefore leaves only
    // 61.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

} // namespace kiv
