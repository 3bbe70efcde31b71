#include "interchange/formats/foreign_codes.h"

#include "interchange/formats/foreign_text.h"
#include "interchange/formats/loss_report.h"

#include <algorithm>

namespace kiv {

namespace {

bool isCodeCharacter(char c) {
    return isHexDigitAnyCase(c) || c == '?';
}

bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t runEnd(std::string_view line, std::size_t from) {
    while (from < line.size() && isCodeCharacter(line[from])) {
        ++from;
    }
    return from;
}

// The word of letters, digits and "?" that holds line[start, end): a number that runs into other letters
// ("OCOO", a letter O for a zero) is no hex number, and reading only its hex part would give another one.
std::string_view wordAround(std::string_view line, std::size_t start, std::size_t end) {
    const auto inWord = [](char c) { return isAsciiLetterOrDigit(c) || c == '?'; };
    while (start > 0 && inWord(line[start - 1])) {
        --start;
    }
    while (end < line.size() && inWord(line[end])) {
        ++end;
    }
    return line.substr(start, end - start);
}

ForeignCodeRead failed(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

ForeignCodeRead readForeignCode(std::string_view line) {
    ForeignCode code;
    const std::size_t firstEnd = runEnd(line, 0);
    std::string_view address = line.substr(0, firstEnd);
    std::string_view value;
    std::size_t valueStart = firstEnd;
    std::size_t restStart = firstEnd;
    if (const std::string_view word = wordAround(line, 0, firstEnd); word != address) {
        return failed(quoted(word) + " is no hex number");
    }
    if (address.size() == 12) {
        value = address.substr(8);
        address = address.substr(0, 8);
        code.repairs.emplace_back("address and value split");
    } else if (address.size() == 8) {
        while (valueStart < line.size() && !isCodeCharacter(line[valueStart])) {
            ++valueStart;
        }
        restStart = runEnd(line, valueStart);
        value = line.substr(valueStart, restStart - valueStart);
        if (const std::string_view word = wordAround(line, valueStart, restStart); !value.empty() && word != value) {
            return failed("the value " + quoted(word) + " is no hex number");
        }
    } else {
        return failed("the address is not eight hex digits");
    }
    if (address.find('?') != std::string_view::npos) {
        return failed("a wildcard in the address");
    }
    if (value.empty()) {
        return failed("no value");
    }
    // Zeros in front of a value change no number: "000FF" is the value FF, as DuckStation and PCSX read
    // it. Eight digits are the form of a 32-bit value, which a stored code cannot hold.
    if (value.size() > 4 && value.size() < 8 && value.find_first_not_of('0') >= value.size() - 4) {
        const std::string_view wide = value;
        value.remove_prefix(value.size() - 4);
        code.repairs.push_back("the value " + std::string(wide) + " read as " + std::string(value));
    }
    if (value.size() > 4) {
        return failed(value.size() == 8 ? "an eight-digit value"
                                        : "a value of " + std::to_string(value.size()) + " digits");
    }
    const std::size_t firstWild = value.find('?');
    if (firstWild != std::string_view::npos && value.find_first_not_of('?', firstWild) != std::string_view::npos &&
        value.find('?', value.find_first_not_of('?', firstWild)) != std::string_view::npos) {
        return failed("wildcards that do not stand side by side");
    }
    if (value.size() < 4) {
        code.repairs.emplace_back("value padded to four digits");
    }
    if (const std::string_view rest = trimWhiteSpace(line.substr(restStart)); !rest.empty()) {
        code.repairs.push_back("ignored \"" + std::string(rest) + "\"");
    }
    // "XXXXXXXX YYYY" in capitals, the value padded with zeros in front: the digits and "?" are ASCII.
    const auto capital = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    code.line.reserve(13);
    for (const char c : address) {
        code.line.push_back(capital(c));
    }
    code.line.push_back(' ');
    code.line.append(4 - value.size(), '0');
    for (const char c : value) {
        code.line.push_back(capital(c));
    }
    return {std::move(code), {}};
}

} // namespace kiv
