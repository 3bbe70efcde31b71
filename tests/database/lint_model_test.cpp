// The lint's linear rules against the plain pairwise comparisons they stand for, on random databases
// full of the hard cases: repeated keys and IDs, letter case, IDs that begin other IDs, empty IDs,
// writes of one and two bytes at neighbouring addresses, conditions and self-contradicting cheats.

#include "base/text_case.h"
#include "database/layout.h"
#include "database/lint.h"
#include "support/crlf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using kiv::test::crlfLines;

namespace kiv {
namespace {

// Draws with equal chance. The list must hold something, since size() - 1 would wrap round on an
// empty one.
std::string pick(std::mt19937& random, const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// "rule|key|name|earlier line" for the findings of the given rules; the line is 0 when none is named.
std::string pairs(std::string_view text, const std::vector<LintRule>& rules) {
    std::string lines;
    for (const LintFinding& f : lintDatabase(text).findings) {
        if (std::find(rules.begin(), rules.end(), f.rule) == rules.end()) {
            continue;
        }
        const std::size_t at = f.detail.rfind("line ");
        const std::string line =
            at == std::string::npos ? "0" : f.detail.substr(at + 5, f.detail.find_first_of(":)", at) - at - 5);
        lines.append(lintRuleName(f.rule)).append("|").append(f.key).append("|").append(f.listedName).append("|");
        lines.append(line).append("\n");
    }
    return lines;
}

// --- the rules about games ---

struct Header {
    std::string key, lowerKey, lowerId;
    std::size_t line;
};

// Strictly shorter, so equal IDs do not count. An empty string begins any other string, which is
// why the caller leaves empty IDs out.
bool properPrefix(const std::string& a, const std::string& b) {
    return a.size() < b.size() && b.compare(0, a.size(), a) == 0;
}

std::string modelOfGames(const std::vector<Header>& games) {
    std::string lines;
    const auto add = [&](std::string_view rule, const Header& game, std::size_t line) {
        lines.append(rule).append("|").append(game.key).append("||").append(std::to_string(line)).append("\n");
    };
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Header& g = games[i];
        // Gives the first earlier game that fits, or i itself when there is none; the comparisons
        // with i below rely on that.
        const auto earliest = [&](auto&& related) {
            for (std::size_t j = 0; j < i; ++j) {
                if (related(games[j])) {
                    return j;
                }
            }
            return i;
        };
        const std::size_t same = earliest([&](const Header& h) { return h.key == g.key; });
        const std::size_t twin = earliest([&](const Header& h) { return h.lowerKey == g.lowerKey; });
        // An equal key is also equal in lower case, so the exact match goes first. With Demo,
        // DEMO, DEMO under one ID, the third game is a duplicate of the second, not a case twin of
        // the first.
        if (same != i) {
            add("duplicate-game", g, games[same].line);
        } else if (twin != i) {
            add("case-twins", g, games[twin].line);
        }
        if (g.lowerId.empty()) {
            continue;
        }
        const std::size_t sharing = earliest([&](const Header& h) { return h.lowerId == g.lowerId; });
        // A game whose key came before, in whatever letter case, has been reported above and adds
        // no finding about its ID.
        if (twin == i && sharing != i) {
            add("id-names", g, games[sharing].line);
        }
        const std::size_t prefix = earliest([&](const Header& h) {
            return !h.lowerId.empty() && (properPrefix(h.lowerId, g.lowerId) || properPrefix(g.lowerId, h.lowerId));
        });
        if (prefix != i) {
            add("id-prefix", g, games[prefix].line);
        }
    }
    return lines;
}

TEST(LintModel, GameRulesNameTheEarliestGameThatPairwiseComparisonFinds) {
    const std::vector<std::string> names = {"Demo", "DEMO", "demo", "Other", "\xC9t\xE9", "\xE9T\xC9", "A"};
    const std::vector<std::string> ids = {"SLUS-1",   "slus-1", "SLUS-10", "SLUS-100", "SLUS-1000", "SLES-1",
                                          "SLUS-1#2", "",       "S",       "s",        "SLUS-10CE"};
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        std::mt19937 random(seed);
        const int count = std::uniform_int_distribution<int>(1, 14)(random);
        std::vector<Header> games;
        std::string text = "; leading\r\n";
        std::size_t line = 2;
        for (int g = 0; g < count; ++g) {
            const std::string id = pick(random, ids);
            // A header without its second "#" has the key name + "#".
            const bool bare = id.empty() && random() % 2 == 0;
            const std::string header = "#" + pick(random, names) + (bare ? "" : "#" + id);
            const std::string key = gameKey(header);
            games.push_back({key, toLower(key), toLower(splitHeader(header).id), line});
            text += header + "\r\n\"Cheat\r\n8001000" + std::to_string(g % 10) + " 0001\r\n";
            line += 3;
        }
        ASSERT_EQ(pairs(text, {LintRule::DuplicateGame, LintRule::CaseTwins, LintRule::IdNames, LintRule::IdPrefix}),
                  modelOfGames(games))
            << "seed " << seed << "\n"
            << text;
    }
}

// --- conflict ---

struct Write {
    std::uint32_t address;
    std::uint32_t value;
    bool wide;
    bool conditional;
};

// Fills from the right, four bits a digit; bits beyond the given digits are dropped. hex(0x102, 4)
// is "0102".
std::string hex(std::uint32_t value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 15];
    }
    return text;
}

