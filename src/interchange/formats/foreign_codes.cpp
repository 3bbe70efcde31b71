#include "interchange/formats/foreign_codes.h"

#include "base/text_case.h"
#include "interchange/formats/foreign_text.h"

#include <algorithm>

namespace kiv {

namespace {

bool isCodeCharacter(char c) {
    return isHexDigitAnyCase(c) || c == '?';
}

std::size_t runEnd(std::string_view line, std::size_t from) {
    while (from < line.size() && isCodeCharacter(line[from])) {
        ++from;
    }
    return from;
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
    std::size_t restStart = firstEnd;
    if (address.size() == 12) {
        value = address.substr(8);
        address = address.substr(0, 8);
        code.repairs.emplace_back("address and value split");
    } else if (address.size() == 8) {
        std::size_t valueStart = firstEnd;
        while (valueStart < line.size() && !isCodeCharacter(line[valueStart])) {
            ++valueStart;
        }
        restStart = runEnd(line, valueStart);
        value = line.substr(valueStart, restStart - valueStart);
    } else {
        return failed("the address is not eight hex digits");
    }
    if (address.find('?') != std::string_view::npos) {
        return failed("a wildcard in the address");
    }
    if (value.empty()) {
        return failed("no value");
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
    std::string padded(4 - value.size(), '0');
    padded.append(value);
    if (value.size() < 4) {
        code.repairs.emplace_back("value padded to four digits");
    }
    if (const std::string_view rest = trimWhiteSpace(line.substr(restStart)); !rest.empty()) {
        code.repairs.push_back("ignored \"" + std::string(rest) + "\"");
    }
    code.line = toUpper(address);
    code.line.push_back(' ');
    code.line.append(toUpper(padded));
    return {std::move(code), {}};
}

} // namespace kiv
