/*
 * Gathers UTF-8 bytes in pending_ and hands them to the writer as UTF-16 once 16 KiB are waiting,
 * on a flush, or at destruction. A character cut off by the end of a write stays in pending_ until
 * its other bytes come. After the first failed write, failed_ stays set and nothing more is shown.
 */
#include "cli/console_text.h"

#include "base/utf8.h"

namespace kiv::cli {

namespace {

// Written on once this much has gathered: a console shows text slowly, call by call.
constexpr std::size_t kGathered = 16 * 1024;

} // namespace

Utf16ConsoleBuffer::~Utf16ConsoleBuffer() {
    writePending(true);
}

Utf16ConsoleBuffer::int_type Utf16ConsoleBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_.push_back(traits_type::to_char_type(c));
        if (pending_.size() >= kGathered && !writePending(false)) {
            return traits_type::eof();
        }
    }
    return failed_ ? traits_type::eof() : traits_type::not_eof(c);
}

std::streamsize Utf16ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= kGathered && !writePending(false)) {
        return 0;
    }
    return count;
}

int Utf16ConsoleBuffer::sync() {
    return writePending(false) ? 0 : -1;
}

bool Utf16ConsoleBuffer::writePending(bool all) {
    if (failed_) {
        return false;
    }
    const std::size_t whole = all ? pending_.size() : wholeCharactersLength(pending_);
    if (whole == 0) {
        return true;
    }
    // The bytes leave pending_ even when the writer fails; they are not tried again.
    failed_ = !write_(utf16FromUtf8(std::string_view(pending_).substr(0, whole)));
    pending_.erase(0, whole);
    return !failed_;
}

} // namespace kiv::cli
