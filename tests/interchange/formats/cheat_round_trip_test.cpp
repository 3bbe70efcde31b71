// Round trips between the database and other emulators' files over generated cheats: what each side can
// hold comes back as it was, and whatever the export writes reads back as the report says.

#include "base/cp1252.h"
#include "cheats/cheat_composer.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/cheat_file.h"
#include "interchange/formats/duckstation_lines.h"
#include "interchange/formats/duckstation_reader.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/libretro_reader.h"
#include "interchange/formats/pcsx_reader.h"
#include "interchange/formats/wildcard_values.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace kiv {
namespace {

// Random cheats and codes from one seeded engine. Each test makes its own generator with a fixed
// seed, so a failing round comes again on the next run. Every draw moves the engine on, so one
// added draw changes everything generated after it.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1. n must not be zero, as the remainder would be undefined.
    std::size_t below(std::size_t n) { return random_() % n; }
    bool chance(unsigned percent) { return below(100) < percent; }

    // Text of the characters given, trimmed and not empty.
    std::string text(std::string_view alphabet, std::size_t longest) {
        std::string text;
        // The length runs from 1 to `longest`, both included.
        for (std::size_t n = 1 + below(longest); n > 0; --n) {
            text.push_back(alphabet[below(alphabet.size())]);
        }
        // An outer space is replaced, not removed, so the length stays and a text of one space
        // becomes "a" instead of nothing. The "z" below can be a letter the alphabet lacks, as
        // with the one of the PCSX test.
        while (text.starts_with(' ')) {
            text.front() = 'a';
        }
        while (text.ends_with(' ')) {
            text.back() = 'z';
        }
        return text;
    }

    // Upper case only, because several tests compare the codes byte for byte after the round trip.
    std::string hex(std::size_t digits) {
        std::string text;
        for (std::size_t i = 0; i < digits; ++i) {
            text.push_back("0123456789ABCDEF"[below(16)]);
        }
        return text;
    }

    std::string opcode() {
        static const std::vector<std::string> opcodes = {"80", "30", "10", "11", "20", "21", "D0", "D2", "E1", "E3"};
        return opcodes[below(opcodes.size())];
    }

    // Eight hex digits, a space and four more. The space is at index 8, which the tests that swap
    // the separator rely on.
    std::string code() { return opcode() + hex(6) + " " + hex(4); }

    // A code line whose value holds `width` wildcards side by side.
    std::string wildCode(std::size_t width) {
        std::string value = hex(4);
        // Keeps the whole run inside the four digits: a width of 2 can start at 0, 1 or 2, a width
        // of 4 only at 0. The width must be 1 to 4, since a larger one would wrap around in the
        // unsigned subtraction.
        const std::size_t at = below(4 - width + 1);
        value.replace(at, width, std::string(width, '?'));
        return opcode() + hex(6) + " " + value;
    }

private:
    std::mt19937 random_;
};

// Characters a name or text can hold in every format and in the database (Windows-1252 letters too).
constexpr std::string_view kNameCharacters =
    "abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789\\()[]!?.,:=+-'*&%$\xE9\xDF\xA7";
// Narrower than the names: no brackets, backslash, "?", "*" or "$". It keeps ":" and "=", so
// option names and descriptions can hold the very characters that DuckStation's lines are split
// at.
constexpr std::string_view kTextCharacters = "abcdefghijklmnopqrstuvwxyz ABC0123456789()!.,:=+-'\xE9\xFC";

// The header comes without its line ending. The cheats are composed exactly as in blockOf, so that
// a block built here and one built from an import can be compared as text.
std::string gameBlock(const std::string& header, const std::vector<Cheat>& cheats) {
    std::string block = header + "\r\n";
    for (const Cheat& cheat : cheats) {
        block += composeCheat(cheat);
    }
    return block;
}

std::string blockOf(const ImportedGame& game) {
    std::string block = "#" + game.name + "#" + game.id + "\r\n";
    for (const Cheat& cheat : game.cheats) {
        block += composeCheat(cheat);
    }
    return block;
}

