#include "interchange/formats/libretro_reader.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "base/text_case.h"
#include "interchange/formats/cheat_collector.h"
#include "interchange/formats/foreign_codes.h"
#include "interchange/formats/foreign_text.h"
#include "interchange/formats/retroarch_config.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kiv {

namespace {

// The cheat index and field of a key "cheat<i>_<field>", with i in decimal as RetroArch writes it.
std::optional<std::pair<std::uint64_t, std::string_view>> cheatKey(std::string_view key) {
    if (!key.starts_with("cheat")) {
        return std::nullopt;
    }
    key.remove_prefix(5);
    const std::size_t underscore = key.find('_');
    const std::string_view index = key.substr(0, underscore);
    if (underscore == std::string_view::npos || index.empty() || index.size() > 18 ||
        (index.size() > 1 && index[0] == '0') ||
        !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::pair{std::stoull(std::string(index)), key.substr(underscore + 1)};
}

// The code lines of a code string: runs of hex digits and "?" split at any other character, each run of
// eight paired with the run of four after it, a run of twelve split.
std::optional<std::vector<std::string>> codeLinesOf(std::string_view code, CheatCollector& collector,
                                                    std::size_t slot) {
    std::vector<std::string_view> runs;
    for (std::size_t at = 0; at < code.size();) {
        if (!isHexDigitAnyCase(code[at]) && code[at] != '?') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < code.size() && (isHexDigitAnyCase(code[at]) || code[at] == '?')) {
            ++at;
        }
        runs.push_back(code.substr(start, at - start));
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string pair(runs[i]);
        if (runs[i].size() == 8 && i + 1 < runs.size() && runs[i + 1].size() == 4) {
            pair.append(" ").append(runs[++i]);
        }
        ForeignCodeRead read = pair.size() == 13 || pair.size() == 12 ? readForeignCode(pair) : ForeignCodeRead{};
        if (!read.code) {
            collector.note(slot, LossKind::CheatNotImported,
                           quoted(runs[i]) + " in " + quoted(code) + ": not a code of eight hex digits and four" +
                               (read.failure.empty() ? "" : " (" + read.failure + ")"));
            return std::nullopt;
        }
        for (const std::string& repair : read.code->repairs) {
            collector.note(slot, LossKind::CodeRepaired, quoted(pair) + ": " + repair);
        }
        lines.push_back(std::move(read.code->line));
    }
    return lines;
}

// The keys RetroArch reads of one cheat, and what is to be said about how they are written.
struct CheatKeys {
    std::map<std::string, std::string, std::less<>> fields; // "desc", "code", ... as RetroArch reads them
    std::vector<std::string> notes;
};

// The key a key of another spelling ("cheat0-desc", "cheat0.code", "Cheats") stands for, when RetroArch
// does not read it so.
std::optional<std::string> misspeltKey(std::string_view key) {
    std::string meant = toLower(key);
    std::replace(meant.begin(), meant.end(), '-', '_');
    std::replace(meant.begin(), meant.end(), '.', '_');
    if (meant == key) {
        return std::nullopt;
    }
    if (meant == "cheats") {
        return meant;
    }
    const auto cheat = cheatKey(meant);
    if (cheat && (cheat->second == "desc" || cheat->second == "code" || cheat->second == "enable")) {
        return meant;
    }
    return std::nullopt;
}

// The cheat count and the keys of each cheat as RetroArch reads them. What RetroArch misses in a line
// written with "=" against its key is taken as a lenient reader takes it; that and keys of another
// spelling, which RetroArch does not read, are noted.
struct LibretroKeys {
    std::string count;
    std::map<std::uint64_t, CheatKeys> cheats;
};

LibretroKeys libretroKeys(const RetroArchConfig& config, CheatCollector& collector) {
    LibretroKeys read;
    const auto countNote = [&](std::string detail) {
        collector.gameNote(LossKind::KeySyntax,
                           std::move(detail) + ": RetroArch finds no cheat count and rejects the file");
    };
    for (const std::string& key : config.order) {
        const std::string& value = config.keys.at(key);
        if (key == "cheats") {
            read.count = value;
        } else if (const auto cheat = cheatKey(key)) {
            read.cheats[cheat->first].fields.emplace(cheat->second, value);
        } else if (const std::optional<std::string> meant = misspeltKey(key)) {
            if (*meant == "cheats") {
                countNote(quoted(key) + " is no key RetroArch reads");
            } else {
                read.cheats[cheatKey(*meant)->first].notes.push_back(
                    quoted(key) + " is no key RetroArch reads (it reads " + quoted(*meant) + ")");
            }
        }
    }
    for (const RetroArchConfig::Missed& missed : config.missed) {
        const std::string why =
            quoted(missed.line) + ": RetroArch reads a key only up to a space, so it needs one before \"=\"";
        if (missed.key == "cheats") {
            countNote(why);
            if (read.count.empty()) {
                read.count = missed.value;
            }
        } else if (const auto cheat = cheatKey(missed.key)) {
            CheatKeys& keys = read.cheats[cheat->first];
            keys.notes.push_back(why + " and reads no " + quoted(missed.key));
            keys.fields.emplace(cheat->second, missed.value);
        }
    }
    return read;
}

// A compare (D0-D7, E0-E7): a "?" in its value is a pad value to wait for, a joker. In a write it is a
// value to pick.
bool isCompare(std::string_view codeLine) {
    return codeLine.starts_with('D') || codeLine.starts_with('E');
}

// Keeps a cheat of code lines. Wildcards in a write are a value for the user to pick (RetroArch's cores
// have no way to ask for one: PCSX-ReARMed writes 0, Beetle PSX skips the line), so they become a range of
// every value, which the database and DuckStation can offer; wildcards only in compares stay a joker.
void keepLibretroCodes(CheatCollector& collector, std::size_t slot, std::vector<std::string> codeLines) {
    const auto picked = std::find_if(codeLines.begin(), codeLines.end(), [](const std::string& line) {
        return line.find('?') != npos && !isCompare(line);
    });
    if (picked == codeLines.end()) {
        keepCodes(collector, slot, std::move(codeLines));
        return;
    }
    std::size_t wildcards = 0;
    for (const std::string& line : codeLines) {
        wildcards += static_cast<std::size_t>(std::count(line.begin(), line.end(), '?'));
    }
    CheatDraft draft;
    draft.extensionLines.push_back(std::string("?").append(wildcards, '0').append("-").append(wildcards, 'F'));
    collector.note(slot, LossKind::RangeAssumed,
                   quoted(*picked) + ": a value to pick (PCSX-ReARMed writes 0 for it, Beetle PSX skips the line), " +
                       "imported as the range " + draft.extensionLines.back());
    draft.codeLines = std::move(codeLines);
    collector.keep(slot, std::move(draft));
}

} // namespace

