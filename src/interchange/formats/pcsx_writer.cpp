#include "interchange/formats/cheat_writers.h"

namespace kiv {

std::string pcsxFile(const std::vector<ExportCheat>& cheats) {
    std::string file;
    for (const ExportCheat& cheat : cheats) {
        file += "[" + cheat.name + "]\n";
        for (const std::string& line : cheat.codeLines) {
            file += line + "\n";
        }
        file += "\n";
    }
    return file;
}

} // namespace kiv
