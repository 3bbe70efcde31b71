/*
 * Turns loss events into the tab-separated text lines of the conversion report. lossLine joins the
 * caller's key, the event's own texts and the fixed word that lossKindName gives for its kind. The
 * texts that come from outside pass through a filter first, while the fixed words hold no
 * separators and are appended directly.
 */
#include "interchange/formats/loss_report.h"

namespace kiv {

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added without a word here. The views refer to string literals and stay valid for the whole run.
std::string_view lossKindName(LossKind kind) {
    switch (kind) {
    case LossKind::IdNotCarried:
        return "id-not-carried";
    case LossKind::NameNotCarried:
        return "name-not-carried";
    case LossKind::HashDropped:
        return "hash-dropped";
    case LossKind::SerialDropped:
        return "serial-dropped";
    case LossKind::Renamed:
        return "renamed";
    case LossKind::CommentLost:
        return "comment-lost";
    case LossKind::RemarkLost:
        return "remark-lost";
    case LossKind::AuthorLost:
        return "author-lost";
    case LossKind::EnableDropped:
        return "enable-dropped";
    case LossKind::WildcardsExpanded:
        return "wildcards-expanded";
    case LossKind::RangeDropped:
        return "range-dropped";
    case LossKind::RangeClipped:
        return "range-clipped";
    case LossKind::OptionDropped:
        return "option-dropped";
    case LossKind::OptionMasked:
        return "option-masked";
    case LossKind::GroupUnresolved:
        return "group-unresolved";
    case LossKind::JokerNotExported:
        return "joker-not-exported";
    case LossKind::JokerAssumedNormal:
        return "joker-assumed-normal";
    case LossKind::RangeAssumed:
        return "range-assumed";
    case LossKind::CodeUnsupported:
        return "code-unsupported";
    case LossKind::CodeDiffers:
        return "code-differs";
    case LossKind::CodeCut:
        return "code-cut";
    case LossKind::CodeRepaired:
        return "code-repaired";
    case LossKind::LineSkipped:
        return "line-skipped";
    case LossKind::LineTooLong:
        return "line-too-long";
    case LossKind::CheatNotImported:
        return "cheat-not-imported";
    case LossKind::CheatNotExported:
        return "cheat-not-exported";
    case LossKind::CheatInvalid:
        return "cheat-invalid";
    case LossKind::KeyDropped:
        return "key-dropped";
    case LossKind::KeySyntax:
        return "key-syntax";
    case LossKind::TextChanged:
        return "text-changed";
    case LossKind::Encoding:
        return "encoding";
    case LossKind::FileExists:
        return "file-exists";
    case LossKind::FileSkipped:
        return "file-skipped";
    case LossKind::GameNotExported:
        return "game-not-exported";
    case LossKind::IdAmbiguous:
        return "id-ambiguous";
    case LossKind::IdUnknown:
        return "id-unknown";
    }
    // Reached only by a value that is none of the enumerators; the kind field of the line is then
    // empty.
    return {};
}

namespace {

// Replaces byte for byte, so a CR LF pair becomes two spaces. UTF-8 text stays intact, as the
// bytes of its multi-byte characters are all 0x80 or higher.
void appendField(std::string& line, std::string_view field) {
    for (const char c : field) {
        line.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    }
}

} // namespace

// Marks inside the text are not escaped: a"b becomes "a"b".
std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.push_back('"');
    result.append(text);
    result.push_back('"');
    return result;
}

// The event's game index is not written, so the caller has to pass the key that belongs to it. An
// empty cheat name, as a game event has, leaves two tabs side by side and keeps the later fields
// in their columns. The line carries no line break of its own.
std::string lossLine(std::string_view keyUtf8, const LossEvent& event) {
    std::string line;
    appendField(line, keyUtf8);
    line.push_back('\t');
    appendField(line, event.cheat);
    line.push_back('\t');
    line.append(lossKindName(event.kind));
    line.push_back('\t');
    appendField(line, event.detail);
    return line;
}

} // namespace kiv