// Cheats the database and DuckStation both hold whole: plain cheats, a comment, values or a range for
// the wildcards of one code line.
std::vector<Cheat> duckStationSized(Generator& g) {
    std::vector<Cheat> cheats;
    // A reader keeps only one cheat of each name, so a repeated name could not come back. A repeat
    // is skipped, which may leave fewer cheats than drawn, but the first one always goes in and
    // the list is never empty.
    std::set<std::string> names;
    for (std::size_t n = 1 + g.below(6); n > 0; --n) {
        Cheat cheat;
        cheat.description = g.text(kNameCharacters, 30);
        if (!names.insert(cheat.description).second) {
            continue;
        }
        if (g.chance(40)) {
            cheat.comments = g.text(kTextCharacters, 40);
        }
        const std::size_t codes = 1 + g.below(3);
        // The index of the one line with wildcards; `codes` itself, which no line has, stands for
        // a cheat without any.
        const std::size_t wild = g.chance(50) ? g.below(codes) : codes;
        const std::size_t width = 1 + g.below(4);
        for (std::size_t i = 0; i < codes; ++i) {
            cheat.codes += (i == wild ? g.wildCode(width) : g.code()) + "\r\n";
        }
        if (wild < codes && g.chance(50)) {
            std::string first = g.hex(width);
            std::string last = g.hex(width);
            // Both ends have the same number of upper-case digits, and in ASCII the digits sort
            // before the letters, so comparing the strings compares the numbers. "A" and "3" are
            // drawn again; "3" and "A" give "?3-A".
            while (first >= last) {
                first = g.hex(width);
                last = g.hex(width);
            }
            cheat.extensions = "?" + first + "-" + last + "\r\n";
        } else if (wild < codes) {
            for (std::size_t v = 1 + g.below(4); v > 0; --v) {
                // Each value has as many digits as the line has wildcards: for a width of 2 a line
                // such as "$0F name".
                cheat.extensions += "$" + g.hex(width) + " " + g.text(kTextCharacters, 20) + "\r\n";
            }
        }
        cheats.push_back(cheat);
    }
    return cheats;
}

// The strictest of these tests: the block has to come back byte for byte, with its name, ID,
// comments, values and order of cheats.
TEST(CheatRoundTrip, DatabaseToDuckStationAndBackIsTheSame) {
    Generator g(1);
    for (int round = 0; round < 400; ++round) {
        const std::string block = gameBlock(
            "#" + g.text(kTextCharacters, 30) + "#SLUS-0" + std::to_string(g.below(10)) + "123", duckStationSized(g));
        const GameExport exported = exportGame(block, CheatFormat::DuckStation);
        ASSERT_TRUE(exported.file);
        const CheatFileContent content =
            readCheatFile(CheatFormat::DuckStation, exported.file->name, exported.file->bytes);
        SCOPED_TRACE(block);
        for (const LossEvent& event : exported.events) {
            EXPECT_EQ(event.kind, LossKind::CodeDiffers) << lossLine("", event); // a warning, not a loss
        }
        // The message is built only when the check fails, so front() is not called on an empty
        // list. The same holds for the like checks in the other tests.
        EXPECT_TRUE(content.events.empty()) << lossLine("", content.events.front());
        EXPECT_EQ(blockOf(content.games[0]), block);
        // Ends at the first round that fails, so that one fault does not print hundreds of blocks.
        if (HasFailure()) {
            return;
        }
    }
}

// DuckStation's own view of a cheat: name, description, code lines, options with their numbers and the
// range, as its reader takes them from a file of the form the writers give.
struct DuckStationCheat {
    std::string name;
    std::string description;
    std::vector<std::string> codes;
    // Values are kept as numbers, so that 0x1F, 31 and 037 count as the same option. The
    // comparison below still asks for the same order of options and codes.
    std::vector<std::pair<std::string, std::uint32_t>> options;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> range;
    bool operator==(const DuckStationCheat&) const = default;
};