// What a cheat writes to each slot (the address twice, plus one for the second byte of a 16-bit write),
// without the slots it writes two values to.
std::map<std::uint64_t, int> slotsOf(const std::vector<Write>& writes) {
    std::map<std::uint64_t, std::vector<int>> all;
    for (const Write& w : writes) {
        if (w.conditional) {
            continue;
        }
        // Doubling the address keeps the two bytes of a wide write apart from the next address:
        // 0102 at 0A1230 puts 02 in slot 142460 and 01 in slot 142461 (hexadecimal), while address
        // 0A1231 starts at 142462. So a wide write and a byte write one address higher never meet
        // here.
        all[std::uint64_t{w.address} * 2].push_back(static_cast<int>(w.value & 0xFF));
        if (w.wide) {
            all[std::uint64_t{w.address} * 2 + 1].push_back(static_cast<int>(w.value >> 8));
        }
    }
    std::map<std::uint64_t, int> single;
    for (const auto& [slot, values] : all) {
        // Writing the same value twice still counts as one value; two different values remove the
        // slot, so it can conflict with nothing.
        if (std::all_of(values.begin(), values.end(), [&](int v) { return v == values.front(); })) {
            single[slot] = values.front();
        }
    }
    return single;
}

TEST(LintModel, ConflictNamesTheEarliestCheatThatPairwiseComparisonFinds) {
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        std::mt19937 random(seed);
        const int count = std::uniform_int_distribution<int>(1, 8)(random);
        std::string text = "#Demo#SLUS-00001\r\n";
        std::string model;
        std::vector<std::map<std::uint64_t, int>> earlier;
        std::vector<std::size_t> lines;
        std::size_t line = 2;
        for (int c = 0; c < count; ++c) {
            const std::string name = "Cheat " + std::to_string(c);
            text += "\"" + name + "\r\n";
            lines.push_back(line++);
            std::vector<Write> writes;
            const int codes = std::uniform_int_distribution<int>(1, 3)(random);
            for (int w = 0; w < codes; ++w) {
                // Three addresses and few values make clashes frequent. A narrow write may carry a
                // high byte as well: its code shows 0102, but slotsOf takes only the 02.
                Write write{0x0A1230 + static_cast<std::uint32_t>(random() % 3),
                            static_cast<std::uint32_t>((random() % 3) | (random() % 2) << 8), random() % 2 == 0, false};
                if (random() % 5 == 0) {
                    text += "D00A0000 0001\r\n"; // the next line runs only when the condition holds
                    write.conditional = true;
                    ++line;
                }
                text += (write.wide ? "80" : "30") + hex(write.address, 6) + " " + hex(write.value, 4) + "\r\n";
                ++line;
                writes.push_back(write);
            }
            const std::map<std::uint64_t, int> slots = slotsOf(writes);
            // Goes from the first cheat on and stops at the first conflict, so a cheat gets at
            // most one line in the model, naming its earliest partner.
            for (std::size_t other = 0; other < earlier.size(); ++other) {
                const bool conflicts = std::any_of(slots.begin(), slots.end(), [&](const auto& slot) {
                    const auto there = earlier[other].find(slot.first);
                    return there != earlier[other].end() && there->second != slot.second;
                });
                if (conflicts) {
                    model += "conflict|Demo#SLUS-00001|" + name + "|" + std::to_string(lines[other]) + "\n";
                    break;
                }
            }
            // Stored only after the comparison, so a cheat is never held against itself, and its
            // index here matches the one in `lines`. A cheat with only conditional writes stores
            // an empty map and conflicts with nothing.
            earlier.push_back(slots);
        }
        ASSERT_EQ(pairs(text, {LintRule::ConflictingCodes}), model) << "seed " << seed << "\n" << text;
    }
}

} // namespace
} // namespace kiv
