// A save for the tests to interrupt: of 192 MiB, so that it is still writing when the test ends it; or,
// with --after-console-end, a save tried after the console told the program to end.

#include "files/file_system.h"
#include "files/windows_file_steps.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--after-console-end") {
        kiv::windows::onConsoleEnd(CTRL_C_EVENT);
        const kiv::WriteResult result = kiv::realFileSystem().replaceFile(kiv::pathFromUtf8(argv[2]), "new");
        std::fputs(result.error.c_str(), stdout);
        return result.ok() ? 0 : 3;
    }
    if (argc != 2) {
        return 2;
    }
    const std::string megabyte(1 << 20, 'x');
    const std::vector<std::string_view> pieces(192, megabyte);
    return kiv::realFileSystem().replaceFileWithPieces(kiv::pathFromUtf8(argv[1]), pieces, {}).ok() ? 0 : 1;
}
