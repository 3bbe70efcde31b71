#include "database/merge.h"

#include "base/text_case.h"
#include "database/layout.h"

#include <unordered_map>
#include <vector>

namespace kiv {

namespace {

struct Block {
    std::size_t start;
    std::size_t end;
};

// The game blocks of a text without its closing line: each from its header line to the next line that
// begins with "#". A header line without CR LF at the end of the text ends the blocks.
std::vector<Block> blocksOf(std::string_view body) {
    std::vector<Block> blocks;
    for (std::size_t pos = findLineStartingWith(body, '#'); pos != npos;
         pos = findLineStartingWith(body, '#', pos + 1)) {
        if (!blocks.empty()) {
            blocks.back().end = pos;
        }
        if (findCrLf(body, pos) == npos) {
            break;
        }
        blocks.push_back({pos, body.size()});
    }
    return blocks;
}

std::string_view headerLineOf(std::string_view block) {
    return block.substr(0, findCrLf(block, 0) + 2);
}

} // namespace

std::optional<PiecedText> mergeDatabases(std::string_view open, std::string_view merged, const Progress& progress) {
    PiecedText result;
    const std::string_view closing = open.substr(withoutClosingLine(open).size());
    std::string_view body = withoutClosingLine(open);
    if (!body.empty() && !endsWithCrLf(body)) {
        std::string completed(body);
        endLastLine(completed);
        body = result.keep(std::move(completed));
    }

    // Each header line of the open text leads to its first block; further blocks of the same header line
    // follow through `nextSame`, so the k-th repeat in the merged text takes the k-th one.
    const std::vector<Block> openBlocks = blocksOf(body);
    std::vector<std::size_t> nextSame(openBlocks.size(), npos);
    struct Repeats {
        std::size_t next; // the block the next repeat of this header line in the merged text pairs with
        std::size_t last;
    };
    std::unordered_map<std::string_view, Repeats> openByHeader;
    openByHeader.reserve(openBlocks.size());
    for (std::size_t i = 0; i < openBlocks.size(); ++i) {
        const auto [entry, first] =
            openByHeader.try_emplace(headerLineOf(body.substr(openBlocks[i].start)), Repeats{i, i});
        if (!first) {
            nextSame[entry->second.last] = i;
            entry->second.last = i;
        }
    }

    // Blocks of the merged text, each ending with CR LF; a last header line without one is not merged.
    const std::string_view mergedBody = withoutClosingLine(merged);
    std::vector<std::string_view> replacements(openBlocks.size());
    std::vector<std::string_view> added;
    bool changed = false;
    for (const Block& block : blocksOf(mergedBody)) {
        std::string_view text = mergedBody.substr(block.start, block.end - block.start);
        if (!endsWithCrLf(text)) {
            std::string completed(text);
            endLastLine(completed);
            text = result.keep(std::move(completed));
        }
        const std::string_view header = headerLineOf(text);
        if (progress) {
            progress("Merging " + std::string(header.substr(1, header.size() - 3)));
        }
        const auto match = openByHeader.find(header);
        if (match == openByHeader.end() || match->second.next == npos) {
            added.push_back(text);
            changed = true;
            continue;
        }
        const std::size_t pair = match->second.next;
        match->second.next = nextSame[pair];
        const Block& target = openBlocks[pair];
        if (!equalsNoCase(body.substr(target.start, target.end - target.start), text)) {
            replacements[pair] = text;
            changed = true;
        }
    }
    if (!changed) {
        return std::nullopt;
    }

    result.append(body.substr(0, openBlocks.empty() ? body.size() : openBlocks.front().start));
    for (std::size_t i = 0; i < openBlocks.size(); ++i) {
        const Block& b = openBlocks[i];
        result.append(replacements[i].data() ? replacements[i] : body.substr(b.start, b.end - b.start));
    }
    for (std::string_view block : added) {
        result.append(block);
    }
    result.append(closing);
    return result;
}

} // namespace kiv
