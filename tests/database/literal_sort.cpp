#include "literal_sort.h"

#include "base/text_case.h"

#include <vector>

namespace kiv::test {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The piece of `text` at `from` with as many characters as the key, in lower case; the key is smaller
// when it comes first by character code, a beginning of the other being the smaller.
bool keyIsSmaller(const std::string& loweredKey, const std::string& text, std::size_t from) {
    return loweredKey < toLower(text.substr(from, loweredKey.size()));
}

} // namespace

std::string literalSortGames(std::string text) {
    // The closing line is only the last line, in any letter case.
    const std::string last = text.size() >= 6 ? toLower(text.substr(text.size() - 6)) : "";
    if (last == ".end\r\n" && (text.size() == 6 || endsWith(text.substr(0, text.size() - 6), "\r\n"))) {
        text.resize(text.size() - 6);
    }
    if (!text.empty() && !endsWith(text, "\r\n")) {
        text += "\r\n";
    }

    struct Row {
        std::string key;
        std::string block;
    };
    std::vector<Row> rows;
    std::string leading;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t lineEnd = text.find("\r\n", pos);
        const std::string line = text.substr(pos, lineEnd - pos);
        if (!line.empty() && line[0] == '#') {
            const std::size_t second = line.find('#', 1);
            const std::string name = line.substr(1, second == std::string::npos ? std::string::npos : second - 1);
            const std::string id = second == std::string::npos ? "" : line.substr(second + 1);
            rows.push_back({name + "#" + id, line + "\r\n"});
        } else if (rows.empty()) {
            leading += line + "\r\n";
        } else {
            rows.back().block += line + "\r\n";
        }
        pos = lineEnd + 2;
    }

    std::string sorted = leading;
    for (const Row& row : rows) {
        const std::string k = toLower(row.key);
        if (!sorted.empty() && sorted[0] == '#' && keyIsSmaller(k, sorted, 1)) {
            sorted.insert(0, row.block);
            continue;
        }
        bool placed = false;
        for (std::size_t p = sorted.find("\r\n#"); p != std::string::npos; p = sorted.find("\r\n#", p + 1)) {
            if (keyIsSmaller(k, sorted, p + 3)) {
                sorted.insert(p + 2, row.block);
                placed = true;
                break;
            }
        }
        if (!placed) {
            sorted += row.block;
        }
    }
    // The closing line goes back as the last line, also behind a block whose last line reads ".end".
    return sorted + ".end\r\n";
}

} // namespace kiv::test
