// The rules about one game block: empty-game, duplicate-cheat, same-codes, conflict, unsupported-code.

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/block_lines.h"
#include "cheats/code_support.h"
#include "cheats/line_kind.h"
#include "cheats/listed_name.h"
#include "database/lint_private.h"

#include <algorithm>
#include <optional>

namespace kiv::lint {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::optional<std::uint32_t> hexValue(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The opcodes after which the next code line runs whatever happens: writes, increments and decrements.
// After any other (a condition, a serial repeater, a copy, a type the editor does not know) the next
// line may not run, or is no write of its own.
bool leavesNextLineUnconditional(std::string_view code) {
    const std::string_view opcode = code.substr(0, 2);
    return code.size() == 12 &&
           (opcode == "80" || opcode == "30" || opcode == "10" || opcode == "11" || opcode == "20" || opcode == "21");
}

// The menu folder of a cheat: its listed name before the last "\\", when it has one.
std::optional<std::string_view> folderOf(std::string_view name) {
    const std::size_t last = name.rfind('\\');
    return last == std::string_view::npos ? std::nullopt : std::optional<std::string_view>(name.substr(0, last));
}

// What a conflict's detail says of cheats in two menu folders.
std::string acrossFolders(const std::optional<std::string_view>& earlier,
                          const std::optional<std::string_view>& later) {
    if (!earlier || !later || *earlier == *later) {
        return {};
    }
    return ", across the menu folders " + std::string(*earlier) + " and " + std::string(*later);
}

} // namespace

void BlockLinter::endEntry() {
    if (entries_.empty()) {
        return;
    }
    Entry& entry = entries_.back();
    entry.endCode = codes_.size();
    // Codes with wildcards do what their extension lines let the user choose: the same wildcards with
    // other values make another cheat.
    if (wildcards_) {
        normalized_.append(extensions_);
    }
    entry.codesEnd = normalized_.size();
    extensions_.clear();
    wildcards_ = false;
}

void BlockLinter::readEntries(std::string_view block, const Game& game) {
    entries_.clear();
    codes_.clear();
    normalized_.clear();
    extensions_.clear();
    wildcards_ = false;
    std::size_t line = game.line;
    forEachBlockLine(block, [&](std::size_t pos, std::string_view stored) {
        ++line;
        if (isDescriptionLine(stored)) {
            endEntry();
            Entry entry;
            entry.start = game.start + pos;
            entry.line = line;
            entry.name = listedName(stored);
            entry.folder = folderOf(entry.name);
            entry.joker = stored[0] == kJokerMarker;
            entry.firstCode = codes_.size();
            entry.codesBegin = normalized_.size();
            entries_.push_back(entry);
            return true;
        }
        if (entries_.empty()) {
            return true; // lines before the first cheat belong to none
        }
        const std::string_view trimmed = trimSpaces(stored);
        const LineKind kind = lineKind(trimmed);
        if (kind == LineKind::Extension) {
            extensions_.append(trimmed).push_back('\n');
        } else if (kind == LineKind::Code) {
            const std::size_t at = normalized_.size();
            for (const char c : trimmed) {
                if (c >= 'a' && c <= 'z') {
                    normalized_.push_back(static_cast<char>(c - 'a' + 'A'));
                } else if (c != ' ') {
                    normalized_.push_back(c >= 0 ? c : toUpperByte(c));
                }
            }
            codes_.push_back({trimmed, line, at, normalized_.size() - at});
            wildcards_ = wildcards_ || normalized_.find('?', at) != std::string::npos;
            normalized_.push_back('\n');
        }
        return true;
    });
    endEntry();
}

std::string_view BlockLinter::codesOf(const Entry& entry) const {
    if (entry.firstCode == entry.endCode) {
        return {};
    }
    return std::string_view(normalized_).substr(entry.codesBegin, entry.codesEnd - entry.codesBegin);
}

// The constant bytes each cheat writes with 16-bit (80) and 8-bit (30) writes that no condition
// precedes, sorted by slot and then by cheat. Writes are compared only where they write to the same
// address: the byte there, and for two 16-bit writes the byte after it too; a write that only overlaps
// the second byte of another is at another address. Joker cheats run only while their buttons are held.
void BlockLinter::collectWrites() {
    writes_.clear();
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = entries_[e];
        if (entry.joker) {
            continue;
        }
        for (std::size_t c = entry.firstCode; c < entry.endCode; ++c) {
            if (c > entry.firstCode && !leavesNextLineUnconditional(code(codes_[c - 1]))) {
                continue;
            }
            const std::string_view line = code(codes_[c]);
            if (line.size() != 12 || (line.substr(0, 2) != "80" && line.substr(0, 2) != "30")) {
                continue;
            }
            const std::optional<std::uint32_t> address = hexValue(line.substr(2, 6));
            const std::optional<std::uint32_t> value = hexValue(line.substr(8, 4));
            if (!address || !value) {
                continue; // wildcards: the value is chosen, not constant
            }
            const std::uint64_t slot = std::uint64_t{*address} * 2;
            writes_.push_back({slot, e, 0, static_cast<std::uint8_t>(*value & 0xFF), codes_[c].stored});
            if (line[0] == '8') {
                writes_.push_back({slot + 1, e, 0, static_cast<std::uint8_t>(*value >> 8), codes_[c].stored});
            }
        }
    }
    // The writes of one entry to one slot keep their order: the first of them stands for them.
    for (std::size_t i = 0; i < writes_.size(); ++i) {
        writes_[i].order = i;
    }
    std::sort(writes_.begin(), writes_.end(), [](const ByteWrite& a, const ByteWrite& b) {
        return a.slot != b.slot ? a.slot < b.slot : a.order < b.order;
    });
}