std::vector<DuckStationCheat> duckStationView(std::string_view file) {
    std::vector<DuckStationCheat> cheats;
    std::size_t start = 0;
    // Only lines that end in a line feed are seen; text after the last one is dropped.
    for (std::size_t end = file.find('\n'); end != std::string_view::npos; end = file.find('\n', start)) {
        const std::string_view line = file.substr(start, end - start);
        start = end + 1;
        const auto after = [&](std::string_view key) { return std::string(line.substr(key.size())); };
        // value() throws when the text is no number, which fails the test instead of comparing a
        // made-up value.
        const auto number = [](std::string_view text) { return duckStationNumber(text).value(); };
        if (line.starts_with('[')) {
            // Cuts off the first and the last character, so a bracket within the name stays. The
            // branches below use cheats.back() and therefore need a header line before any key or
            // code.
            cheats.push_back({std::string(line.substr(1, line.size() - 2)), {}, {}, {}, {}});
        } else if (line.starts_with("Description = ")) {
            cheats.back().description = after("Description = ");
        } else if (line.starts_with("Option = ")) {
            const std::string option = after("Option = ");
            // The last colon divides the line, because a name may hold colons itself: "a:b:0x1F"
            // is the option "a:b" with the value 31.
            const std::size_t colon = option.rfind(':');
            cheats.back().options.emplace_back(option.substr(0, colon), number(option.substr(colon + 1)));
        } else if (line.starts_with("OptionRange = ")) {
            const std::string range = after("OptionRange = ");
            const std::size_t colon = range.rfind(':');
            cheats.back().range = std::pair{number(range.substr(0, colon)), number(range.substr(colon + 1))};
        } else if (!line.empty() && line[0] != ';' && line.find('=') == std::string_view::npos) {
            cheats.back().codes.emplace_back(line);
        }
    }
    return cheats;
}

// A DuckStation file within what the database holds: option values in every base DuckStation reads, small
// enough for the widest wildcard line; a range only over one line.
std::pair<std::string, std::vector<DuckStationCheat>> duckStationFile(Generator& g) {
    // Drawn in Windows-1252 and turned into UTF-8 for the file, so a name may take more bytes than
    // the length asked for.
    const auto text = [&](std::size_t longest) { return toUtf8(g.text(kTextCharacters, longest)); };
    std::string file = "; " + text(20) + "\n\n";
    std::vector<DuckStationCheat> cheats;
    std::set<std::string> names;
    for (std::size_t n = 1 + g.below(5); n > 0; --n) {
        DuckStationCheat cheat;
        cheat.name = text(25);
        if (!names.insert(cheat.name).second) {
            continue;
        }
        file += "[" + cheat.name + "]\n";
        if (g.chance(40)) {
            cheat.description = text(30);
            file += "Description = " + cheat.description + "\n";
        }
        file += "Type = Gameshark\nActivation = EndFrame\n";
        const std::size_t lines = 1 + g.below(3);
        const bool wild = g.chance(60);
        std::size_t widest = 0;
        std::size_t wildLines = 0;
        for (std::size_t i = 0; i < lines; ++i) {
            const std::size_t width = 1 + g.below(4);
            // Once the cheat is to have wildcards its first line always has some, so `widest` is
            // at least 1 below and the options have a line to fill.
            const bool thisWild = wild && (i == 0 || g.chance(50));
            std::string code = thisWild ? g.wildCode(width) : g.code();
            widest = thisWild ? std::max(widest, width) : widest;
            wildLines += thisWild ? 1 : 0;
            // Stored before the separator is changed: the expected code is the form with a space,
            // whatever the file holds.
            cheat.codes.push_back(code);
            if (g.chance(20)) {
                code.insert(8, g.chance(50) ? " " : "-"); // separators the reader takes
                code.erase(code[8] == '-' ? 9 : 8, code[8] == '-' ? 1 : 0);
            }
            file += code + "\n";
        }
        if (wild && wildLines == 1 && g.chance(40)) {
            // The largest number the wildcards can hold, 255 for a width of 2. `first` is then 0
            // to 254 and `last` lies above it but not above 255: for a first of 254 the last draw
            // can only give 0, so `last` is 255. The width is at most 4, so the shift stays within
            // 32 bits.
            const std::uint32_t largest = (std::uint32_t{1} << (4 * widest)) - 1;
            const std::uint32_t first = static_cast<std::uint32_t>(g.below(largest));
            const std::uint32_t last = first + 1 + static_cast<std::uint32_t>(g.below(largest - first));
            cheat.range = std::pair{first, last};
            // One end is decimal and the other hexadecimal, so a single line tests both:
            // "3:0x00FF".
            file += "OptionRange = " + std::to_string(first) + ":0x" + hexDigits(last, 4) + "\n";
        } else if (wild) {
            for (std::size_t v = 1 + g.below(4); v > 0; --v) {
                // Bounded by the widest line, so a value can have more digits than a narrower line
                // of the same cheat has wildcards.
                const auto value = static_cast<std::uint32_t>(g.below(std::size_t{1} << (4 * widest)));
                const std::string name = text(15);
                cheat.options.emplace_back(name, value);
                const std::size_t base = g.below(3);
                char written[16];
                // The same value in one of three bases: 31 is written as 0x1F, 31 or 037. Values
                // stay below 65536, so the longest text, seven octal digits, fits the buffer.
                std::snprintf(written, sizeof written, base == 0 ? "0x%X" : base == 1 ? "%u" : "0%o", value);
                file += "Option = " + name + ":" + written + "\n";
            }
        }
        file += "\n";
        cheats.push_back(cheat);
    }
    return {file, cheats};
}

