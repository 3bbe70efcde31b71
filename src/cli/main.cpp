#include "cli/kivdb.h"
#include "cli/program_streams.h"
#include "cli/terminal_output.h"
#include "files/file_system.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "base/utf8.h"
#endif

namespace {

int run(const std::vector<std::string>& words) {
    std::ios::sync_with_stdio(false);
    const kiv::cli::ProgramStreams streams;
    int status = 0;
    {
        std::optional<kiv::cli::TerminalSafeStream> out, err;
        if (kiv::isTerminal(kiv::StandardStream::Output)) {
            out.emplace(std::cout);
        }
        if (kiv::isTerminal(kiv::StandardStream::Error)) {
            err.emplace(std::cerr);
        }
        status = kiv::cli::runKivdb(words, std::cout, std::cerr, std::cin);
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "kivdb: could not write the output\n";
        return 2;
    }
    return status;
}

} // namespace

#if defined(_WIN32)
// Windows gives the command line in UTF-16 (the narrow one is in the code page, where most characters
// cannot be); the words go on in UTF-8, as on every other system.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view word = argv[i];
        words.push_back(kiv::utf8FromUtf16(std::u16string(word.begin(), word.end())));
    }
    return run(words);
}
#else
int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
