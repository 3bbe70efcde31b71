/*
 * Tells which emulators of a target run a code line and what goes wrong on the others. A line's
 * first two characters, in capitals, are its opcode; a table of opcode ranges with one bit for
 * each emulator answers whether it runs. On top of that, codeWarnings runs a series of checks over
 * all the lines of a cheat, and each appends its findings to one shared list. Their texts come
 * from small functions that give the effect for one emulator, which effectsOn joins for the whole
 * target.
 */
#include "cheats/code_support.h"

#include "base/text_case.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace kiv {

namespace {

// The enumerator's value is the bit position, so it must stay below 8: a bit further up would be
// lost in the cast to eight bits.
constexpr std::uint8_t bit(Engine engine) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(engine));
}

constexpr std::uint8_t kDuckStation = bit(Engine::DuckStation);
constexpr std::uint8_t kPcsx = bit(Engine::ReArmed) | bit(Engine::Redux);
constexpr std::uint8_t kEvery = kDuckStation | kPcsx | bit(Engine::Beetle);

// Opcodes by the emulators that run them. Every opcode that is in no row runs nowhere.
struct OpcodeRow {
    // Both ends are included, so a row for a single opcode repeats it.
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t engines;
};
// The lookup tries the rows until one matches both opcode and emulator, so their order does not
// matter, and an opcode may be given to more emulators by a further row.
constexpr OpcodeRow kOpcodeRows[] = {
    // The types the database's own check accepts run everywhere.
    {0x80, 0x80, kEvery},
    {0x30, 0x30, kEvery},
    {0x10, 0x11, kEvery},
    {0x20, 0x21, kEvery},
    {0x50, 0x50, kEvery},
    {0xD0, 0xD3, kEvery},
    {0xE0, 0xE3, kEvery},
    // Memory copy, scratchpad write and the universal joker.
    {0xC2, 0xC2, kEvery},
    {0x1F, 0x1F, kDuckStation | bit(Engine::ReArmed)},
    {0xD4, 0xD4, kDuckStation | bit(Engine::ReArmed)},
    // DuckStation's own extensions.
    {0x00, 0x00, kDuckStation},
    {0x31, 0x32, kDuckStation},
    {0x51, 0x53, kDuckStation},
    {0x60, 0x61, kDuckStation},
    {0x81, 0x82, kDuckStation},
    {0x90, 0x92, kDuckStation},
    {0xA0, 0xA8, kDuckStation},
    {0xC0, 0xC1, kDuckStation},
    {0xC3, 0xC6, kDuckStation},
    {0xD5, 0xD7, kDuckStation},
    {0xF0, 0xF6, kDuckStation},
};

