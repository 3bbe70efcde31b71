/*
 * Builds the text of a generated cheat database, reproducible from its seeds. generateDatabase
 * goes through the game indexes in order: sourceOf picks the seeds, gameHeader makes the
 * "#name#ID" line and a fresh CheatWriter appends that game's cheats. Header and cheats draw from
 * separate sources made from a seed and the index, so one game can be made again without the games
 * before it. A merge partner relies on this to repeat another database's games, and
 * generatedGameKey to name a game without writing cheats. Inside a game the order of draws
 * matters: one draw more or less changes what follows it, up to the next game.
 */
#include "synthetic_database.h"

#include "cheat_words.h"
#include "random_source.h"

#include <string_view>
#include <unordered_set>

namespace kiv::bench {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Salts that keep the draws of a game's header, its cheats and its edited cheats apart.
constexpr std::uint64_t kHeaderSalt = 0x48454144;
constexpr std::uint64_t kCheatSalt = 0x43484541;
constexpr std::uint64_t kEditSalt = 0x45444954;

struct Region {
    std::string_view prefix;
    unsigned weight; // per mille, as the real lists have them
    enum class Zone { Usa, Europe, Japan } zone;
};

constexpr std::array<Region, 12> kRegions = {{
    {"SLPS", 327, Region::Zone::Japan},
    {"SLES", 267, Region::Zone::Europe},
    {"SLUS", 251, Region::Zone::Usa},
    {"SCES", 63, Region::Zone::Europe},
    {"SCUS", 38, Region::Zone::Usa},
    {"SLPM", 27, Region::Zone::Japan},
    {"SCPS", 23, Region::Zone::Japan},
    {"SIPS", 1, Region::Zone::Japan},
    {"ESPM", 1, Region::Zone::Japan},
    {"SCED", 1, Region::Zone::Europe},
    {"SLED", 1, Region::Zone::Europe},
    {"SLP", 0, Region::Zone::Japan},
}};

// Walks the table, taking each weight off the roll until the rest falls inside an entry. A roll of
// 600 leaves 273 after SLPS and 6 after SLES, which is below 251, so it picks SLUS.
const Region& pickRegion(RandomSource& random) {
    std::size_t roll = random.below(1000);
    for (const Region& region : kRegions) {
        if (roll < region.weight) {
            return region;
        }
        roll -= region.weight;
    }
    return kRegions.back(); // the few IDs of the short "SLP-" form
}

// Fills from the right, so 42 gives "00042". Digits above the fifth are dropped; headerText stays
// below 100000 with its modulo.
std::string fiveDigits(std::size_t number) {
    std::string digits(5, '0');
    for (std::size_t i = 5; i-- > 0; number /= 10) {
        digits[i] = static_cast<char>('0' + number % 10);
    }
    return digits;
}

std::string gameTitle(RandomSource& random) {
    const auto word = [&] { return std::string(random.pick(words::kTitle)); };
    switch (random.below(6)) {
    case 0:
        return word();
    case 1:
        return word() + " " + word() + std::string(random.pick(words::kSequel));
    case 2:
        return word() + " " + word() + ": The " + word() + " " + word();
    case 3:
        return "The " + word() + " of " + word();
    case 4:
        return word() + " " + word() + " " + word();
    default:
        return word() + " " + word();
    }
}

// "#" + name + "#" + ID, without the line end. The ID number walks all 100,000 numbers before it repeats.
std::string headerText(std::uint64_t seed, std::size_t index) {
    RandomSource random(seed ^ kHeaderSalt, index);
    const Region& region = pickRegion(random);
    std::string name = gameTitle(random);
    switch (region.zone) {
    case Region::Zone::Usa:
        name += random.pick(words::kUsaSuffix);
        break;
    case Region::Zone::Europe:
        name += random.pick(words::kEuropeSuffix);
        break;
    case Region::Zone::Japan:
        name += random.pick(words::kJapanSuffix);
        break;
    }
    // 30011 shares no factor with 100000, which is why the numbers do not repeat earlier. Seed 1
    // gives 07919 for index 0, 37930 for index 1 and, wrapped around, 27963 for index 4.
    const std::size_t number = (index * 30011 + seed * 7919) % 100000;
    std::string id = std::string(region.prefix) + "-" + fiveDigits(number);
    if (random.perMille(2)) {
        id += "CE"; // a disc of a special edition
    }
    return "#" + name + "#" + id;
}

// Writes the cheats of one game. It is made anew for every game, because the names it has used
// must be unique only there, and it shares the caller's random source, so its draws go on where
// the caller's stopped.
class CheatWriter {
public:
    CheatWriter(std::string& out, RandomSource& random) : out_(out), random_(random) {}

