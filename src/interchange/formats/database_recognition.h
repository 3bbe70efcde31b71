#pragma once
// Whether a file given as a cheat database is one, judged by its content before anything is done with
// it: another emulator's cheat file, a file with bytes no database holds, or lines without any game
// header and without the closing line are none. A database written back would otherwise be damaged, and
// a check of it would report a file of no games as clean.

#include "interchange/formats/cheat_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The first bytes of a file, which tell another emulator's cheat file from a database.
inline constexpr std::size_t kRecognitionHead = std::size_t{1} << 20;

struct DatabaseRecognition {
    enum class Kind {
        Database,
        CheatFile,   // one of the other emulators' formats, as the import detects them
        NotDatabase, // bytes no database holds, or lines without a game header and without the closing line
    };
    Kind kind = Kind::Database;
    std::optional<CheatFormat> format; // for a cheat file

    bool isDatabase() const { return kind == Kind::Database; }
};

// Judges a file fed to it piece after piece, so that a file that is only scanned is judged in the same
// pass. A file closed by the closing line is a database unless it holds a byte no database holds; a file
// that is not is another emulator's cheat file when its start is one, and a database when it has a game
// header line.
class DatabaseRecogniser {
public:
    // The next lines of the file: every piece but the last ends with a CR LF.
    void feed(std::string_view bytes);
    // True once the bytes fed hold one that no database holds (NUL), or open as another kind of file.
    bool binary() const { return binary_; }
    // The kind of the file, once all of it was fed.
    DatabaseRecognition verdict() const;

private:
    std::string head_; // the first kRecognitionHead bytes
    std::string tail_; // the last bytes, enough for the closing line
    bool fed_ = false;
    bool binary_ = false;
    bool headerSeen_ = false;
};

DatabaseRecognition recogniseDatabase(std::string_view bytes);

// What the recognition needs of some whole lines of a file, found on any thread: a file read in parts
// side by side is judged from the facts of all its parts, its start and its end.
struct RecognitionFacts {
    bool binary = false;     // a byte no database holds, or (for the file's start) the opening of another kind
    bool headerLine = false; // a line beginning with "#" and ended by CR LF
};
RecognitionFacts recognitionFactsOf(std::string_view lines, bool fileStart);
// The kind of a whole file from its first kRecognitionHead bytes, its last bytes (eight are enough) and
// the facts of all its parts taken together.
DatabaseRecognition recognitionOf(std::string_view head, std::string_view tail, const RecognitionFacts& facts);

// What a message says after the file's name when it is no database: "is a DuckStation cheat file, not a
// cheat database" or "is not a cheat database".
std::string whyNotADatabase(const DatabaseRecognition& recognition);

} // namespace kiv
