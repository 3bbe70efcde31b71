#include "cli/kivdb.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> words(argv + 1, argv + argc);
    const int status = kiv::cli::runKivdb(words, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "kivdb: could not write the output\n";
        return 2;
    }
    return status;
}
