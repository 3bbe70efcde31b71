// A reader of other emulators' cheat files (the one KIV_FUZZ_FORMAT names) on any bytes: no crash, no
// hang; every game and cheat it gives fits the database and reads back as stored, every cheat the
// editor's check refuses is noted; and each game exported again into every target reads back with as
// many cheats as the export wrote, none of them lost.

#include "cheats/cheat_composer.h"
#include "fuzz_input.h"
#include "interchange/formats/cheat_export.h"
#include "interchange/formats/cheat_file.h"
#include "support/imported_content_check.h"

namespace kiv::fuzz {

namespace {

constexpr std::string_view kFileNames[] = {"SLUS-00594.cht", "SLUS-00594_E0562CA25BF7F417.cht",
                                           "Game (USA) (GameShark).cht", "SLUS_005.94.txt", "no serial.cht"};

void checkExports(const ImportedGame& game) {
    std::string block = "#" + game.name + "#" + (game.id.empty() ? "SLUS-00000" : game.id) + "\r\n";
    for (const Cheat& cheat : game.cheats) {
        block += composeCheat(cheat);
    }
    for (const CheatFormat format : writtenFormats()) {
        const GameExport exported = exportGame(block, format);
        if (!exported.file) {
            continue;
        }
        require(detectCheatFormat(exported.file->bytes) == format, "an exported file of another format");
        const CheatFileContent back = readCheatFile(format, exported.file->name, exported.file->bytes);
        require(back.games.size() == 1 && back.games[0].cheats.size() == exported.file->cheats,
                "an exported file does not read back with the cheats written");
        // Read back, a name may be changed where the database refuses characters the target holds (a
        // value's text in a cheat name, a file name); nothing may be lost.
        for (const LossEvent& event : back.events) {
            require(event.kind == LossKind::CodeUnsupported || event.kind == LossKind::RemarkLost ||
                        event.kind == LossKind::Renamed,
                    "an exported file that its reader reads only in part");
        }
    }
}

} // namespace

} // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view fileName = kFileNames[size % std::size(kFileNames)];
    detectCheatFormat(bytes);
    const CheatFileContent content = readCheatFile(*cheatFormatNamed(KIV_FUZZ_FORMAT), fileName, bytes);
    const std::string broken = test::brokenImportRule(content);
    require(broken.empty(), broken.c_str());
    for (const ImportedGame& game : content.games) {
        checkExports(game);
    }
    return 0;
}