// Takes exactly two capital hex digits: "D3" gives 13 * 16 + 3 = 211, which is 0xD3. Anything
// else, such as "8?" or lower case, gives nothing, and callers treat that as an opcode that runs
// nowhere.
std::optional<std::uint8_t> opcodeValue(std::string_view opcode) {
    if (opcode.size() != 2) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    const int high = digit(opcode[0]);
    const int low = digit(opcode[1]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(high * 16 + low);
}

// What the emulator does with a line whose type it does not run.
std::string_view unsupportedEffect(Engine engine) {
    // There is no default label, so a compiler can point out an enumerator added later without a
    // text here.
    switch (engine) {
    case Engine::DuckStation:
        return "DuckStation skips the line";
    case Engine::ReArmed:
        return "PCSX-ReARMed disables the whole cheat";
    case Engine::Redux:
        return "PCSX-Redux ignores the line";
    case Engine::Beetle:
        return "Beetle PSX does not run the line";
    }
    return {};
}

// What the emulator does after a failed condition that another condition follows.
std::string_view chainEffect(Engine engine) {
    switch (engine) {
    case Engine::DuckStation:
        return "DuckStation skips every condition that follows a failed one and then one more line";
    // Both return the same text on purpose: effectsOn then says it once for a target that has the
    // two.
    case Engine::ReArmed:
    case Engine::Redux:
        return "PCSX skips only the one line after a failed condition";
    case Engine::Beetle:
        return "Beetle PSX ties all the conditions to the next write";
    }
    return {};
}

// The opcodes an emulator takes as the line after a serial repeater (50); empty: any.
std::string_view slideFollowers(Engine engine) {
    // Each list must keep two characters to an opcode and one space between them, because
    // listHolds steps through it by position.
    switch (engine) {
    case Engine::DuckStation:
        return "30 80 90";
    case Engine::ReArmed:
    case Engine::Redux:
        return "30 80";
    case Engine::Beetle:
        return {};
    }
    return {};
}

// True when the space-separated list holds the opcode.
bool listHolds(std::string_view list, std::string_view opcode) {
    // Steps by three, two characters and the space: "30 80 90" is read at 0, 3 and 6. An empty
    // list holds nothing, so a caller for whom empty means "any" has to test for that first.
    for (std::size_t at = 0; at + 2 <= list.size(); at += 3) {
        if (list.substr(at, 2) == opcode) {
            return true;
        }
    }
    return false;
}

// D4 and above are left out although some of them are in the table: only D0 to D3 and E0 to E3
// count as conditions for the chain check.
bool isCondition(std::string_view opcode) {
    const std::optional<std::uint8_t> value = opcodeValue(opcode);
    return value && ((*value >= 0xD0 && *value <= 0xD3) || (*value >= 0xE0 && *value <= 0xE3));
}

// Joins the effects of the target's emulators, each named once.
template <typename Effect> std::string effectsOn(std::span<const Engine> engines, Effect&& effect) {
    std::vector<std::string_view> said;
    std::string text;
    for (const Engine engine : engines) {
        const std::string_view what = effect(engine);
        if (what.empty() || std::find(said.begin(), said.end(), what) != said.end()) {
            continue;
        }
        said.push_back(what);
        text.append(text.empty() ? "" : "; ").append(what);
    }
    return text;
}

void warnUnsupported(std::span<const std::string_view> lines, const CheatTarget& target,
                     std::vector<CodeWarning>& warnings) {
    std::vector<std::string> warned;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<Engine> missing = enginesNotRunning(lines[i], target);
        std::string opcode = opcodeOf(lines[i]);
        // Each opcode is reported once, at the first line that has it: three lines of an
        // unsupported type give one warning with the index of the first.
        if (missing.empty() || std::find(warned.begin(), warned.end(), opcode) != warned.end()) {
            continue;
        }
        warned.push_back(opcode);
        std::string detail = "opcode " + opcode + " on " + std::string(target.name) + ": ";
        // Given the cheat by RetroArch, PCSX-ReARMed drops a line below address 10000000 before it runs any.
        const bool dropped = target.throughRetroArch && lines[i].starts_with('0');
        detail += effectsOn(missing, [&](Engine engine) {
            return engine == Engine::ReArmed && dropped ? std::string_view("PCSX-ReARMed drops the line")
                                                        : unsupportedEffect(engine);
        });
        // The opcode is moved away here, so the detail text has to be built before this line.
        warnings.push_back({CodeWarning::Kind::Unsupported, i, std::move(opcode), std::move(detail)});
    }
}

void warnConditionChain(std::span<const std::string_view> lines, const CheatTarget& target,
                        std::vector<CodeWarning>& warnings) {
    // Written as i + 1 < size because size - 1 would wrap around for an empty cheat.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string opcode = opcodeOf(lines[i]);
        if (isCondition(opcode) && isCondition(opcodeOf(lines[i + 1]))) {
            warnings.push_back({CodeWarning::Kind::Differs, i, opcode,
                                "two conditions in a row: " + effectsOn(target.engines, chainEffect)});
            // One warning is enough for the cheat: the first pair found is reported and later ones
            // are not looked for.
            return;
        }
    }
}

// A serial repeater (50) and a memory copy (C2) are two lines; the second must be of a type the
// emulator takes there.
void warnSecondLines(std::span<const std::string_view> lines, const CheatTarget& target,
                     std::vector<CodeWarning>& warnings) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string opcode = opcodeOf(lines[i]);
        if (opcode != "50" && opcode != "C2") {
            continue;
        }
        // Must come before the next line is read, since the last line has none.
        if (i + 1 == lines.size()) {
            warnings.push_back({CodeWarning::Kind::Differs, i, opcode, "opcode " + opcode + " needs a second line"});
            continue;
        }
        const std::string next = opcodeOf(lines[i + 1]);
        const auto refuses = [&](Engine engine) -> std::string_view {
            // An empty list means that the emulator takes any opcode there. After C2 only Beetle
            // PSX has a restriction, to 80.
            const std::string_view followers = opcode == "50"             ? slideFollowers(engine)
                                               : engine == Engine::Beetle ? std::string_view("80")
                                                                          : std::string_view();
            if (followers.empty() || listHolds(followers, next)) {
                return {};
            }
            return engineName(engine);
        };
        // Here the joined texts are emulator names. For 50 followed by 90, DuckStation has 90 in
        // its list and stays silent, while the other list, "30 80", lacks it, so a target with all
        // the emulators names PCSX-ReARMed and PCSX-Redux.
        const std::string refusing = effectsOn(target.engines, refuses);
        if (!refusing.empty()) {
            warnings.push_back({CodeWarning::Kind::Differs, i, opcode,
                                "opcode " + opcode + " followed by " + next + ": not taken by " + refusing});
        }
    }
}

