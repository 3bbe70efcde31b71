#include "interchange/formats/libretro_reader.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "interchange/formats/cheat_collector.h"
#include "interchange/formats/foreign_codes.h"
#include "interchange/formats/foreign_text.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kiv {

namespace {

bool isPrintable(char c) {
    return c > 0x20 && c < 0x7F;
}

// The key and value of a configuration line; the first occurrence of a key wins.
void readLine(std::string_view line, std::unordered_map<std::string, std::string>& keys) {
    if (line.empty() || line[0] == '#') {
        return;
    }
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
    };
    skipBlanks();
    const std::size_t keyStart = at;
    while (at < line.size() && isPrintable(line[at]) && line[at] != '=') {
        ++at;
    }
    const std::string_view key = line.substr(keyStart, at - keyStart);
    skipBlanks();
    if (key.empty() || at >= line.size() || line[at] != '=') {
        return;
    }
    ++at;
    skipBlanks();
    std::string_view value;
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        // A quoted value that runs over the line end keeps its first line.
        value =
            close == std::string_view::npos ? trimSet(line.substr(at + 1), "\r") : line.substr(at + 1, close - at - 1);
    } else {
        const std::size_t start = at;
        while (at < line.size() && isPrintable(line[at]) && line[at] != '#') {
            ++at;
        }
        value = line.substr(start, at - start);
    }
    keys.try_emplace(std::string(key), std::string(value));
}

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
    std::unordered_map<std::string, std::string> keys;
    for (const std::string_view line : splitAtLineFeeds(text.utf8())) {
        readLine(line, keys);
    }
    const auto count = keys.find("cheats");
    const std::uint64_t cheats = count == keys.end() ? 0 : strtoulNumber(count->second);
    if (cheats == 0) {
        collector.gameNote(LossKind::KeyDropped, "no cheat count: RetroArch rejects the file");
    }
    std::map<std::uint64_t, std::map<std::string_view, std::string_view>> byIndex;
    for (const auto& [key, value] : keys) {
        if (const auto cheat = cheatKey(key)) {
            byIndex[cheat->first].emplace(cheat->second, value);
        }
    }
    for (const auto& cheat : byIndex) {
        const std::uint64_t index = cheat.first;
        const std::map<std::string_view, std::string_view>& fields = cheat.second;
        const auto field = [&](std::string_view name) {
            const auto it = fields.find(name);
            return it == fields.end() ? std::string_view() : it->second;
        };
        const std::string_view desc = field("desc");
        const std::size_t slot = collector.begin(desc.empty() ? "cheat" + std::to_string(index) : std::string(desc));
        if (cheats != 0 && index >= cheats) {
            collector.note(slot, LossKind::CheatNotImported,
                           "cheat" + std::to_string(index) + " is beyond cheats = " + std::to_string(cheats));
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
        if (std::optional<std::vector<std::string>> codes = codeLinesOf(field("code"), collector, slot)) {
            keepCodes(collector, slot, std::move(*codes));
        }
    }
    game.cheats = collector.finish();
    return content;
}

} // namespace kiv
