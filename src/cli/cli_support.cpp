/*
 * Gives the kivdb commands their common steps: reporting errors, reading and recognising a
 * database, finding games by key or ID, locking the file to be written and writing the result. The
 * helpers print their own error and then return kFailed, false or nothing, so a caller only has to
 * stop. A command that changes a database goes through openDatabaseForChange, which locks the
 * target before the text is loaded, edits the document and ends with writeBack; its lock must be
 * held until then. Text is handled in database bytes inside and turned into UTF-8 for output.
 */
#include "cli/cli_support.h"

#include "database/game_list.h"
#include "database/layout.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace kiv::cli {

// Puts " / " in place of each line break, so "a\r\nb\nc" becomes "a / b / c". A break at the very
// end leaves a trailing " / ".
std::string joinLines(std::string_view message) {
    std::string joined;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find_first_of("\r\n", start);
        joined.append(message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return joined;
        }
        joined.append(" / ");
        // CR LF is skipped as one break; stepping over a single character would add a second " / "
        // for the LF.
        start = end + (message.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// Gives kFailed so that a command can report and leave in one statement; a caller that needs
// another exit code ignores the result.
int fail(const Streams& io, std::string_view message) {
    io.err << "kivdb: " << joinLines(message) << "\n";
    return kFailed;
}

int usageError(const Streams& io, std::string_view message) {
    // With the command "add" the hint reads "(see kivdb add --help)"; with no command known it is
    // "(see kivdb --help)".
    return fail(io, std::string(message) + " (see kivdb " + (io.command.empty() ? "" : io.command + " ") + "--help)");
}

void printLine(const Streams& io, std::string_view bytes) {
    io.out << toUtf8(bytes) << "\n";
}

std::optional<std::string> databaseText(const Streams& io, std::string_view what, const std::string& argument) {
    std::optional<std::string> bytes = fromUtf8(argument);
    if (!bytes) {
        io.err << "kivdb: " << what << " holds a character that a Windows-1252 database cannot hold\n";
    }
    return bytes;
}

int cannotOpen(const Streams& io, const std::filesystem::path& path) {
    // FileExists says only no; a folder or a pipe named by mistake is neither missing nor empty.
    std::error_code error;
    // The overload with an error code does not throw. When the status cannot be read, both tests
    // below are false and the last reason is given, as it is for an empty regular file.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const char* why = std::filesystem::is_directory(status) ? "it is a folder"
                      : std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
                          ? "it is not a regular file"
                          : "the file is missing or empty";
    return fail(io, "cannot open " + utf8FromPath(path) + ": " + why);
}

bool databaseExists(const Streams& io, FileSystem& fs, const std::filesystem::path& path) {
    if (!fileExists(path, fs)) {
        cannotOpen(io, path);
        return false;
    }
    return true;
}

bool isRecognised(const Streams& io, const std::string& named, const DatabaseRecognition& recognition) {
    if (recognition.isDatabase()) {
        return true;
    }
    // Another emulator's cheat file is a likely mix-up, so the message then points to the command
    // that takes it.
    const bool cheatFile = recognition.kind == DatabaseRecognition::Kind::CheatFile;
    fail(io, named + " " + whyNotADatabase(recognition) + (cheatFile ? " (import it with kivdb import-cheats)" : ""));
    return false;
}

namespace {

const std::string kInputName = "standard input";

// All of standard input, up to the limit of a file read whole.
std::optional<std::string> readStandardInput(const Streams& io) {
    std::string text;
    char buffer[64 * 1024];
    // The last read usually comes up short and fails, yet still delivers bytes, which gcount
    // reveals. Input of 100000 bytes comes as 65536, then 34464 from a failed read, then 0, which
    // ends the loop; testing the read alone would lose the tail.
    while (io.in.read(buffer, sizeof buffer) || io.in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(io.in.gcount()));
        // Testing after each chunk stops an endless input at no more than one chunk over the
        // limit.
        if (text.size() > kReadLimit) {
            fail(io, "cannot read " + kInputName + ": " + std::string(kTooLarge));
            return std::nullopt;
        }
    }
    // The loop ends the same way at the end of input and on a read error; only bad() tells them
    // apart, and without it a cut-off text would pass as complete.
    if (io.in.bad()) {
        fail(io, "cannot read " + kInputName);
        return std::nullopt;
    }
    if (text.empty()) {
        fail(io, "cannot open " + kInputName + ": it is empty");
        return std::nullopt;
    }
    completeClosingLine(text);
    return text;
}

} // namespace

std::optional<std::string> readDatabase(const Streams& io, FileSystem& fs, const std::string& named, Input input) {
    const bool fromInput = input == Input::StandardInputToo && named == kStandardStream;
    std::optional<std::string> text;
    if (fromInput) {
        // When the file does not exist, databaseExists has reported it and the text stays empty,
        // so the function falls through to return nothing.
        text = readStandardInput(io);
    } else if (const std::filesystem::path path = pathFromUtf8(named); databaseExists(io, fs, path)) {
        ReadResult read = fs.readWholeFile(path);
        if (!read.ok) {
            fail(io, "cannot read " + named + ": " + read.error);
            return std::nullopt;
        }
        completeClosingLine(read.data);
        text = std::move(read.data);
    }
    // The test runs on the text after its closing line is completed, for standard input and files
    // alike.
    if (text && !isRecognised(io, fromInput ? kInputName : named, recogniseDatabase(*text))) {
        return std::nullopt;
    }
    return text;
}

bool openDatabase(const Streams& io, Document& document, const std::string& named, Input input) {
    // Text from standard input has been recognised by readDatabase already, so this branch needs
    // no second test. It has no path to load from, hence loadText.
    if (input == Input::StandardInputToo && named == kStandardStream) {
        std::optional<std::string> text = readDatabase(io, document.fileSystem(), named, input);
        if (text) {
            document.loadText(std::move(*text));
        }
        return text.has_value();
    }
    // Loaded as the editor loads it, which notes the file's state for the save.
    const std::filesystem::path path = pathFromUtf8(named);
    if (!databaseExists(io, document.fileSystem(), path)) {
        return false;
    }
    const LoadResult loaded = document.load(path);
    if (!loaded.ok) {
        fail(io, "cannot read " + named + ": " + loaded.error);
        return false;
    }
    // The document is loaded by the time this can fail, so a caller must go by the result and not
    // by whether the document holds text.
    return isRecognised(io, named, recogniseDatabase(document.text()));
}

namespace {

std::filesystem::path writeTarget(const ParsedArguments& arguments) {
    // Without --output the database named first is itself the target, so it is replaced in place.
    return pathFromUtf8(arguments.value("--output").value_or(arguments.positionals.front()));
}

int emptyTarget(const Streams& io) {
    return usageError(io, "OUT is empty");
}

} // namespace

std::optional<FileLock> lockTarget(const Streams& io, FileSystem& fs, const ParsedArguments& arguments) {
    const std::filesystem::path target = writeTarget(arguments);
    if (target.empty()) {
        emptyTarget(io);
        return std::nullopt;
    }
    if (writesToStandardOutput(arguments)) {
        // Standard output has no file to lock. An empty lock still counts as success, whereas
        // nothing would mean that an error was reported.
        return FileLock();
    }
    // Left empty when --wait is not given, which means waiting without a limit.
    std::optional<std::chrono::milliseconds> bound;
    if (const std::optional<std::string> wait = arguments.value("--wait")) {
        double seconds = -1;
        const auto [end, error] = std::from_chars(wait->data(), wait->data() + wait->size(), seconds);
        // The end test refuses trailing characters, as in "5s". Writing !(seconds >= 0) instead of
        // seconds < 0 also refuses NaN, and the upper limit keeps the conversion to milliseconds
        // below within range.
        if (error != std::errc() || end != wait->data() + wait->size() || !(seconds >= 0) || seconds > 1e9) {
            usageError(io, "--wait takes a number of seconds, not " + *wait);
            return std::nullopt;
        }
        bound = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    // A second's wait goes unsaid; a longer one is told, with who holds the file where the system says.
    constexpr std::chrono::milliseconds kUntold{1000};
    // With --wait 5 this tries for one second in silence, then prints the notice and tries for the
    // remaining four. With --wait 0.5 it makes a single silent try of 500 ms. Without --wait the
    // second try has no limit. A failure that is not due to another holder is not tried again.
    LockResult locked = fs.lockForChange(target, bound ? std::min(*bound, kUntold) : kUntold);
    if (!locked.ok && locked.heldElsewhere && (!bound || *bound > kUntold)) {
        io.err << "kivdb: waiting for " << utf8FromPath(target) << ": " << joinLines(locked.error) << "\n";
        io.err.flush();
        locked = fs.lockForChange(target, bound ? std::optional(*bound - kUntold) : std::nullopt);
    }
    if (!locked.ok) {
        fail(io, "cannot lock " + utf8FromPath(target) + ": " + locked.error);
        return std::nullopt;
    }
    return std::move(locked.lock);
}

bool openDatabaseForChange(const Streams& io, Document& document, const ParsedArguments& arguments, FileLock& lock) {
    // The lock comes before the load, so that no one else holding to it can change the target
    // between the reading and the write back. With --output the lock is on OUT, not on the
    // database being read.
    std::optional<FileLock> locked = lockTarget(io, document.fileSystem(), arguments);
    if (!locked) {
        return false;
    }
    // Handed to the caller's variable because it has to outlive this function, up to the write
    // back.
    lock = std::move(*locked);
    // The write back refuses when another file took the place of the one locked.
    document.expectAt(writeTarget(arguments), ExpectedTarget::heldBy(lock));
    return openDatabase(io, document, arguments.positionals.front());
}

bool writesToStandardOutput(const ParsedArguments& arguments) {
    // An absent --output is an empty optional, which never equals the constant, so the answer is
    // then false.
    return arguments.value("--output") == kStandardStream;
}

std::ostream& reportStream(const Streams& io, const ParsedArguments& arguments) {
    // When the database itself goes to standard output, the report moves to the error stream;
    // otherwise its lines would end up inside the database text.
    return writesToStandardOutput(arguments) ? io.err : io.out;
}

int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments) {
    return writeBack(io, document, arguments, std::nullopt);
}

namespace {

// The text as the save would write it, written to standard output instead.
int writeToStandardOutput(const Streams& io, Document& document, std::optional<PiecedText> result) {
    PiecedText text;
    // A result passed in is taken as the finished text. Without one, the document is checked in
    // first and only then is its text taken.
    if (result) {
        text = std::move(*result);
    } else {
        document.checkIn();
        text.append(document.text());
    }
    closeWrittenText(text);
    for (const std::string_view piece : text.pieces()) {
        io.out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    // A stream that failed stays failed, so this one test also catches an error in any of the
    // writes above.
    if (!io.out.flush()) {
        return fail(io, "could not write the database to standard output");
    }
    return kDone;
}

} // namespace

int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments,
              std::optional<PiecedText> result) {
    const std::filesystem::path target = writeTarget(arguments);
    if (target.empty()) {
        return emptyTarget(io);
    }
    if (writesToStandardOutput(arguments)) {
        return writeToStandardOutput(io, document, std::move(result));
    }
    const SaveOutcome outcome =
        result ? document.writeDatabase(target, std::move(*result)) : document.writeDatabase(target);
    if (!outcome.saved()) {
        return fail(io, outcome.message());
    }
    // Replaced, but not yet for certain: a script must not take that for done.
    if (const std::string warning = outcome.warning(); !warning.empty()) {
        return fail(io, warning);
    }
    return kDone;
}

std::optional<std::string> gameKeyOf(const Streams& io, std::string_view text, std::string_view key,
                                     std::string_view where) {
    // A "#" marks a whole key, which must match a game's block and is returned as given. Anything
    // else is taken as an ID, which has to belong to exactly one game.
    if (key.find('#') != std::string_view::npos) {
        if (findGameBlock(text, key) == npos) {
            fail(io, "no game " + toUtf8(key) + " in " + std::string(where));
            return std::nullopt;
        }
        return std::string(key);
    }
    std::vector<std::string> keys = keysWithId(text, key);
    if (keys.size() == 1) {
        return std::move(keys.front());
    }
    if (keys.empty()) {
        fail(io, "no game with the ID " + toUtf8(key) + " in " + std::string(where));
        return std::nullopt;
    }
    // An ID shared by several games is refused rather than settled by taking the first; the
    // message lists their keys so that the user can pick one.
    std::string named;
    for (const std::string& each : keys) {
        named.append(named.empty() ? "" : ", ").append(toUtf8(each));
    }
    fail(io, "several games have the ID " + toUtf8(key) + ": " + named + " (give the whole KEY)");
    return std::nullopt;
}

std::vector<std::string> keyWords(const ParsedArguments& arguments) {
    // Skips the database, which is the first positional word, so there must be at least one.
    return std::vector<std::string>(arguments.positionals.begin() + 1, arguments.positionals.end());
}

std::optional<std::vector<std::string_view>> gameBlocks(const Streams& io, std::string_view text,
                                                        const std::vector<std::string>& keys) {
    // The results are views into the text and last only as long as it does. Without keys they
    // follow the order of the text; with keys, the order of the arguments, and a key given twice
    // yields its block twice.
    std::vector<std::string_view> blocks;
    const auto blockAt = [&](std::size_t start) { return text.substr(start, blockEnd(text, start) - start); };
    if (keys.empty()) {
        forEachHeaderLine(text, [&](std::size_t start, std::string_view) { blocks.push_back(blockAt(start)); });
    }
    for (const std::string& argument : keys) {
        const std::optional<std::string> bytes = databaseText(io, "KEY", argument);
        const std::optional<std::string> key = bytes ? gameKeyOf(io, text, *bytes) : std::nullopt;
        // One key that cannot be resolved drops the whole request, including the blocks already
        // found, so a command does not work on part of what was asked.
        if (!key) {
            return std::nullopt;
        }
        blocks.push_back(blockAt(findGameBlock(text, *key)));
    }
    return blocks;
}

std::optional<std::vector<std::string_view>> openGameBlocks(const Streams& io, Document& document,
                                                            const ParsedArguments& arguments) {
    if (!openDatabase(io, document, arguments.positionals.front(), Input::StandardInputToo)) {
        return std::nullopt;
    }
    return gameBlocks(io, document.text(), keyWords(arguments));
}

std::optional<std::string> checkOutGame(const Streams& io, Document& document, std::string_view key) {
    std::optional<std::string> found = gameKeyOf(io, document.text(), key);
    if (found) {
        // Uses the resolved key and not the argument, which may have been only an ID.
        document.fillCheats(*found, 0);
    }
    return found;
}

} // namespace kiv::cli
