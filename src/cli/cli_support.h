#pragma once
// What every kivdb command shares: its streams, turning arguments into database bytes and bytes into
// printed text, opening the database and writing it back through the editor's save.
//
// Messages are UTF-8. kivdb's own words, the arguments, paths (utf8FromPath) and the system's reasons
// are UTF-8 already; database text (keys, names, the editor's messages) is Windows-1252 and goes into a
// message through toUtf8, once. A path is never passed through that conversion.

#include "base/cp1252.h"
#include "base/path_text.h"
#include "base/text.h"
#include "cli/command_line.h"
#include "database/document.h"
#include "interchange/formats/database_recognition.h"

#include <filesystem>
#include <istream>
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
    std::istream& in;
    std::string command; // the command run, named in a usage error
};

// The word that stands for standard input (a database read) or standard output (-o).
inline constexpr std::string_view kStandardStream = "-";

// Whether a database argument may be "-", standard input: only for a database that is only read.
enum class Input { FileOnly, StandardInputToo };

// The lines of a multi-line message of the editor joined by " / ": an error stays one line, also when
// an argument in it holds a line break.
std::string joinLines(std::string_view message);

// Prints "kivdb: " + the UTF-8 message on stderr as one line, its lines joined by " / ".
int fail(const Streams& io, std::string_view message);
// The same for a usage error, pointing to the command's help.
int usageError(const Streams& io, std::string_view message);
// Prints the database bytes as one UTF-8 line.
void printLine(const Streams& io, std::string_view bytes);

// Windows-1252 bytes of a text argument; on a character Windows-1252 cannot hold, reports it.
std::optional<std::string> databaseText(const Streams& io, std::string_view what, const std::string& argument);

// Reports a file that the editor cannot open (FileExists is false): missing, empty, a folder or no file.
int cannotOpen(const Streams& io, const std::filesystem::path& path);
// The check of openDatabase before it reads: reports a missing or empty file.
bool databaseExists(const Streams& io, FileSystem& fs, const std::filesystem::path& path);
// True for a database; reports what else the content of `named` (as given, UTF-8) is.
bool isRecognised(const Streams& io, const std::string& named, const DatabaseRecognition& recognition);

// The text of the database `named` (as given, UTF-8) as the editor reads a database file; nothing after
// reporting one that cannot be opened or read or that is no database.
std::optional<std::string> readDatabase(const Streams& io, FileSystem& fs, const std::string& named, Input input);
// Opens the database as the editor opens it: a missing or empty file cannot be opened, and neither can a
// file that is no database.
bool openDatabase(const Streams& io, Document& document, const std::string& named, Input input = Input::FileOnly);

// Holds the file that a command changing a database writes (OUT, or DB) locked for the rest of the
// command, from before DB is read until it is written: commands run at once on one database then each
// see the change of the one before. Nothing after reporting why it cannot.
std::optional<FileLock> lockTarget(const Streams& io, FileSystem& fs, const ParsedArguments& arguments);
// lockTarget, then openDatabase of DB.
bool openDatabaseForChange(const Streams& io, Document& document, const ParsedArguments& arguments, FileLock& lock);

// True when the database is written to standard output (-o -): the command's report then goes to stderr.
bool writesToStandardOutput(const ParsedArguments& arguments);
// Where a command that writes the database prints its report.
std::ostream& reportStream(const Streams& io, const ParsedArguments& arguments);

// Writes the database to OUT (-o) or back to DB through the editor's save.
int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments);
// The same with the text a command made of the database, when it has one, in place of the document's.
int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments,
              std::optional<PiecedText> result);

// The key of the game that a KEY argument (in database bytes) names in `text`: the key itself, name + "#"
// + ID, or the key of the one game whose ID it is, letter case aside. Nothing after reporting a KEY that
// names no game of `text`, which is `where`, or several.
std::optional<std::string> gameKeyOf(const Streams& io, std::string_view text, std::string_view key,
                                     std::string_view where = "the database");
// The KEYs given after DB.
std::vector<std::string> keyWords(const ParsedArguments& arguments);
// The blocks of the games that the KEYs name, in their order; without KEYs, every game's block in text
// order. Nothing after reporting a KEY that names no game or several.
std::optional<std::vector<std::string_view>> gameBlocks(const Streams& io, std::string_view text,
                                                        const std::vector<std::string>& keys);
// Opens DB, which is only read (also from standard input), and gives the blocks of the KEYs after it
// (gameBlocks); nothing after reporting why it cannot.
std::optional<std::vector<std::string_view>> openGameBlocks(const Streams& io, Document& document,
                                                            const ParsedArguments& arguments);
// Checks the game that a KEY argument names out; gives its key, or nothing after reporting why not.
std::optional<std::string> checkOutGame(const Streams& io, Document& document, std::string_view key);

} // namespace kiv::cli