    void write(std::size_t cheats, std::size_t firstCheatLines = 0) {
        // The long first cheat counts as one of the cheats, as the group below does, so the number
        // of entries written stays exactly the number asked for.
        if (firstCheatLines > 0 && cheats > 0) {
            descriptionLines("\"");
            codeLines(firstCheatLines);
            --cheats;
        }
        std::string group;
        // Needs three entries so that at least two are left to use the group, which is written
        // before them.
        if (cheats >= 3 && random_.perMille(40)) {
            group = std::string(random_.pick(words::kGroupName));
            writeGroup(group);
            --cheats;
        }
        for (std::size_t i = 0; i < cheats; ++i) {
            if (!group.empty() && i < 3) {
                writeGroupUser(group);
            } else if (random_.perMille(15)) {
                // The second chance is drawn only when the first fails, so wildcard cheats are
                // about 138 in a thousand (985 x 0.14), not 140.
                writeJoker();
            } else if (random_.perMille(140)) {
                writeWildcardCheat();
            } else {
                writePlainCheat();
            }
        }
    }

private:
    void line(std::string_view text) { out_.append(text).append(kCrLf); }

    // A listed name that no other entry of the game has, so that every entry can be found again.
    std::string description() {
        std::string text;
        const std::size_t roll = random_.below(100);
        // 55 in 100 names have no level, 29 have one, 11 have two and 5 have three.
        const std::size_t levels = roll < 55 ? 0 : roll < 84 ? 1 : roll < 95 ? 2 : 3;
        for (std::size_t i = 0; i < levels; ++i) {
            text.append(random_.pick(words::kLevel)).append("\\");
        }
        text.append(random_.pick(words::kVerb)).append(" ").append(random_.pick(words::kThing));
        if (random_.perMille(120)) {
            text.append(random_.pick(words::kCondition));
        }
        std::string unique = text;
        // insert fails on a name already taken, so a third "X" tries "X", then "X 2", and ends as
        // "X 3".
        for (std::size_t n = 2; !names_.insert(unique).second; ++n) {
            unique = text + " " + std::to_string(n);
        }
        return unique;
    }

    void descriptionLines(std::string_view marker) {
        line(std::string(marker) + description());
        if (random_.perMille(12)) {
            line(std::string(".").append(random_.pick(words::kComment)));
        }
    }

    // Opcodes as often as real lists use them, with a few the editor does not accept.
    std::string_view opcode() {
        static constexpr std::array<std::pair<std::string_view, unsigned>, 17> kOpcodes = {{
            {"80", 608},
            {"30", 259},
            {"D0", 60},
            {"50", 20},
            {"E0", 10},
            {"D3", 6},
            {"E2", 5},
            {"20", 5},
            {"10", 4},
            {"11", 3},
            {"21", 3},
            {"D1", 3},
            {"D2", 3},
            {"E1", 3},
            {"E3", 3},
            {"00", 3},
            {"C0", 2},
        }};
        // The weights add up to the 1000 that is drawn from. If one is raised without lowering
        // another, the opcodes at the end of the table come up less often.
        std::size_t roll = random_.below(1000);
        for (const auto& [code, weight] : kOpcodes) {
            if (roll < weight) {
                return code;
            }
            roll -= weight;
        }
        return "80";
    }