TEST(CheatRoundTrip, DuckStationToDatabaseAndBackKeepsWhatDuckStationReads) {
    Generator g(2);
    for (int round = 0; round < 400; ++round) {
        const auto [file, cheats] = duckStationFile(g);
        const CheatFileContent imported = readCheatFile(CheatFormat::DuckStation, "SLUS-00001.cht", file);
        SCOPED_TRACE(file);
        ASSERT_TRUE(imported.events.empty()) << lossLine("", imported.events.front());
        const GameExport exported = exportGame(blockOf(imported.games[0]), CheatFormat::DuckStation);
        ASSERT_TRUE(exported.file);
        // The views are compared and not the bytes, since the export may write a number in another
        // base or a code with another separator than the file had.
        EXPECT_EQ(duckStationView(exported.file->bytes), cheats);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(CheatRoundTrip, DatabaseToLibretroAndBackKeepsNamesAndCodesAndReportsTheRest) {
    Generator g(3);
    for (int round = 0; round < 300; ++round) {
        const std::vector<Cheat> cheats = duckStationSized(g);
        const GameExport exported = exportGame(gameBlock("#Game (USA)#SLUS-00001", cheats), CheatFormat::Libretro);
        // If no cheat could be exported there is no file, and a game without cheats takes its
        // place. The loop then passes only if each cheat has wildcards and is noted as left out; a
        // plain one fails at ASSERT_LT.
        const CheatFileContent content =
            exported.file ? readCheatFile(CheatFormat::Libretro, exported.file->name, exported.file->bytes)
                          : CheatFileContent{{ImportedGame{"Game (USA)", {}, {}}}, {}};
        ASSERT_TRUE(content.events.empty()) << lossLine("", content.events.front());
        EXPECT_EQ(content.games[0].name, "Game (USA)");
        const std::vector<Cheat>& back = content.games[0].cheats;
        // Walks the cheats read back in step with the originals, so the order is checked along
        // with the content.
        std::size_t at = 0;
        for (const Cheat& cheat : cheats) {
            const auto noted = [&](LossKind kind) {
                return std::any_of(exported.events.begin(), exported.events.end(), [&](const LossEvent& event) {
                    // The events carry names in UTF-8, the cheats theirs in Windows-1252.
                    return event.kind == kind && event.cheat == toUtf8(cheat.description);
                });
            };
            const bool left = noted(LossKind::CheatNotExported);
            // For a cheat left out both sides are true, so nothing is asked about its comment.
            // Otherwise the note must be there exactly when the cheat has a comment.
            EXPECT_EQ(noted(LossKind::CommentLost) || left, !cheat.comments.empty() || left);
            // The right side has no `left`, so this also demands that a cheat without wildcards is
            // never left out.
            EXPECT_EQ(noted(LossKind::WildcardsExpanded) || left, !cheat.extensions.empty());
            if (cheat.extensions.empty()) {
                ASSERT_LT(at, back.size());
                EXPECT_EQ(back[at].description, cheat.description);
                EXPECT_EQ(back[at].codes, cheat.codes);
                ++at;
            } else {
                // An expanded cheat comes back as several, named after it with a backslash and
                // more. All of them are passed over without checking how many there are; one left
                // out has none.
                while (at < back.size() && back[at].description.starts_with(cheat.description + "\\")) {
                    ++at;
                }
            }
        }
        // No cheat may come back beyond those accounted for above.
        EXPECT_EQ(at, back.size());
        if (HasFailure()) {
            return;
        }
    }
}

// The codes of a libretro file as the cores see them: the runs of hex digits, in order.
std::vector<std::string> codeTokens(std::string_view file) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t at = file.find("_code = \""); at != std::string_view::npos; at = file.find("_code = \"", start)) {
        // 9 is the length of the text searched for, so `begin` is the first character after the
        // opening quote. `start` becomes the closing quote, which has to be there, and the next
        // search goes on from it.
        const std::size_t begin = at + 9;
        start = file.find('"', begin);
        std::string token;
        // Goes up to and including the closing quote, which never counts as a digit and so ends
        // the last token: 80001234+00FF gives "80001234" and "00FF".
        for (std::size_t i = begin; i <= start; ++i) {
            if (i < start && std::isxdigit(static_cast<unsigned char>(file[i]))) {
                token.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(file[i]))));
            } else if (!token.empty()) {
                tokens.push_back(std::move(token));
                // A string that was moved from holds no particular value, so it is emptied before
                // the next token.
                token.clear();
            }
        }
    }
    return tokens;
}

