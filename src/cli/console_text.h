#pragma once
// Text for a console that shows UTF-16 characters, not bytes (the Windows console): kivdb's UTF-8
// output is passed on in UTF-16, whole characters at a time.

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace kiv::cli {

class Utf16ConsoleBuffer final : public std::streambuf {
public:
    // Shows the text; false when it could not.
    using Writer = std::function<bool(std::u16string_view text)>;

    explicit Utf16ConsoleBuffer(Writer write) : write_(std::move(write)) {}
    // Writes what is left; a character whose last bytes never came shows as U+FFFD.
    ~Utf16ConsoleBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    // Shows everything up to the last whole character.
    int sync() override;

private:
    bool writePending(bool all);

    Writer write_;
    std::string pending_;
    bool failed_ = false;
};

} // namespace kiv::cli
