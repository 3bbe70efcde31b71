// Loads a database and runs a sequence of edits, saves, undos and redos chosen by the input on it; every
// undo and redo must give the text as it was at that point, undoing all the loaded text, redoing all the
// last one.

#include "fuzz_input.h"
#include "support/history_run.h"

namespace kiv::fuzz {

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = sections(data, size, 3);
    StepReader steps(parts[2]);
    test::HistoryRun run{std::string(parts[0]), std::string(parts[1]), [&] { return steps.byte(); },
                         [](const std::string& what) { broken(what.c_str()); }};
    while (!steps.done()) {
        run.step();
    }
    run.undoAndRedoAll();
    return 0;
}

} // namespace kiv::fuzz