TEST(CheatRoundTrip, LibretroToDatabaseAndBackKeepsTheCodeTokens) {
    Generator g(4);
    for (int round = 0; round < 300; ++round) {
        const std::size_t count = 1 + g.below(5);
        std::string file = "cheats = " + std::to_string(count) + " \n\n";
        for (std::size_t i = 0; i < count; ++i) {
            std::string code;
            for (std::size_t n = 1 + g.below(4); n > 0; --n) {
                // Puts a plus in place of the space at index 8 and another between codes:
                // "80001234+00FF+30001234+0001".
                code += (code.empty() ? "" : "+") + g.code().replace(8, 1, "+");
            }
            file += "cheat" + std::to_string(i) + "_desc = \"Cheat " + std::to_string(i) + "\"\ncheat" +
                    std::to_string(i) + "_code = \"" + code + "\"\ncheat" + std::to_string(i) + "_enable = false \n\n";
        }
        const CheatFileContent imported = readCheatFile(CheatFormat::Libretro, "Game (GameShark).cht", file);
        // Only the cheats are taken from the import. The name and ID are given here, as the name
        // of the file read holds no serial.
        const GameExport exported =
            exportGame(blockOf({"Game", "SLUS-00001", imported.games[0].cheats}), CheatFormat::Libretro);
        SCOPED_TRACE(file);
        ASSERT_TRUE(exported.file);
        EXPECT_EQ(codeTokens(exported.file->bytes), codeTokens(file));
        if (HasFailure()) {
            return;
        }
    }
}

TEST(CheatRoundTrip, PcsxToDatabaseAndBackIsTheSameFile) {
    Generator g(5);
    for (int round = 0; round < 300; ++round) {
        std::string file;
        std::set<std::string> names;
        for (std::size_t n = 1 + g.below(5); n > 0; --n) {
            // ASCII only, so a name has the same bytes in the file and in the database, and no
            // brackets, which mark the header line.
            const std::string name = g.text("abcdefghij XYZ0123456789()!.,=+-'", 30);
            if (!names.insert(name).second) {
                continue;
            }
            file += "[" + name + "]\n";
            for (std::size_t c = 1 + g.below(3); c > 0; --c) {
                file += g.code() + "\n";
            }
            // The layout must be just what the PCSX writer gives, an empty line after each cheat
            // and line feeds alone, because the whole file is compared by its bytes.
            file += "\n";
        }
        const CheatFileContent imported = readCheatFile(CheatFormat::Pcsx, "SLUS-00001.cht", file);
        const GameExport exported =
            exportGame(blockOf({"Game", "SLUS-00001", imported.games[0].cheats}), CheatFormat::Pcsx);
        ASSERT_TRUE(exported.file);
        EXPECT_EQ(exported.file->bytes, file);
        if (HasFailure()) {
            return;
        }
    }
}

