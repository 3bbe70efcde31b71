#pragma once
// What every kivdb command shares: its streams, turning arguments into database bytes and bytes into
// printed text, opening the database and writing it back through the editor's save.
//
// Messages are UTF-8. kivdb's own words, the arguments, paths (utf8FromPath) and the system's reasons
// are UTF-8 already; database text (keys, names, the editor's messages) is Windows-1252 and goes into a
// message through toUtf8, once. A path is never passed through that conversion.

#include "base/cp1252.h"
#include "base/path_text.h"
#include "cli/arguments.h"
#include "database/document.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::cli {

enum ExitCode : int { kDone = 0, kProblems = 1, kFailed = 2 };

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

// The lines of a multi-line message of the editor joined by " / ": an error stays one line, also when
// an argument in it holds a line break.
std::string joinLines(std::string_view message);

// Prints "kivdb: " + the UTF-8 message on stderr as one line, its lines joined by " / ".
int fail(const Streams& io, std::string_view message);
// Prints the database bytes as one UTF-8 line.
void printLine(const Streams& io, std::string_view bytes);

// Windows-1252 bytes of a text argument; on a character Windows-1252 cannot hold, reports it.
std::optional<std::string> databaseText(const Streams& io, std::string_view what, const std::string& argument);

// Parses the command's words and checks the number of positional words.
std::optional<ParsedArguments> parseCommand(const Streams& io, const std::vector<std::string>& words,
                                            const std::vector<OptionSpec>& options, std::size_t minPositionals,
                                            std::size_t maxPositionals);

// Reports a file that the editor cannot open (FileExists is false): missing, empty, a folder or no file.
int cannotOpen(const Streams& io, const std::filesystem::path& path);
// Opens DB as the editor opens it: a missing or empty file cannot be opened.
bool openDatabase(const Streams& io, Document& document, const std::filesystem::path& path);
// The check of openDatabase before it reads: reports a missing or empty file.
bool databaseExists(const Streams& io, FileSystem& fs, const std::filesystem::path& path);

// Holds the file that a command changing a database writes (OUT, or DB) locked for the rest of the
// command, from before DB is read until it is written: commands run at once on one database then each
// see the change of the one before. When another program holds it, says so after a second and waits,
// as long as --wait allows. Nothing after reporting why it cannot.
std::optional<FileLock> lockTarget(const Streams& io, FileSystem& fs, const ParsedArguments& arguments);
// lockTarget, then openDatabase of DB.
bool openDatabaseForChange(const Streams& io, Document& document, const ParsedArguments& arguments, FileLock& lock);

// Writes the database to OUT (-o) or back to DB through the editor's save.
int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments);
// The same with the text a command made of the database, when it has one, in place of the document's.
int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments,
              std::optional<PiecedText> result);

// Checks the game of `key` out; reports a game the database does not hold.
bool checkOutExisting(const Streams& io, Document& document, const std::string& key);

inline const OptionSpec kOutputOption{"--output", "-o", true, false};
// --wait SECONDS: how long a command that changes a database waits for another program that is changing
// it; without it, for as long as that takes.
inline const OptionSpec kWaitOption{"--wait", "", true, false};

} // namespace kiv::cli
