// Reads a cheat entry out of any block under any name, then checks that what was read is canonical:
// composed, read back under its listed name and composed again, it gives the same record and the same
// bytes.

#include "cheats/cheat_composer.h"
#include "cheats/cheat_reader.h"
#include "cheats/listed_name.h"
#include "fuzz_input.h"

namespace kiv::fuzz {

namespace {

bool sameRecord(const Cheat& a, const Cheat& b) {
    return a.description == b.description && a.comments == b.comments && a.codes == b.codes &&
           a.extensions == b.extensions && a.joker == b.joker && (!a.joker || a.reversed == b.reversed) &&
           (a.joker || a.only == b.only);
}

std::string_view firstLineOf(std::string_view entry) {
    return entry.substr(0, entry.find("\r\n"));
}

} // namespace

} // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::vector<std::string_view> parts = sections(data, size, 2);
    const std::string block(parts[0]);
    const std::string_view name = parts[1];

    const std::optional<Cheat> read = readCheat(block, name);
    const EntryReader reader(block);
    require(reader.read(name).has_value() == read.has_value(), "the two ways of reading disagree");
    if (!read || read->description.empty()) {
        return 0; // an empty description is found, but nothing else of its entry is read
    }

    const std::string entry = composeCheat(*read);
    const std::string_view listed = listedName(firstLineOf(entry));
    require(listed == read->description, "a composed entry is not listed under its description");
    const std::string game = "#Game#SLUS-00000\r\n" + entry + "\"Next\r\n";
    const std::optional<Cheat> again = readCheat(game, listed);
    require(again.has_value(), "a composed entry is not found under its listed name");
    require(sameRecord(*read, *again), "a composed entry reads back as another record");
    require(composeCheat(*again) == entry, "composing a read entry again gives other bytes");
    return 0;
}