// Beetle PSX keeps the first 64 runs of hex digits of a cheat's code string, and a code line is two.
constexpr std::size_t kBeetleLines = 32;

void warnLength(std::span<const std::string_view> lines, const CheatTarget& target,
                std::vector<CodeWarning>& warnings) {
    const std::span<const Engine> engines = target.engines;
    // The size test also makes the index used below valid. A cheat of 32 lines passes; with 33 the
    // warning points at index 32, the first line that is not run.
    if (!target.throughRetroArch || lines.size() <= kBeetleLines ||
        std::find(engines.begin(), engines.end(), Engine::Beetle) == engines.end()) {
        return;
    }
    warnings.push_back({CodeWarning::Kind::Cut, kBeetleLines, opcodeOf(lines[kBeetleLines]),
                        "Beetle PSX runs only the first " + std::to_string(kBeetleLines) + " of its " +
                            std::to_string(lines.size()) + " code lines (64 hex numbers a cheat)"});
}

// PCSX-ReARMed, given a cheat by RetroArch, drops each line whose address is below 10000000. A cheat of
// no other line is not added, and RetroArch's numbering then leaves every cheat enabled after it off.
void warnNoReArmedLine(std::span<const std::string_view> lines, const CheatTarget& target,
                       std::vector<CodeWarning>& warnings) {
    const std::span<const Engine> engines = target.engines;
    if (!target.throughRetroArch || std::find(engines.begin(), engines.end(), Engine::ReArmed) == engines.end() ||
        lines.empty() ||
        !std::all_of(lines.begin(), lines.end(), [](std::string_view line) { return line.starts_with('0'); })) {
        return;
    }
    warnings.push_back({CodeWarning::Kind::Differs, 0, opcodeOf(lines[0]),
                        "PCSX-ReARMed takes no line of it (none has an address from 10000000 up): while it is "
                        "enabled, PCSX-ReARMed switches on no cheat enabled after it"});
}

} // namespace

std::string_view engineName(Engine engine) {
    switch (engine) {
    case Engine::DuckStation:
        return "DuckStation";
    case Engine::ReArmed:
        return "PCSX-ReARMed";
    case Engine::Redux:
        return "PCSX-Redux";
    case Engine::Beetle:
        return "Beetle PSX";
    }
    return {};
}

// Returns capitals because the comparisons and the table lookup know no lower case. A line of
// fewer than two characters gives an empty opcode, which no emulator runs.
std::string opcodeOf(std::string_view codeLine) {
    if (codeLine.size() < 2) {
        return {};
    }
    return toUpper(codeLine.substr(0, 2));
}

// Expects the opcode in capitals, as opcodeOf returns it; "d0" would count as not run.
bool engineRuns(Engine engine, std::string_view opcode) {
    const std::optional<std::uint8_t> value = opcodeValue(opcode);
    if (!value) {
        return false;
    }
    return std::any_of(std::begin(kOpcodeRows), std::end(kOpcodeRows), [&](const OpcodeRow& row) {
        return *value >= row.first && *value <= row.last && (row.engines & bit(engine)) != 0;
    });
}

// Keeps the order of the target's emulators, and the joined warning text follows it.
std::vector<Engine> enginesNotRunning(std::string_view codeLine, const CheatTarget& target) {
    const std::string opcode = opcodeOf(codeLine);
    std::vector<Engine> missing;
    for (const Engine engine : target.engines) {
        if (!engineRuns(engine, opcode)) {
            missing.push_back(engine);
        }
    }
    return missing;
}

// Requires every emulator of the target to run the line, so a target without emulators gives true.
bool runsOn(std::string_view codeLine, const CheatTarget& target) {
    return enginesNotRunning(codeLine, target).empty();
}

// The warnings are grouped by check, not sorted by line, and one line can appear in several of
// them. A 50 as the last line of a cheat, for example, is supported everywhere but still gets the
// warning about its second line.
std::vector<CodeWarning> codeWarnings(std::span<const std::string_view> codeLines, const CheatTarget& target) {
    std::vector<CodeWarning> warnings;
    warnUnsupported(codeLines, target, warnings);
    warnConditionChain(codeLines, target, warnings);
    warnSecondLines(codeLines, target, warnings);
    warnLength(codeLines, target, warnings);
    warnNoReArmedLine(codeLines, target, warnings);
    return warnings;
}

} // namespace kiv