    // Eight digits: the opcode, a fixed 0 and five random ones, which keeps the address part below
    // 0x100000.
    std::string address(std::string_view op) { return std::string(op) + "0" + random_.hex(5); }

    std::string value() {
        static constexpr std::array<std::string_view, 6> kCommon = {"0000", "00FF", "03E7", "FFFF", "0001", "270F"};
        return random_.perMille(300) ? std::string(random_.pick(kCommon)) : random_.hex(4);
    }

    void codeLines(std::size_t count) {
        while (count > 0) {
            const std::string_view op = opcode();
            line(address(op) + " " + value());
            --count;
            // The second line counts too. Without the check on count, a D0 or 50 drawn for the
            // last line would add one line too many and wrap the unsigned count round to a huge
            // number.
            if ((op == "D0" || op == "50") && count > 0) {
                line(address("80") + " " + value()); // the write the condition or repeater acts on
                --count;
            }
        }
    }

    // 75% of cheats get one line, 17% two, 6% three to six, 1.8% seven to twenty and 0.2% up to
    // 120.
    std::size_t codeCount() {
        const std::size_t roll = random_.below(1000);
        if (roll < 750) {
            return 1;
        }
        if (roll < 920) {
            return 2;
        }
        if (roll < 980) {
            return random_.between(3, 6);
        }
        return roll < 998 ? random_.between(7, 20) : random_.between(21, 120);
    }

    void writePlainCheat() {
        descriptionLines("\"");
        codeLines(codeCount());
    }

    std::size_t wildcardCount() {
        const std::size_t roll = random_.below(100);
        return roll < 25 ? 1 : roll < 80 ? 2 : 4;
    }

    std::string wildcardCode(std::size_t wildcards) {
        return address(wildcards == 2 && random_.perMille(300) ? "30" : "80") + " " + random_.hex(4 - wildcards) +
               std::string(wildcards, '?');
    }

    // "$" values counting up from 0, each with as many digits as the codes have wildcards.
    void valueLines(std::size_t digits, std::size_t count) {
        for (std::size_t value = 0; value < count; ++value) {
            std::string text(digits, '0');
            // Writes value in hexadecimal from the right: 17 with two digits becomes "11", 23 with
            // four becomes "0017".
            for (std::size_t i = digits, rest = value; i-- > 0; rest /= 16) {
                text[i] = "0123456789ABCDEF"[rest % 16];
            }
            line("$" + text + " " + std::string(random_.pick(words::kValueName)) + " " + std::to_string(value));
        }
    }

    void writeWildcardCheat() {
        const std::size_t wildcards = wildcardCount();
        descriptionLines("\"");
        // None to two ordinary lines may stand before the wildcard code.
        codeLines(random_.below(3));
        line(wildcardCode(wildcards));
        // Either a range from zero, such as "?00-7F" for two wildcards, or a list of values.
        if (random_.perMille(350)) {
            line(std::string("?").append(wildcards, '0').append("-").append(random_.hex(wildcards)));
        } else {
            // One digit has only 16 values; a longer list would start again at "$0".
            valueLines(wildcards, random_.between(2, wildcards == 1 ? 16 : 24));
        }
    }

    void writeJoker() {
        // \xA7 is the section sign in Windows-1252. The escape ends there only because N and R are
        // not hexadecimal digits.
        descriptionLines(random_.perMille(500) ? "\xA7N " : "\xA7R ");
        line(address("D0") + " ????");
        codeLines(random_.between(1, 2));
    }

    void writeGroup(const std::string& group) {
        // Reserves the name, so that no later cheat of the game is called the same as the group.
        names_.insert(group);
        line("&" + group);
        valueLines(2, random_.between(6, 20));
    }

