#include "interchange/formats/retroarch_config.h"

#include "interchange/formats/foreign_text.h"

namespace kiv {

namespace {

bool isGraph(char c) {
    return c > 0x20 && c < 0x7F;
}

bool isSpace(char c) {
    return kWhiteSpace.find(c) != std::string_view::npos;
}

std::string_view skipSpaces(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    return text.substr(at);
}

// The line without its comment: from its first "#" on, unless that lies inside the quoted value that
// the line's first quotation mark opens. Nothing is left of a line that begins with "#".
std::string_view withoutComment(std::string_view line) {
    const std::size_t comment = line.find('#');
    if (comment == std::string_view::npos) {
        return line;
    }
    const std::size_t open = line.find('"');
    if (open < comment) {
        const std::size_t close = line.find('"', open + 1);
        if (close != std::string_view::npos && close > comment) {
            return line;
        }
    }
    return line.substr(0, comment);
}

// A value as RetroArch reads it from the text after "=".
std::string valueOf(std::string_view text) {
    text = skipSpaces(text);
    if (text.starts_with('"')) {
        const std::size_t close = text.find('"', 1);
        // A value that runs over the line end keeps its first line, without the CR of a CR LF file.
        return std::string(close == std::string_view::npos ? trimSet(text.substr(1), "\r") : text.substr(1, close - 1));
    }
    std::size_t end = 0;
    while (end < text.size() && isGraph(text[end])) {
        ++end;
    }
    return std::string(text.substr(0, end));
}

} // namespace

RetroArchConfig readRetroArchConfig(std::string_view text) {
    RetroArchConfig config;
    for (const std::string_view whole : splitAtLineFeeds(text)) {
        const std::string_view line = skipSpaces(withoutComment(whole));
        std::size_t keyEnd = 0;
        while (keyEnd < line.size() && isGraph(line[keyEnd])) {
            ++keyEnd;
        }
        const std::string key(line.substr(0, keyEnd));
        const std::string_view afterKey = skipSpaces(line.substr(keyEnd));
        if (key.empty()) {
            continue;
        }
        if (!afterKey.starts_with('=')) {
            if (const std::size_t equals = line.find('='); equals != std::string_view::npos && equals > 0) {
                config.missed.push_back({std::string(trimWhiteSpace(whole)),
                                         std::string(trimWhiteSpace(line.substr(0, equals))),
                                         valueOf(line.substr(equals + 1))});
            }
            continue;
        }
        const bool first = config.keys.try_emplace(key, valueOf(afterKey.substr(1))).second;
        if (first) {
            config.order.push_back(key);
        }
        const std::string_view quoted = trimWhiteSpace(afterKey.substr(1));
        if (first && quoted.size() > 2 && quoted.front() == '"' && quoted.back() == '"' &&
            quoted.substr(1, quoted.size() - 2).find('"') != std::string_view::npos) {
            config.innerQuoted.emplace(key, quoted.substr(1, quoted.size() - 2));
        }
    }
    return config;
}

} // namespace kiv
