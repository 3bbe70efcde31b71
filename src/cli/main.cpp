#include "base/file_system.h"
#include "cli/kivdb.h"
#include "cli/terminal_output.h"

#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> words(argv + 1, argv + argc);
    int status = 0;
    {
        std::optional<kiv::cli::TerminalSafeStream> out, err;
        if (kiv::isTerminal(kiv::StandardStream::Output)) {
            out.emplace(std::cout);
        }
        if (kiv::isTerminal(kiv::StandardStream::Error)) {
            err.emplace(std::cerr);
        }
        status = kiv::cli::runKivdb(words, std::cout, std::cerr);
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "kivdb: could not write the output\n";
        return 2;
    }
    return status;
}