// For each entry, the earliest earlier entry that writes another value to a slot it writes, leaving out
// the cheats of its own menu folder: those are alternatives, of which only one is on. A slot that a cheat
// itself writes with two values is left out for that cheat: it has no one value there.
//
// Per slot the writes are taken in order, and a few of the earlier ones are kept: the first; the first of
// another value than the first's, and after it the first of yet another folder than that one's, of another
// value than the first's; the same the other way round; and the first of both another value and another
// folder than the first's. The earliest partner of any later write is always among them.
void BlockLinter::findConflicts() {
    collectWrites();
    conflicts_.assign(entries_.size(), Conflict{kNone, {}, {}});
    const auto sameFolder = [&](const ByteWrite* a, const ByteWrite* b) {
        const Entry& x = entries_[a->entry];
        const Entry& y = entries_[b->entry];
        return a->entry == b->entry || (x.folder && y.folder && *x.folder == *y.folder);
    };
    for (std::size_t i = 0; i < writes_.size();) {
        const std::uint64_t slot = writes_[i].slot;
        const ByteWrite* first = nullptr;
        const ByteWrite* otherValue = nullptr;            // value != first's
        const ByteWrite* otherValueOtherFolder = nullptr; // value != first's, folder != otherValue's
        const ByteWrite* otherFolder = nullptr;           // folder != first's
        const ByteWrite* otherFolderOtherValue = nullptr; // folder != first's, value != otherFolder's
        const ByteWrite* bothOther = nullptr;             // value and folder != first's
        while (i < writes_.size() && writes_[i].slot == slot) {
            const ByteWrite& write = writes_[i];
            bool oneValue = true;
            for (++i; i < writes_.size() && writes_[i].slot == slot && writes_[i].entry == write.entry; ++i) {
                oneValue = oneValue && writes_[i].value == write.value;
            }
            if (!oneValue) {
                continue;
            }
            if (first == nullptr) {
                first = &write;
                continue;
            }
            const bool valueDiffers = write.value != first->value;
            const bool folderDiffers = !sameFolder(&write, first);
            const ByteWrite* partner = nullptr;
            if (valueDiffers && folderDiffers) {
                partner = first;
            } else if (!valueDiffers && folderDiffers) {
                partner = otherValue && !sameFolder(otherValue, &write) ? otherValue : otherValueOtherFolder;
            } else if (valueDiffers) {
                partner = otherFolder && otherFolder->value != write.value ? otherFolder : otherFolderOtherValue;
            } else {
                partner = bothOther;
            }
            Conflict& conflict = conflicts_[write.entry];
            if (partner != nullptr && partner->entry < conflict.other) {
                conflict = {partner->entry, write.line, partner->line};
            }
            if (valueDiffers && otherValue == nullptr) {
                otherValue = &write;
            } else if (valueDiffers && otherValueOtherFolder == nullptr && !sameFolder(&write, otherValue)) {
                otherValueOtherFolder = &write;
            }
            if (folderDiffers && otherFolder == nullptr) {
                otherFolder = &write;
            } else if (folderDiffers && otherFolderOtherValue == nullptr && write.value != otherFolder->value) {
                otherFolderOtherValue = &write;
            }
            if (valueDiffers && folderDiffers && bothOther == nullptr) {
                bothOther = &write;
            }
        }
    }
}

