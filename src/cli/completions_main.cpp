// kivdb-completions SHELL: prints kivdb's completion script for bash, zsh or fish. The build runs it to
// make the scripts that cmake --install puts where each shell looks for them.

#include "cli/completions.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string shell = argc == 2 ? argv[1] : "";
    if (shell == "bash") {
        std::cout << kiv::cli::bashCompletion();
    } else if (shell == "zsh") {
        std::cout << kiv::cli::zshCompletion();
    } else if (shell == "fish") {
        std::cout << kiv::cli::fishCompletion();
    } else {
        std::cerr << "usage: kivdb-completions bash|zsh|fish\n";
        return 2;
    }
    return std::cout.flush() ? 0 : 2;
}
