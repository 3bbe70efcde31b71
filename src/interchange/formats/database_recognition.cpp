#include "interchange/formats/database_recognition.h"

#include "base/text_case.h"
#include "database/layout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kiv {

namespace {

// The signatures that open files of other kinds (images, archives, documents, programs, disc images,
// text in UTF-16) whose first bytes may hold no NUL.
constexpr std::array<std::string_view, 15> kSignatures = {
    "\x89PNG",
    "\xFF\xD8\xFF",
    "GIF8",
    "%PDF-",
    "PK\x03\x04",
    "PK\x05\x06",
    "\x1F\x8B",
    "BZh",
    "\xFD"
    "7zXZ",
    "7z\xBC\xAF\x27\x1C",
    "Rar!\x1A\x07",
    "\x7F"
    "ELF",
    "MComprHD",
    "\xFF\xFE",
    "\xFE\xFF",
};

bool opensAsBinary(std::string_view bytes) {
    for (const std::string_view signature : kSignatures) {
        if (bytes.starts_with(signature)) {
            return true;
        }
    }
    return false;
}

bool holdsNul(std::string_view bytes) {
    return !bytes.empty() && std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
}

// A last line ".end", also without its CR LF, is the closing line (the editor reads it as one).
bool endsWithClosingLine(std::string_view bytes) {
    const std::string_view word = ".end";
    if (isClosed(bytes)) {
        return true;
    }
    return bytes.size() >= word.size() && equalsNoCase(bytes.substr(bytes.size() - word.size()), word) &&
           (bytes.size() == word.size() || bytes.substr(0, bytes.size() - word.size()).ends_with(kCrLf));
}

// A line beginning with "#" and ended by CR LF, as the game list sees header lines.
bool holdsHeaderLine(std::string_view bytes) {
    const std::size_t header = findLineStartingWith(bytes, '#');
    return header != npos && findCrLf(bytes, header) != npos;
}

} // namespace

RecognitionFacts recognitionFactsOf(std::string_view lines, bool fileStart) {
    return {holdsNul(lines) || (fileStart && opensAsBinary(lines)), holdsHeaderLine(lines)};
}

DatabaseRecognition recognitionOf(std::string_view head, std::string_view tail, const RecognitionFacts& facts) {
    using Kind = DatabaseRecognition::Kind;
    if (facts.binary || opensAsBinary(head)) {
        return {Kind::NotDatabase, std::nullopt};
    }
    if (endsWithClosingLine(tail)) {
        return {Kind::Database, std::nullopt};
    }
    // Judged on the whole lines of the start, as the import judges a whole file.
    std::string_view start = head;
    if (head.size() == kRecognitionHead) {
        start = start.substr(0, start.rfind('\n') + 1);
    }
    if (const std::optional<CheatFormat> format = detectCheatFormat(start)) {
        return {Kind::CheatFile, format};
    }
    return {facts.headerLine ? Kind::Database : Kind::NotDatabase, std::nullopt};
}

void DatabaseRecogniser::feed(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (head_.size() < kRecognitionHead) {
        head_.append(bytes.substr(0, kRecognitionHead - head_.size()));
    }
    const RecognitionFacts facts = recognitionFactsOf(bytes, false);
    binary_ = binary_ || facts.binary || (!fed_ && opensAsBinary(head_));
    fed_ = true;
    headerSeen_ = headerSeen_ || facts.headerLine;
    tail_.append(bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 8)));
    tail_.erase(0, tail_.size() > 8 ? tail_.size() - 8 : 0);
}

DatabaseRecognition DatabaseRecogniser::verdict() const {
    return recognitionOf(head_, tail_, {binary_, headerSeen_});
}

DatabaseRecognition recogniseDatabase(std::string_view bytes) {
    DatabaseRecogniser recogniser;
    recogniser.feed(bytes);
    return recogniser.verdict();
}

std::string whyNotADatabase(const DatabaseRecognition& recognition) {
    if (recognition.kind == DatabaseRecognition::Kind::CheatFile) {
        return "is " + std::string(cheatFormatRow(*recognition.format).kind) + ", not a cheat database";
    }
    return "is not a cheat database";
}

} // namespace kiv
