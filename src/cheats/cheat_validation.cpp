/*
 * Runs a cheat's fields through the rules one after another and reports the first one broken, as a
 * message and the field to correct. Each check returns an empty Verdict when it passes, and the
 * next one runs only then. The checks of the name, ID, description and comments also trim their
 * argument in place, so the public functions work on a copy, and the cheat checks hand that copy
 * back in the result. The code and extension checks count the lines that pass; with the number of
 * wild cards, those counts decide last whether joker, codes and extensions agree.
 */
#include "cheats/cheat_validation.h"

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/field_lines.h"

#include <algorithm>
#include <optional>

namespace kiv {

namespace {

// The outcome of a broken rule. A Verdict without a value means that the rule passed, so `if
// (verdict)` reads as "has failed".
struct Failure {
    std::string message;
    CheatField focus;
};
using Verdict = std::optional<Failure>;

// Only capitals count: a caller that accepts lower case has to convert first, as checkCodes does.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// One search of the text for each character: the sets are a few characters, and find_first_of would
// search the set once for every character of the text.
bool hasAny(std::string_view text, std::string_view characters) {
    return std::any_of(characters.begin(), characters.end(), [text](char c) { return text.find(c) != npos; });
}

// A line break would split the stored line of a one-line field into lines of other kinds.
constexpr std::string_view kLineBreaks = "\r\n";

// Adds no quotation marks of its own: the callers put the opening one at the end of `before` and
// the closing one at the start of `after`.
std::string quoted(std::string_view before, std::string_view line, std::string_view after) {
    std::string text(before);
    text.append(line).append(after);
    return text;
}

Verdict checkGameName(std::string& name) {
    name = trimSpaces(name);
    if (name.empty()) {
        return Failure{"You should provide the name of the game.", CheatField::GameName};
    }
    // Tested after the trim, so a tab or break is refused only where it is still part of the name.
    if (hasAny(name, "#\t") || hasAny(name, kLineBreaks)) {
        return Failure{std::string(kInvalidGameNameMessage), CheatField::GameName};
    }
    return std::nullopt;
}

// "S", "L" or "C", then "US", "ES", "PS" or "PM" ("M" or "S" with "P", "E" or "U"), "-" and five digits.
bool hasIdFormat(std::string_view id) {
    // The size test comes first because the indexing after it relies on ten characters.
    // "SLUS-01234" passes: S, L, U, S, the dash at index 4 and five digits from index 5.
    const auto oneOf = [](char c, std::string_view set) { return set.find(c) != npos; };
    return id.size() == 10 && id[0] == 'S' && oneOf(id[1], "LC") && oneOf(id[2], "PEU") && oneOf(id[3], "MS") &&
           id[4] == '-' && std::all_of(id.begin() + 5, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Verdict checkGameId(std::string& id) {
    id = trimSpaces(id);
    if (id.empty()) {
        return Failure{std::string(kNoGameIdMessage), CheatField::GameId};
    }
    // Runs before the format test to give a wrong region its own message. It also narrows that
    // test, which by itself would take "SLUM-01234" or "SLEM-01234". Case is ignored only here:
    // "slus-01234" gets past this rule and then fails the format with the other message.
    if (!containsNoCase(id, "US-") && !containsNoCase(id, "ES-") && !containsNoCase(id, "PM-") &&
        !containsNoCase(id, "PS-")) {
        return Failure{"The game id is invalid. It should include US, ES, PM or PS code.", CheatField::GameId};
    }
    if (!hasIdFormat(id)) {
        return Failure{std::string(kGameIdFormatMessage), CheatField::GameId};
    }
    return std::nullopt;
}

Verdict checkDescription(std::string& description) {
    description = trimSpaces(description);
    if (description.empty()) {
        return Failure{"You should provide a cheat description.", CheatField::Description};
    }
    // Has its own rule ahead of the general character test, so that the message can name the
    // character to use instead.
    if (description.find('/') != npos) {
        return Failure{"For path in description use \\ instead of / character.", CheatField::Description};
    }
    // The hex escape ends at the backtick, which is no hex digit. A character added directly after
    // \xB4 must not be one, or it would become part of the escape.
    if (hasAny(description, "\xB4`\t") || hasAny(description, kLineBreaks)) {
        return Failure{"Invalid characters in description.", CheatField::Description};
    }
    return std::nullopt;
}

// Comments are optional: an empty text passes.
Verdict checkComments(std::string& comments) {
    comments = trimSpaces(comments);
    if (hasAny(comments, kLineBreaks)) {
        return Failure{"Invalid characters in comments.", CheatField::Comments};
    }
    return std::nullopt;
}

// `typed` is the line as the user typed it, which the user can find in the field.
std::string opcodeMessage(std::string_view typed) {
    std::string message = quoted("Invalid game shark opcode in '", typed, "'\r\nValid opcodes are:");
    for (const Opcode& opcode : kOpcodes) {
        message.append("\r\n").append(opcode.code).append(" - ").append(opcode.meaning);
    }
    return message;
}

// Compares text exactly, so the code must already be in capitals. A wild card among the first two
// characters matches no opcode.
bool isOpcode(std::string_view code) {
    return std::any_of(std::begin(kOpcodes), std::end(kOpcodes), [&](const Opcode& o) { return o.code == code; });
}

// The codes rules; counts the code lines that pass.
Verdict checkCodes(std::string_view codes, std::size_t& codeLines) {
    Verdict verdict;
    std::string line; // one buffer for every line of the field, capitalised byte by byte
    forEachFieldLine(codes, [&](std::string_view field) {
        // A return from the lambda ends only the current line, and the walk goes on to the next.
        // This test makes the later lines do nothing, so the first failure is the one reported.
        if (verdict) {
            return;
        }
        line.clear();
        for (const char original : trimSpaces(field)) {
            const char c = toUpperByte(original);
            if (isHexDigit(c) || c == '?') {
                line.push_back(c);
            } else if (c != ' ') {
                verdict = Failure{"The game shark code contains invalid characters.", CheatField::Codes};
                return;
            }
        }
        // A blank line is neither an error nor a code line, so it must not raise the count.
        if (line.empty()) {
            return;
        }
        // Eight characters of address and four of value. Testing the length first also guarantees
        // the two characters that the opcode test takes.
        if (line.size() != 12) {
            verdict = Failure{"The game shark codes should be valid hex codes.\r\n"
                              "The values should be in the format ???????? ????",
                              CheatField::Codes};
        } else if (!isOpcode(std::string_view(line).substr(0, 2))) {
            verdict = Failure{opcodeMessage(trimSpaces(field)), CheatField::Codes};
        } else {
            ++codeLines;
        }
    });
    return verdict;
}

std::string_view wildcardMismatch() {
    return "' does not match with the number of wild cards in the Game Shark code.";
}

// Expects a line that starts with "?". With two wild cards, "?00-FF" has its dash at index 3,
// which is 2 + 1, and 6 - 3 - 1 = 2 characters after it, so both widths fit.
Verdict checkRange(std::string_view line, std::size_t wildcards) {
    const std::size_t dash = line.find('-');
    if (dash == npos) {
        return Failure{quoted("The code extension '", line,
                              "' should include a range.\r\nThe ranges are defined in the format ?xx-xx"),
                       CheatField::Extensions};
    }
    if (dash != wildcards + 1 || line.size() - dash - 1 != wildcards) {
        return Failure{quoted("The code extension '", line, wildcardMismatch()), CheatField::Extensions};
    }
    if (!std::all_of(line.begin() + 1, line.end(), [](char c) { return isHexDigit(c) || c == '-'; })) {
        return Failure{quoted("The code extension '", line,
                              "' contains invalid characters.\r\nIt must be a valid range of hex codes."),
                       CheatField::Extensions};
    }
    return std::nullopt;
}

// Expects a line that starts with "$". The first space ends the value: in "$0A Sword" it is at
// index 3, so the value has 3 - 1 = 2 characters and needs two wild cards. An `only` cheat skips
// that comparison, but its value must still be hex.
Verdict checkValue(std::string_view line, std::size_t wildcards, bool only) {
    constexpr std::string_view kValueFormat = "\r\nThe value should be in the format $xxxxx description";
    const std::size_t space = line.find(' ');
    if (space == npos) {
        return Failure{quoted("The code extension '", line, "' should include a description.").append(kValueFormat),
                       CheatField::Extensions};
    }
    // Cannot wrap below zero: index 0 holds the "$", so the space is at 1 or later.
    if (!only && space - 1 != wildcards) {
        return Failure{quoted("The code extension '", line, wildcardMismatch()).append(kValueFormat),
                       CheatField::Extensions};
    }
    if (!std::all_of(line.begin() + 1, line.begin() + static_cast<std::ptrdiff_t>(space), isHexDigit)) {
        return Failure{quoted("The code extension '", line, "' should have a valid hex code."), CheatField::Extensions};
    }
    return std::nullopt;
}

// The extensions rules; counts the extension lines that pass.
Verdict checkExtensions(std::string_view extensions, std::size_t wildcards, bool only, const ExtensionGroups& groups,
                        std::size_t& extensionLines) {
    Verdict verdict;
    forEachFieldLine(extensions, [&](std::string_view field) {
        if (verdict) {
            return;
        }
        const std::string_view line = trimSpaces(field);
        if (line.empty()) {
            return;
        }
        switch (line[0]) {
        case '%':
            // The group is looked up without its "%". A missing one moves the focus to no field.
            if (!groups.contains(line.substr(1))) {
                verdict = Failure{quoted("The code extension group '", line, "' does not exists."), CheatField::None};
            }
            break;
        case '?':
            verdict = checkRange(line, wildcards);
            break;
        case '$':
            verdict = checkValue(line, wildcards, only);
            break;
        default:
            verdict = Failure{quoted("The code extension '", line,
                                     "' should be in one the following formats:\r\n"
                                     "$xxxxx description\r\n%description\r\n?xx-xx"),
                              CheatField::Extensions};
            break;
        }
        // The count includes only lines without a failure, so a line that has just failed is left
        // out.
        if (!verdict) {
            ++extensionLines;
        }
    });
    return verdict;
}

// How joker, wildcards and extensions must agree.
Verdict checkAgreement(const Cheat& fields, std::size_t wildcards, std::size_t extensionLines) {
    // Joker is decided first and returns in every case, so `only` has no effect on a joker cheat
    // here.
    if (fields.joker) {
        if (wildcards == 0) {
            return Failure{"You have specified a joker code.\r\nYou should specify a wild card.", CheatField::Codes};
        }
        if (extensionLines > 0) {
            return Failure{"You have specified a joker code.\r\nCode extensions are not valid.",
                           CheatField::Extensions};
        }
        return std::nullopt;
    }
    // An `only` cheat may have no code lines at all, so its wild cards are not compared with its
    // extensions.
    if (fields.only) {
        if (extensionLines == 0) {
            return Failure{"You should provide a code extension.", CheatField::Extensions};
        }
        return std::nullopt;
    }
    if (wildcards > 0 && extensionLines == 0) {
        return Failure{"You are using wild cards in the Game Shark code.\r\nYou should provide a code extension.",
                       CheatField::Extensions};
    }
    // A "%" line is not measured against the wild cards when it is checked, so a code without any
    // can reach this point with such a line counted.
    if (wildcards == 0 && extensionLines > 0) {
        return Failure{"You have specified code extensions.\r\nYou should indicate a wild card in the Game Shark code.",
                       CheatField::Codes};
    }
    return std::nullopt;
}

// The rules of the cheat itself, after those of its game.
Verdict runCheatRules(Cheat& cheat, const ExtensionGroups& groups) {
    Verdict verdict = checkDescription(cheat.description);
    if (!verdict) {
        verdict = checkComments(cheat.comments);
    }
    if (verdict) {
        return verdict;
    }
    const auto wildcards = static_cast<std::size_t>(std::count(cheat.codes.begin(), cheat.codes.end(), '?'));
    std::size_t codeLines = 0;
    // The assignment inside the condition is intended: it keeps the failure for the return and
    // tests it in one step.
    if ((verdict = checkCodes(cheat.codes, codeLines))) {
        return verdict;
    }
    if (!cheat.only && codeLines == 0) {
        return Failure{"You should provide a game shark code.", CheatField::Codes};
    }
    std::size_t extensionLines = 0;
    if ((verdict = checkExtensions(cheat.extensions, wildcards, cheat.only, groups, extensionLines))) {
        return verdict;
    }
    return checkAgreement(cheat, wildcards, extensionLines);
}

// The order of the rules decides which message the user sees when several fields are wrong. A
// failed rule also leaves the fields after it untrimmed.
Verdict runRules(CheatFields& fields, const ExtensionGroups& groups) {
    Verdict verdict = checkGameName(fields.gameName);
    if (!verdict) {
        verdict = checkGameId(fields.gameId);
    }
    return verdict ? verdict : runCheatRules(fields, groups);
}

CheatValidation validationOf(CheatFields checked, Verdict verdict) {
    CheatValidation result;
    result.fields = std::move(checked);
    if (verdict) {
        result.message = std::move(verdict->message);
        result.focus = verdict->focus;
    }
    return result;
}

} // namespace

// The rules trim what they are given, so they get a copy and the caller's fields stay as they
// were.
CheatValidation validateCheat(const CheatFields& fields, const ExtensionGroups& groups) {
    CheatFields checked = fields;
    Verdict verdict = runRules(checked, groups);
    return validationOf(std::move(checked), std::move(verdict));
}

// Only the Cheat part of the fields is filled in; the game name and ID in the result keep their
// default values, and no rule looks at them.
CheatValidation validateCheatContent(const Cheat& cheat, const ExtensionGroups& groups) {
    CheatFields checked;
    static_cast<Cheat&>(checked) = cheat;
    Verdict verdict = runCheatRules(checked, groups);
    return validationOf(std::move(checked), std::move(verdict));
}

// The trimmed text is dropped, and `fields` in the result stays at its default. A caller that
// wants the trimmed name has to trim it itself.
CheatValidation validateGameName(std::string_view gameName) {
    CheatValidation result;
    std::string trimmed(gameName);
    if (Verdict verdict = checkGameName(trimmed)) {
        result.message = std::move(verdict->message);
        result.focus = verdict->focus;
    }
    return result;
}

// The groups are a temporary that lasts until the call has returned.
CheatValidation validateCheat(const CheatFields& fields, std::string_view gameBlock) {
    return validateCheat(fields, ExtensionGroups(gameBlock));
}

} // namespace kiv