std::uint64_t strtoulNumber(std::string_view text) {
    text = trimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && isHexDigitAnyCase(text[2])) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text[0] == '0') {
        base = 8;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        if (value > (UINT64_MAX - digit) / base) {
            return UINT64_MAX;
        }
        value = value * base + digit;
    }
    return negative ? ~value + 1 : value;
}

CheatFileContent readLibretroFile(std::string_view bytes) {
    CheatFileContent content;
    content.games.emplace_back();
    ImportedGame& game = content.games.back();
    CheatCollector collector(0, content.events);

    const DecodedText text = decodeForeignText(bytes);
    if (text.byteOrderMark) {
        collector.gameNote(LossKind::Encoding, "a byte order mark, which RetroArch does not read: it rejects the file");
    } else if (text.source == DecodedText::Source::Windows1252) {
        collector.gameNote(LossKind::Encoding, "not UTF-8, which RetroArch reads: taken as Windows-1252");
    }
    const RetroArchConfig config = readRetroArchConfig(text.utf8());
    LibretroKeys read = libretroKeys(config, collector);
    const std::uint64_t cheats = strtoulNumber(read.count);
    if (cheats == 0) {
        collector.gameNote(LossKind::KeyDropped, "no cheat count: RetroArch rejects the file");
    }
    for (auto& cheat : read.cheats) {
        const std::uint64_t index = cheat.first;
        CheatKeys& keys = cheat.second; // a plain reference: lambdas cannot take structured bindings in clang
        const auto field = [&](std::string_view name) {
            const auto it = keys.fields.find(name);
            return it == keys.fields.end() ? std::string_view() : std::string_view(it->second);
        };
        const std::string key = "cheat" + std::to_string(index);
        std::string_view desc = field("desc");
        const auto inner = config.innerQuoted.find(key + "_desc");
        if (inner != config.innerQuoted.end() && keys.fields.contains("desc")) {
            keys.notes.push_back("the name " + quoted("\"" + inner->second + "\"") +
                                 " holds quotation marks: RetroArch reads " + quoted(desc) +
                                 ", taken as DuckStation reads it");
            desc = inner->second;
        }
        const std::size_t slot = collector.begin(desc.empty() ? key : std::string(desc));
        for (std::string& note : keys.notes) {
            collector.note(slot, LossKind::KeySyntax, std::move(note));
        }
        if (cheats != 0 && index >= cheats) {
            collector.note(slot, LossKind::CheatNotImported, key + " is beyond cheats = " + std::to_string(cheats));
            continue;
        }
        if (const std::string_view handler = field("handler"); !handler.empty() && strtoulNumber(handler) != 0) {
            collector.note(slot, LossKind::KeyDropped,
                           "_handler = " + std::string(handler) + ": a RetroArch memory cheat, not imported");
            continue;
        }
        if (const std::string_view enable = field("enable"); enable == "true" || enable == "1") {
            collector.note(slot, LossKind::EnableDropped, "the cheat was enabled");
        }
        std::optional<std::vector<std::string>> codes = codeLinesOf(field("code"), collector, slot);
        if (codes && !codes->empty() && desc.empty()) {
            collector.note(slot, LossKind::Renamed, "no name: named " + quoted(key) + " after its keys");
        }
        if (codes) {
            keepLibretroCodes(collector, slot, std::move(*codes));
        }
    }
    game.cheats = collector.finish();
    return content;
}

} // namespace kiv
