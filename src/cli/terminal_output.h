#pragma once
// Output to a terminal shows control characters visibly, as `ls -b` does, so that a game name holding
// ESC cannot move the cursor, recolour or retitle the terminal. Tabs and line ends stay: they are the
// output's own separators. Output to a file or pipe is never filtered.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace kiv::cli {

// The UTF-8 text with each C0 control character other than tab and LF, DEL and each C1 control shown
// as an escape: \a \b \v \f \r, else a backslash and three octal digits of the character's code.
// Backslashes stay as they are.
std::string visibleControls(std::string_view utf8);

// Passes what is written on to `terminal`, escaped as visibleControls does; a UTF-8 lead byte at the
// end of one write waits for the next.
class TerminalSafeBuffer final : public std::streambuf {
public:
    explicit TerminalSafeBuffer(std::streambuf* terminal) : terminal_(terminal) {}
    ~TerminalSafeBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void put(char c);
    void escape(unsigned char code);

    std::streambuf* terminal_;
    bool leadPending_ = false; // 0xC2 written last: a C1 control may follow
};

// Filters `stream` through a TerminalSafeBuffer while it lives.
class TerminalSafeStream {
public:
    explicit TerminalSafeStream(std::ostream& stream);
    TerminalSafeStream(const TerminalSafeStream&) = delete;
    TerminalSafeStream& operator=(const TerminalSafeStream&) = delete;
    ~TerminalSafeStream();

private:
    std::ostream& stream_;
    std::streambuf* original_;
    TerminalSafeBuffer buffer_;
};

} // namespace kiv::cli
