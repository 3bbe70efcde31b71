/*
 * Carries a cheat between a game block and the editor's fields. For showing, the reader looks up
 * the entry's lines, fieldsOf folds them into the fields in order, and showGame adds the game from
 * the block's header. For storing, storedCheat goes the other way and normalizes codes and
 * extensions through the composer, leaving the fields themselves untouched.
 */
#include "cheats/cheat_fields.h"

#include "base/game_key.h"
#include "base/text.h"
#include "base/text_case.h"
#include "cheats/cheat_composer.h"

namespace kiv {

void showGame(CheatFields& fields, std::string_view key) {
    const std::optional<GameKey> parts = GameKey::parse(key);
    if (!parts) {
        // gameId is left as it was here, so a caller reusing the fields still has the former ID.
        fields.gameName = key;
        return;
    }
    fields.gameName = parts->name;
    fields.gameId = toUpper(parts->id);
}

CheatFields fieldsOf(const std::vector<EntryLine>& lines) {
    CheatFields fields;
    for (const EntryLine& line : lines) {
        switch (line.kind) {
        case EntryLine::Kind::Description:
            fields.joker = line.joker;
            fields.reversed = line.joker && line.reversed;
            // Only the first group line clears the codes; code lines after it are collected again,
            // and a second group line leaves them alone.
            if (line.group && !fields.only) {
                fields.only = true;
                fields.codes.clear();
            }
            fields.description = line.text;
            break;
        case EntryLine::Kind::Comment:
            fields.comments = line.text;
            break;
        case EntryLine::Kind::Extension:
            fields.extensions.append(line.text).append(kCrLf);
            break;
        case EntryLine::Kind::Code:
            fields.codes.append(line.text).append(kCrLf);
            break;
        }
    }
    return fields;
}

std::optional<CheatFields> showCheat(const EntryReader& reader, std::string_view block, std::string_view name) {
    const std::optional<std::vector<EntryLine>> lines = reader.read(name);
    if (!lines) {
        return std::nullopt;
    }
    CheatFields fields = fieldsOf(*lines);
    const std::size_t headerEnd = findCrLf(block, 0);
    // The count is one less than headerEnd because the first byte is skipped: with "#Ab#X1"
    // headerEnd is 6, and five bytes give "Ab#X1".
    showGame(fields, block.substr(1, headerEnd == npos ? npos : headerEnd - 1));
    return fields;
}

std::optional<CheatFields> showCheat(std::string_view block, std::string_view name) {
    return showCheat(EntryReader(block), block, name);
}

Cheat storedCheat(const CheatFields& fields) {
    Cheat cheat;
    cheat.description = fields.description;
    cheat.comments = fields.comments;
    cheat.codes = formatCodes(fields.codes);
    cheat.extensions = formatExtensions(fields.extensions);
    cheat.joker = fields.joker;
    cheat.reversed = fields.joker && fields.reversed;
    cheat.only = fields.only;
    return cheat;
}

} // namespace kiv
