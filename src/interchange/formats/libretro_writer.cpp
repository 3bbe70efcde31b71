#include "interchange/formats/cheat_writers.h"

namespace kiv {

std::string libretroFile(const std::vector<ExportCheat>& cheats) {
    std::string file = "cheats = " + std::to_string(cheats.size()) + "\n\n";
    for (std::size_t i = 0; i < cheats.size(); ++i) {
        const std::string key = "cheat" + std::to_string(i);
        std::string codes;
        for (const std::string& line : cheats[i].codeLines) {
            codes += (codes.empty() ? "" : "+") + line;
        }
        file += key + "_desc = \"" + cheats[i].name + "\"\n";
        file += key + "_code = \"" + codes + "\"\n";
        file += key + "_enable = false\n\n";
    }
    return file;
}

} // namespace kiv
