// The game ID from a system.cnf of any content: from its first line only, never longer than an ID, in
// capitals, and the same whether the line is given or read from the file.

#include "base/text.h"
#include "base/text_case.h"
#include "fuzz_input.h"
#include "interchange/disc/disc_id.h"
#include "support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string_view line = firstLine(file);
    require(line.find('\r') == npos && file.starts_with(line), "the first line is not the text before its CR");

    const std::string id = gameIdFromBootLine(line);
    require(id.size() <= 10, "a game ID longer than ten characters");
    // Four characters from the "S", a dash, then the digits as far as the line holds them.
    require(id.empty() || (id.front() == 'S' && (id.size() >= 5 ? id[4] == '-' : id.back() == '-')),
            "a game ID without its S and dash");
    require(toUpper(id) == id, "a game ID not in capitals");
    require(id.empty() || containsNoCase(line, "cdrom:"), "a game ID from a line without cdrom:");

    test::MemoryFileSystem fs;
    fs.addFile("/cd/SYSTEM.CNF", std::string(file));
    const std::string fromFile = gameIdFromSystemCnf("/cd/SYSTEM.CNF", fs);
    if (line.size() < kBootLineLimit) {
        require(fromFile == id, "reading the file gives another ID than its first line");
    }
    return 0;
}