// For each entry, the first entry whose key is the same: sorted, so that no table has to be kept from
// block to block and a game of many cheats costs no more than its sort.
void BlockLinter::firstOfEqual(const std::function<std::string_view(std::size_t)>& key) {
    order_.resize(entries_.size());
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        order_[e] = e;
    }
    std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const int compared = key(a).compare(key(b));
        return compared != 0 ? compared < 0 : a < b;
    });
    first_.resize(entries_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        first_[order_[i]] = i > 0 && key(order_[i]) == key(order_[i - 1]) ? first_[order_[i - 1]] : order_[i];
    }
}

std::size_t BlockLinter::lint(std::string_view block, const Game& game, std::size_t row, const LintFound& found) {
    readEntries(block, game);
    std::size_t count = 0;
    const auto add = [&](LintRule rule, std::size_t entry, std::string detail, std::size_t line) {
        LintFinding finding;
        finding.rule = rule;
        finding.key = std::string(game.key());
        finding.gameRow = row;
        finding.gameStart = game.start;
        finding.detail = std::move(detail);
        if (line != kNone) {
            finding.lines = {line};
        }
        if (entry != kNone) {
            finding.listedName = std::string(entries_[entry].name);
            finding.cheatRow = entry;
            finding.cheatStart = entries_[entry].start;
        }
        found(finding);
        ++count;
    };
    if (entries_.empty()) {
        add(LintRule::EmptyGame, kNone, "no cheats", kNone);
        return count;
    }

    firstOfEqual([&](std::size_t e) { return entries_[e].name; });
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::size_t first = first_[e];
        if (first != e) {
            add(LintRule::DuplicateCheat, e,
                "listed under this name at line " + std::to_string(entries_[first].line) +
                    " already: only that one can be opened",
                entries_[first].line);
        }
    }

    firstOfEqual([&](std::size_t e) { return codesOf(entries_[e]); });
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::size_t first = first_[e];
        if (first != e && !codesOf(entries_[e]).empty()) {
            add(LintRule::SameCodes, e, "same code lines as " + named(entries_[first].name, entries_[first].line),
                entries_[first].line);
        }
    }

    findConflicts();
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const Conflict& conflict = conflicts_[e];
        if (conflict.other != kNone) {
            const Entry& other = entries_[conflict.other];
            add(LintRule::ConflictingCodes, e,
                std::string(conflict.line) + " against " + std::string(conflict.otherLine) + " of " +
                    named(other.name, other.line) + acrossFolders(other.folder, entries_[e].folder),
                other.line);
        }
    }

    if (!target_) {
        return count;
    }
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        for (std::size_t c = entries_[e].firstCode; c < entries_[e].endCode; ++c) {
            const std::vector<Engine> missing = enginesNotRunning(codes_[c].stored, *target_);
            if (missing.empty()) {
                continue;
            }
            std::string engines;
            for (const Engine engine : missing) {
                engines.append(engines.empty() ? "" : ", ").append(engineName(engine));
            }
            add(LintRule::UnsupportedCode, e,
                "line " + std::to_string(codes_[c].lineNumber) + ": " + std::string(codes_[c].stored) + ": opcode " +
                    opcodeOf(codes_[c].stored) + " is not run by " + engines,
                codes_[c].lineNumber);
        }
    }
    return count;
}

} // namespace kiv::lint