    void writeGroupUser(const std::string& group) {
        descriptionLines("\"");
        // Two wildcards, to match the two-digit values that writeGroup lists.
        line(address("80") + " 00??");
        line("%" + group);
    }

    std::string& out_;
    RandomSource& random_;
    std::unordered_set<std::string> names_;
};

// At least 1 and about 11 on average; the ranges overlap, and 1.5% of games get 45 to 250.
std::size_t realisticCheatCount(RandomSource& random) {
    const std::size_t roll = random.below(1000);
    if (roll < 500) {
        return random.between(1, 6);
    }
    if (roll < 850) {
        return random.between(4, 16);
    }
    return roll < 985 ? random.between(12, 45) : random.between(45, 250);
}

void appendGame(std::string& out, const std::string& header, std::uint64_t cheatSeed, std::size_t index,
                std::optional<std::size_t> cheats, std::size_t firstCheatLines = 0) {
    out.append(header).append(kCrLf);
    RandomSource random(cheatSeed, index);
    // A given count, even 0, skips the draw for the realistic one, so the same seed then gives
    // other cheats as well.
    CheatWriter(out, random).write(cheats ? *cheats : realisticCheatCount(random), firstCheatLines);
}

// The header of the next disc of a set: the name of the game before, under this game's ID.
std::string nextDiscHeader(const std::string& previous, const std::string& own) {
    // Searches from the end because the header itself begins with "#"; the last one starts the ID.
    return previous.substr(0, previous.rfind('#')) + own.substr(own.rfind('#'));
}

struct GameSource {
    std::uint64_t headerSeed;
    std::uint64_t cheatSeed;
};

// With sharedWith set, index 8 has the other database's header with new cheats, index 10 is the
// other's game unchanged and index 11 is this database's own. The unchanged ones match only if
// both shapes have the same cheatsPerGame.
GameSource sourceOf(const DatabaseShape& shape, std::size_t index) {
    if (!shape.sharedWith || index % 2 == 1) {
        return {shape.seed, shape.seed ^ kCheatSalt};
    }
    const std::uint64_t other = *shape.sharedWith;
    return {other, index % 8 == 0 ? shape.seed ^ kEditSalt : other ^ kCheatSalt};
}

// The header line of game `index`, without its line end. The game before a next disc is never one itself.
std::string gameHeader(const DatabaseShape& shape, std::size_t index) {
    std::string header = headerText(sourceOf(shape, index).headerSeed, index);
    // These indexes (49, 99, ...) are all odd and so use this database's own seed, while the game
    // before may be shared. That is why its source is looked up separately.
    if (shape.discSets && index % 50 == 49) {
        return nextDiscHeader(headerText(sourceOf(shape, index - 1).headerSeed, index - 1), header);
    }
    return header;
}

} // namespace

// Drops the leading "#" of the header line. The big game has no index here; its key is
// kBigGameKey.
std::string generatedGameKey(const DatabaseShape& shape, std::size_t index) {
    return gameHeader(shape, index).substr(1);
}

std::string generateDatabase(const DatabaseShape& shape) {
    std::string out;
    // Only an estimate that saves regrowing the string; the text may turn out longer.
    out.reserve(shape.games * 820 + shape.bigGameCheats * 80 + 64);
    for (std::size_t index = 0; index < shape.games; ++index) {
        appendGame(out, gameHeader(shape, index), sourceOf(shape, index).cheatSeed, index, shape.cheatsPerGame);
    }
    if (shape.bigGameCheats > 0) {
        // The index one past the last game gives the big game draws of its own.
        appendGame(out, "#" + std::string(kBigGameKey), shape.seed ^ kCheatSalt, shape.games, shape.bigGameCheats,
                   shape.longCheatLines);
    }
    out.append(".end").append(kCrLf);
    return out;
}

} // namespace kiv::bench
