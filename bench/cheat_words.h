/*
 * Holds fixed lists of text pieces from which a generator picks at random and which it joins into
 * names. The views point at string literals, so they stay valid for the whole run and nothing owns
 * or frees them. Each array states its length: one entry too many does not compile, but one too
 * few leaves an empty view at the end that a pick could return. Keep the number in step with the
 * list.
 */
#pragma once
// Words that generated game titles and cheat descriptions are made of, in Windows-1252 bytes.

#include <array>
#include <string_view>

namespace kiv::bench::words {

// Accented letters are single bytes written as hex escapes, so these entries are not valid UTF-8.
// An escape takes in every hex digit that follows it, which is why two words are split: without
// the break before "ber", the b and e would be read as part of the \xDC escape. The two adjacent
// literals still form one element.
inline constexpr std::array<std::string_view, 72> kTitle = {
    "Ridge",
    "Racer",
    "Final",
    "Fantasy",
    "Crash",
    "Bandicoot",
    "Metal",
    "Gear",
    "Solid",
    "Tekken",
    "Resident",
    "Evil",
    "Silent",
    "Hill",
    "Gran",
    "Turismo",
    "Spyro",
    "Dragon",
    "Tomb",
    "Raider",
    "Castle",
    "Symphony",
    "Night",
    "Street",
    "Fighter",
    "Alpha",
    "Legend",
    "Mana",
    "Chrono",
    "Cross",
    "Driver",
    "Syphon",
    "Filter",
    "Twisted",
    "Wipeout",
    "Derby",
    "Vagrant",
    "Story",
    "Parasite",
    "Eve",
    "Suikoden",
    "Breath",
    "Fire",
    "Star",
    "Ocean",
    "Armored",
    "Core",
    "Escape",
    "Medal",
    "Honor",
    "Soul",
    "Reaver",
    "Jumping",
    "Flash",
    "Puzzle",
    "Bobble",
    "Pok\xE9mon",
    "\xDC"
    "ber",
    "Sch\xF6ne",
    "F\xFC\xDF"
    "ball",
    "Ni\xF1o",
    "Caf\xE9",
    "Thunder",
    "Kingdom",
    "Warriors",
    "Rally",
    "Soccer",
    "Hockey",
    "Golf",
    "Baseball",
    "Monster",
    "Rancher",
};

// Each entry brings its own leading space, so it can be put straight after a title; the same holds
// for the three suffix lists below.
inline constexpr std::array<std::string_view, 8> kSequel = {" 2", " 3", " 4", " II", " III", " 2000", " '98", " Gold"};

inline constexpr std::array<std::string_view, 3> kUsaSuffix = {" (USA)", " (USA) (Rev 1)", " (USA) (Disc 1)"};
// The commas inside (En,Fr,De) are part of one entry, so this list has six elements.
inline constexpr std::array<std::string_view, 6> kEuropeSuffix = {
    " (Europe)", " (Germany)", " (France)", " (Europe) (En,Fr,De)", " (Italy)", " (Spain)"};
inline constexpr std::array<std::string_view, 3> kJapanSuffix = {" (Japan)", " (Japan) (Disc 1)", " (Japan) (Rev 1)"};

// Section headings of the generated page. At 20000 code rows there are 800 sections for these 20
// names, so headings repeat within a page. The last entry is split because its final e is a hex
// digit and would otherwise join the escape before it.
inline constexpr std::array<std::string_view, 20> kLevel = {"P1",
                                                            "P2",
                                                            "Story Mode",
                                                            "Arcade Mode",
                                                            "Versus Mode",
                                                            "Time Attack",
                                                            "Characters",
                                                            "Weapons",
                                                            "Items",
                                                            "Unlock",
                                                            "Misc",
                                                            "Boss Fights",
                                                            "Disc 1",
                                                            "Disc 2",
                                                            "Stage 1",
                                                            "Stage 2",
                                                            "World Tour",
                                                            "Options",
                                                            "Extra Mode",
                                                            "Gr\xF6\xDF"
                                                            "e"};

// These have no space at either end, as cheatName puts one between verb and thing.
inline constexpr std::array<std::string_view, 12> kVerb = {"Infinite", "Max",  "Have All", "Unlock All",
                                                           "Always",   "No",   "Quick",    "Low",
                                                           "Super",    "Moon", "Select",   "Never Lose"};

// With 12 verbs this gives only 288 pairs, so a long page repeats them and needs the row number to
// keep its names apart. No entry here or in the verbs holds an ampersand or an angle bracket,
// which would go into the page's markup unescaped.
inline constexpr std::array<std::string_view, 24> kThing = {
    "Health", "Lives",  "Money",      "Time",      "Ammo",  "Energy", "Weapons", "Items",
    "Cars",   "Tracks", "Levels",     "Specials",  "Power", "Jump",   "Score",   "Gold",
    "Gems",   "Magic",  "Experience", "Continues", "Armor", "Fuel",   "Keys",    "Str\xE4rke"};

// These begin with a space like the title suffixes, so they can follow a name directly.
inline constexpr std::array<std::string_view, 6> kCondition = {" (Press L1+R1)", " On",        " Off",
                                                               " (Hold Select)", " In Battle", " After Boss"};

inline constexpr std::array<std::string_view, 16> kValueName = {
    "Arena",   "Warehouse", "Freeway", "Park",    "Rooftop", "Desert", "Jungle",  "Castle",
    "Harbour", "Mine",      "Volcano", "Glacier", "Temple",  "Sewer",  "Stadium", "Caf\xE9"};

inline constexpr std::array<std::string_view, 6> kGroupName = {"Stage List", "Item List",    "Weapon List",
                                                               "Characters", "Music Tracks", "Car Colours"};

// Each comment is a single line without a line end of its own; the German one is plain ASCII.
inline constexpr std::array<std::string_view, 5> kComment = {
    "Enable this code in the Language Selection screen.", "Turn the code off before saving, else the game may crash.",
    "Make sure you're selecting a colour the car can actually have.", "Works in all modes except 2 Player mode.",
    "Codes nach Beginn des Levels einschalten und vor dem Laden wieder ausschalten."};

} // namespace kiv::bench::words
