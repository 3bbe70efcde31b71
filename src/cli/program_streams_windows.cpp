/*
 * Puts std::cout and std::cerr on UTF-16 console buffers where they lead to a console, and leaves
 * them on their own buffers otherwise. The two streams are decided separately, so one can go to a
 * file while the other shows on screen.
 */
#include "cli/program_streams.h"

#include "cli/console_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <optional>

namespace kiv::cli {

namespace {

// A console shows UTF-16; the bytes of UTF-8 would show in the console's code page, wrongly.
std::optional<Utf16ConsoleBuffer> consoleBufferFor(DWORD stream) {
    const HANDLE console = ::GetStdHandle(stream);
    DWORD mode = 0;
    // This call fails for a file or pipe, which is how a console is recognized.
    if (!::GetConsoleMode(console, &mode)) {
        return std::nullopt;
    }
    return std::optional<Utf16ConsoleBuffer>(std::in_place, [console](std::u16string_view text) {
        while (!text.empty()) {
            DWORD written = 0;
            const auto part = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
            // A call may take fewer units than offered, so only those written are removed. Zero
            // counts as failure, or the loop would never end.
            if (!::WriteConsoleW(console, text.data(), part, &written, nullptr) || written == 0) {
                return false;
            }
            text.remove_prefix(written);
        }
        return true;
    });
}

} // namespace

struct ProgramStreams::Consoles {
    std::optional<Utf16ConsoleBuffer> out = consoleBufferFor(STD_OUTPUT_HANDLE);
    std::optional<Utf16ConsoleBuffer> err = consoleBufferFor(STD_ERROR_HANDLE);
    // Saved before the constructor swaps the buffers, for the destructor to put back.
    std::streambuf* originalOut = std::cout.rdbuf();
    std::streambuf* originalErr = std::cerr.rdbuf();
};

ProgramStreams::ProgramStreams() {
    // Files and pipes get the bytes as they are, without a CR put before each LF.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    consoles_ = std::make_unique<Consoles>();
    if (consoles_->out) {
        std::cout.rdbuf(&*consoles_->out);
    }
    if (consoles_->err) {
        std::cerr.rdbuf(&*consoles_->err);
    }
}

// Flushes while the console buffers are still in place, then restores the original ones before
// consoles_ is destroyed; otherwise the streams would point at dead buffers.
ProgramStreams::~ProgramStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(consoles_->originalOut);
    std::cerr.rdbuf(consoles_->originalErr);
}

} // namespace kiv::cli
