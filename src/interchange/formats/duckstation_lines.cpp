/*
 * Reads each body line twice: its raw form as the emulator would run it, its trimmed form as a
 * code of the database. The database's reading decides first, and a line it takes is kept even
 * where the emulator would fail. Only for a line it refuses does the emulator's reading decide
 * whether the line is skipped or the whole cheat is left out.
 */
#include "interchange/formats/duckstation_lines.h"

#include "interchange/formats/foreign_codes.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/wildcard_values.h"

#include <charconv>

namespace kiv {

namespace {

// A hex number at the start of the text as std::from_chars reads it; `rest` receives what follows.
std::optional<std::uint32_t> leadingHex(std::string_view text, std::string_view& rest) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Fails when no hex digit comes first or the number exceeds 32 bits; `rest` is then left as it
    // was.
    if (error != std::errc()) {
        return std::nullopt;
    }
    rest = text.substr(static_cast<std::size_t>(end - text.data()));
    return value;
}

// A value with "?": at most eight characters, each a hex digit or "?", the "?" side by side.
std::optional<std::uint32_t> optionMask(std::string_view text, std::string& failure) {
    // Eight hex digits are the most that fit 32 bits, so the conversion at the end can't overflow.
    if (text.size() > 8) {
        failure = "more than eight characters after the first number of a line with \"?\"";
        return std::nullopt;
    }
    std::string digits(text);
    const std::size_t first = text.find('?');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '?') {
            if (i > first && text[i - 1] != '?') {
                failure = "\"?\" that do not stand side by side";
                return std::nullopt;
            }
            digits[i] = '0';
        } else if (!isHexDigitAnyCase(text[i])) {
            failure = "a character that is neither a hex digit nor \"?\" in a value with \"?\"";
            return std::nullopt;
        }
    }
    std::string_view rest;
    return leadingHex(digits, rest);
}

// DuckStation's conditions: a failed one skips the conditions after it and then one more line.
bool isDuckStationCondition(std::string_view codeLine) {
    // Reads two characters unchecked and compares upper case letters only, so it takes code lines
    // as readForeignCode returns them, not lines of the file.
    const char high = codeLine[0];
    const char low = codeLine[1];
    return (high == 'D' && low >= '0' && low <= '4') || ((high == 'E' || high == 'A') && low >= '0' && low <= '3');
}

} // namespace

std::string DuckStationInstruction::text() const {
    // A second number of FF prints as "00FF", one of 12345 as "00012345".
    return hexDigits(first, 8) + " " + hexDigits(second, second > 0xFFFF ? 8 : 4);
}

DuckStationInstruction duckStationInstruction(std::string_view rawLine) {
    DuckStationInstruction instruction;
    const std::string_view line = trimWhiteSpace(rawLine);
    if (line.empty() || !isHexDigitAnyCase(line[0])) {
        return instruction;
    }
    const auto fail = [&](std::string why) {
        instruction.verdict = DuckStationInstruction::Verdict::Fails;
        instruction.failure = std::move(why);
        return instruction;
    };
    std::string_view rest;
    const std::optional<std::uint32_t> first = leadingHex(line, rest);
    // The line is known to begin with a hex digit, so only a number too wide can fail here.
    if (!first) {
        return fail("a first number wider than 32 bits");
    }
    // Skips to the next hex digit or "?". "Enable" gives E as its first number, passes over "n"
    // and reads AB as its second: "0000000E 00AB", which does nothing.
    std::size_t start = 0;
    while (start < rest.size() && rest[start] != '?' && !isHexDigitAnyCase(rest[start])) {
        ++start;
    }
    rest.remove_prefix(start);
    std::optional<std::uint32_t> second;
    // The search covers all that is left of the raw line, comment included: "80012345 0001 ; why?"
    // goes to optionMask and fails there for its length.
    if (rest.find('?') != std::string_view::npos) {
        std::string failure;
        second = optionMask(rest, failure);
        if (!second) {
            return fail(failure);
        }
    } else {
        std::string_view after;
        second = leadingHex(rest, after);
        if (!second) {
            return fail(rest.empty() ? "no second number" : "a second number wider than 32 bits");
        }
    }
    instruction.verdict = DuckStationInstruction::Verdict::Runs;
    instruction.first = *first;
    instruction.second = *second;
    return instruction;
}

std::optional<std::vector<std::string>> readDuckStationCodes(std::span<const DuckStationBodyLine> lines,
                                                             CheatCollector& collector, std::size_t cheat) {
    std::vector<std::string> codes;
    codes.reserve(lines.size());
    for (const DuckStationBodyLine& line : lines) {
        const std::string_view text = line.text;
        if (text.empty() || !isHexDigitAnyCase(text[0])) {
            collector.note(cheat, LossKind::LineSkipped, quoted(text) + " is not a code line");
            continue;
        }
        // The emulator's reading needs the raw line, since a comment can change its outcome; the
        // database's reading needs the text without it.
        const DuckStationInstruction run = duckStationInstruction(line.raw);
        ForeignCodeRead read = readForeignCode(text);
        if (read.code) {
            if (run.verdict == DuckStationInstruction::Verdict::Fails) {
                collector.note(cheat, LossKind::CodeDiffers,
                               "line " + quoted(line.raw) +
                                   ": DuckStation fails the whole cheat on it when it runs it (" + run.failure + ")");
            }
            for (const std::string& repair : read.code->repairs) {
                collector.note(cheat, LossKind::CodeRepaired, "line " + quoted(text) + ": " + repair);
            }
            codes.push_back(std::move(read.code->line));
            continue;
        }
        if (run.doesNothing()) {
            collector.note(cheat, LossKind::LineSkipped,
                           quoted(text) + " is not a code line: DuckStation runs it as " + run.text() +
                               ", which does nothing");
            // Passing over the line moves the condition on to the next code kept, while the
            // emulator spends it on this line, so the cheat can act differently.
            if (!codes.empty() && isDuckStationCondition(codes.back())) {
                collector.note(cheat, LossKind::CodeDiffers,
                               "the condition " + codes.back() + " governs " + quoted(text) +
                                   " in DuckStation, not the code after it");
            }
            continue;
        }
        std::string detail = "line " + quoted(text) + ": " + read.failure;
        detail += run.verdict == DuckStationInstruction::Verdict::Runs
                      ? " (DuckStation runs it as " + run.text() + ")"
                      : " (DuckStation fails the cheat too: " + run.failure + ")";
        collector.note(cheat, LossKind::CheatNotImported, std::move(detail));
        // No value means that the reason has been noted already; an empty list means that no line
        // was a code, which the caller has to report.
        return std::nullopt;
    }
    return codes;
}

} // namespace kiv
