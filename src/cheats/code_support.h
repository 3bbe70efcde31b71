#pragma once
// Which Game Shark code types the emulators that read other programs' cheat files run, and where they
// behave differently, so that an export or a lint can say what a code will do there.
//
// A target is a kind of cheat file and the emulators that load it, as the table of cheat file formats
// gives them. A code type runs on a target only when every emulator of the target runs it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

enum class Engine { DuckStation, ReArmed, Redux, Beetle };

// "DuckStation", "PCSX-ReARMed", "PCSX-Redux", "Beetle PSX".
std::string_view engineName(Engine engine);

struct CheatTarget {
    std::string_view name;           // the format's name, as the command line takes it: "duckstation"
    std::span<const Engine> engines; // the emulators that load its files
    // The emulators get each cheat from RetroArch as one string of codes (libretro's retro_cheat_set) and
    // split it into lines themselves.
    bool throughRetroArch = false;
};

// The opcode of a code line: its first two characters in capitals; empty for a shorter line.
std::string opcodeOf(std::string_view codeLine);

// True when the engine runs codes of this opcode (two characters, capitals).
bool engineRuns(Engine engine, std::string_view opcode);

// The emulators of the target that do not run the code line's type; empty when all of them do.
std::vector<Engine> enginesNotRunning(std::string_view codeLine, const CheatTarget& target);
// True when every emulator of the target runs the code line's type.
bool runsOn(std::string_view codeLine, const CheatTarget& target);

struct CodeWarning {
    enum class Kind {
        Unsupported, // an emulator of the target does not run the code type
        Differs,     // the target runs the codes, but not as other emulators do
        Cut,         // an emulator of the target runs only the first lines of so long a cheat
    };
    Kind kind = Kind::Unsupported;
    std::size_t line = 0; // index of the code line the warning is about
    std::string opcode;
    std::string detail; // what the target's emulators do, for the user
};

// What a cheat made of these code lines (each "XXXXXXXX YYYY") will meet on the target: one warning per
// opcode that an emulator of the target does not run, one for the first chain of conditions (a failed
// condition skips a different number of lines on each emulator), and one for each serial repeater or
// memory copy whose second line is of a type the target's emulators do not take there; for a target whose
// emulators take cheats through RetroArch also one when Beetle PSX runs only the first lines of the cheat,
// and one when PCSX-ReARMed takes none of them.
std::vector<CodeWarning> codeWarnings(std::span<const std::string_view> codeLines, const CheatTarget& target);

} // namespace kiv
