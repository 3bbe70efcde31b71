/*
 * Filters bytes on their way to another stream buffer, turning control characters into printable
 * escapes. Single characters and whole strings both end in put, which judges one byte at a time
 * and holds back a 0xC2 until the next byte shows whether the two form a C1 control.
 * TerminalSafeStream swaps such a buffer into an ostream and restores the old one on destruction.
 */
#include "cli/terminal_output.h"

#include <sstream>

namespace kiv::cli {

namespace {

constexpr unsigned char kC1Lead = 0xC2;

bool isC0Shown(unsigned char code) {
    return (code < 0x20 && code != '\t' && code != '\n') || code == 0x7F;
}

} // namespace

std::string visibleControls(std::string_view utf8) {
    std::ostringstream shown;
    {
        // The inner scope destroys the buffer before the result is read: a 0xC2 that ends the text
        // is written only by the destructor.
        TerminalSafeBuffer buffer(shown.rdbuf());
        buffer.sputn(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    }
    return shown.str();
}

TerminalSafeBuffer::~TerminalSafeBuffer() {
    if (leadPending_) {
        terminal_->sputc(static_cast<char>(kC1Lead));
    }
}

TerminalSafeBuffer::int_type TerminalSafeBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        put(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
}

std::streamsize TerminalSafeBuffer::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) {
        put(text[i]);
    }
    return count;
}

int TerminalSafeBuffer::sync() {
    return terminal_->pubsync();
}

void TerminalSafeBuffer::put(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (leadPending_) {
        leadPending_ = false;
        // U+0080 to U+009F: C2 80 to C2 9F.
        if (code >= 0x80 && code <= 0x9F) {
            escape(code);
            return;
        }
        // The held byte began another character, as in C2 A9: it goes out unchanged, and the
        // current byte is judged below, where a second 0xC2 is held in turn.
        terminal_->sputc(static_cast<char>(kC1Lead));
    }
    if (code == kC1Lead) {
        leadPending_ = true;
    } else if (isC0Shown(code)) {
        escape(code);
    } else {
        terminal_->sputc(c);
    }
}

void TerminalSafeBuffer::escape(unsigned char code) {
    static constexpr std::string_view kNamed = "\a\b\v\f\r";
    static constexpr std::string_view kLetters = "abvfr";
    std::string text = "\\";
    if (const std::size_t named = kNamed.find(static_cast<char>(code)); named != std::string_view::npos) {
        text.push_back(kLetters[named]);
    } else {
        // Two, three and three bits from the top: 0x1B gives \033, 0x9B gives \233.
        text.push_back(static_cast<char>('0' + (code >> 6)));
        text.push_back(static_cast<char>('0' + ((code >> 3) & 7)));
        text.push_back(static_cast<char>('0' + (code & 7)));
    }
    terminal_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}

TerminalSafeStream::TerminalSafeStream(std::ostream& stream)
    : stream_(stream), original_(stream.rdbuf()), buffer_(original_) {
    stream_.rdbuf(&buffer_);
}

TerminalSafeStream::~TerminalSafeStream() {
    // Must run while buffer_ is still installed, so that the flush passes through its sync to the
    // terminal.
    stream_.flush();
    // The stream gets its own buffer back; a waiting lead byte follows when buffer_ goes.
    stream_.rdbuf(original_);
}

} // namespace kiv::cli