// Any game of the database, with every kind of entry and names that hold what the formats give meaning to.
std::string anyBlock(Generator& g) {
    // "N" stands here twice, which makes cheats of the same name in one block more likely.
    static const std::vector<std::string> names = {
        "Plain",     "#Hash",      ";Semi",     "[Bracket]", "*Star", "Say \"Hi\"", "a=b", " \t x",
        "Tab\there", "Level\\One", "\xE9t\xE9", "N",         "N",     "Stage",      "x]",
    };
    std::string block = "#Game \xE9#SLUS-00001\r\n";
    // The list is there in about 30 of 100 blocks, so a cheat that names "Weapons" below often has
    // no list to take its values from, and "Weap" is not the full name of one.
    if (g.chance(30)) {
        block += "&Weapons\r\n$00 Pistol\r\n$01 Rifle #1\r\n";
    }
    for (std::size_t n = g.below(8); n > 0; --n) {
        const std::string& name = names[g.below(names.size())];
        const std::size_t kind = g.below(6);
        block += (kind == 0 ? "\xA7N " : "\"") + name + "\r\n";
        if (g.chance(30)) {
            block += ".note; with #\r\n";
        }
        if (g.chance(20)) {
            block += ";remark\r\n";
        }
        const std::size_t width = 1 + g.below(3);
        switch (kind) {
        case 0:
            block += g.wildCode(width) + "\r\n";
            break;
        case 1:
            // Two lines with wildcards share each value, so it has digits for both: for a width of
            // 2 a value such as "$12AB A".
            block += g.wildCode(width) + "\r\n" + g.wildCode(width) + "\r\n$" + g.hex(2 * width) + " A\r\n$" +
                     g.hex(2 * width) + " B\r\n";
            break;
        case 2:
            block += g.wildCode(2) + "\r\n%" + (g.chance(50) ? "Weapons" : "Weap") + "\r\n";
            break;
        case 3:
            // The range starts at zero, and its drawn end can be zero too, so a range of a single
            // value also occurs.
            block += g.wildCode(width) + "\r\n?" + std::string(width, '0') + "-" + g.hex(width) + "\r\n";
            break;
        default:
            // About one plain cheat in five gets a second line with an opcode that the generator
            // never draws itself.
            block += g.code() + "\r\n" + (g.chance(20) ? "C0000000 0000\r\n" : "");
            break;
        }
    }
    return block;
}

TEST(CheatRoundTrip, EveryExportedFileReadsBackAsTheReportSays) {
    Generator g(6);
    for (int round = 0; round < 500; ++round) {
        const std::string block = anyBlock(g);
        for (const CheatFormat format : writtenFormats()) {
            const GameExport exported = exportGame(block, format);
            // A block may have no cheats, or none that the format can hold; then there is nothing
            // to read back.
            if (!exported.file) {
                continue;
            }
            const std::string& bytes = exported.file->bytes;
            SCOPED_TRACE(std::string(cheatFormatName(format)) + "\n" + block + "\n" + bytes);
            EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
            EXPECT_EQ(bytes.find('\r'), std::string::npos);
            if (format != CheatFormat::DuckStation) {
                // This works only while no name or note in anyBlock holds a "?", since any such
                // character in the file counts as a wildcard left over.
                EXPECT_EQ(bytes.find('?'), std::string::npos);
            }
            // Names such as "a=b" or "#Hash" must not make the file look like one of another
            // format.
            EXPECT_EQ(detectCheatFormat(bytes), format);
            if (format == CheatFormat::DuckStation) {
                // Every code line runs in DuckStation as written, "?" as the option's digits.
                for (const std::string_view line : splitAtLineFeeds(bytes)) {
                    // A hex digit alone does not make a code line, since the keys Description and
                    // Activation begin with one too; the "=" tells them apart.
                    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                        line.find('=') == std::string_view::npos) {
                        std::string zeros(line);
                        std::replace(zeros.begin(), zeros.end(), '?', '0');
                        const DuckStationInstruction run = duckStationInstruction(line);
                        EXPECT_EQ(run.verdict, DuckStationInstruction::Verdict::Runs) << line;
                        EXPECT_EQ(run.text(), zeros);
                    }
                }
            }
            const CheatFileContent back = readCheatFile(format, exported.file->name, bytes);
            // The count the export gives must match what a reader finds, even when names repeat in
            // the block.
            EXPECT_EQ(back.games[0].cheats.size(), exported.file->cheats);
            for (const LossEvent& event : back.events) {
                // Only what the database itself refuses may be noted: an opcode outside its list, and the
                // remarks DuckStation keeps as comments.
                EXPECT_TRUE(event.kind == LossKind::CodeUnsupported || event.kind == LossKind::RemarkLost)
                    << lossLine("", event);
            }
        }
        // Checked after all formats, so a failing round shows what went wrong in each of them.
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace kiv
