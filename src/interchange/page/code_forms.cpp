#include "interchange/page/code_forms.h"

#include "base/text.h"

#include <array>

namespace kiv {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

struct CodeForm {
    std::string_view shape; // 'd' a digit, ' ' a space
    std::size_t firstSpace; // the spaces the stored line drops: [firstSpace, firstSpace + droppedSpaces)
    std::size_t droppedSpaces;
};

constexpr std::array<CodeForm, 3> kForms = {{
    {"dddddddd dddd", 0, 0},
    {"dddd dddd dddd", 4, 1},
    {"dddddddd  dddd", 8, 1},
}};

bool hasShape(std::string_view text, std::string_view shape, bool wildcards) {
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool fits = shape[i] == ' ' ? text[i] == ' ' : wildcards || isHexDigit(text[i]);
        if (!fits) {
            return false;
        }
    }
    return true;
}

// A stored line that began with one of these would not be read as a code line: as the start of another
// cheat or of another game it tears the block apart, as a comment, remark or extension line the code
// turns into something else. Only a wildcard fragment can begin with one, and no opcode does.
bool beginsAnotherKindOfLine(std::string_view line) {
    return !line.empty() && std::string_view("\"&\xA7#.;$?%").find(line[0]) != std::string_view::npos;
}

} // namespace

bool containsCode(std::string_view text, bool wildcards) {
    // Every shape holds a space at a fixed offset, so only the stretches around the spaces need a look.
    for (std::size_t space = text.find(' '); space != npos; space = text.find(' ', space + 1)) {
        for (const CodeForm& form : kForms) {
            const std::size_t offset = form.shape.find(' ');
            if (space >= offset && hasShape(text.substr(space - offset, form.shape.size()), form.shape, wildcards)) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::string> storedCode(std::string_view fragment, bool wildcards) {
    if (beginsAnotherKindOfLine(fragment)) {
        return std::nullopt;
    }
    for (const CodeForm& form : kForms) {
        if (hasShape(fragment, form.shape, wildcards)) {
            std::string line(fragment);
            line.erase(form.firstSpace, form.droppedSpaces);
            return line;
        }
    }
    return std::nullopt;
}

std::optional<std::string> paddedWildcardCode(std::string_view fragment) {
    if (fragment.size() < 2 || fragment.size() > 12 || !isHexDigit(fragment[0]) || !isHexDigit(fragment[1])) {
        return std::nullopt;
    }
    std::string line(fragment);
    if (line.size() <= 8) {
        line.resize(8, '?');
        line += " ????";
    } else {
        line.resize(13, '?');
    }
    return line;
}

} // namespace kiv
