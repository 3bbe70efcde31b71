#include "cli/cli_support.h"

#include "database/layout.h"

#include <algorithm>

namespace kiv::cli {

std::string joinLines(std::string_view message) {
    std::string joined;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find_first_of("\r\n", start);
        joined.append(message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return joined;
        }
        joined.append(" / ");
        start = end + (message.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

int fail(const Streams& io, std::string_view message) {
    io.err << "kivdb: " << joinLines(message) << "\n";
    return kFailed;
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

std::optional<ParsedArguments> parseCommand(const Streams& io, const std::vector<std::string>& words,
                                            const std::vector<OptionSpec>& options, std::size_t minPositionals,
                                            std::size_t maxPositionals) {
    std::string error;
    std::optional<ParsedArguments> parsed = parseArguments(words, options, error);
    if (parsed && parsed->positionals.size() < minPositionals) {
        error = "missing arguments";
        parsed.reset();
    } else if (parsed && parsed->positionals.size() > maxPositionals) {
        error = "too many arguments";
        // A word beginning with "-" among the extra ones was most likely meant as an option.
        const std::vector<std::size_t>& dashWords = parsed->dashWords;
        if (!dashWords.empty()) {
            const auto extra =
                std::find_if(dashWords.begin(), dashWords.end(), [&](std::size_t at) { return at >= maxPositionals; });
            error = "unknown option " + parsed->positionals[extra != dashWords.end() ? *extra : dashWords.front()];
        }
        parsed.reset();
    }
    if (!parsed) {
        fail(io, error + " (see kivdb --help)");
    }
    return parsed;
}

int cannotOpen(const Streams& io, const std::filesystem::path& path) {
    // FileExists says only no; a folder or a pipe named by mistake is neither missing nor empty.
    std::error_code error;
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

bool openDatabase(const Streams& io, Document& document, const std::filesystem::path& path) {
    if (!databaseExists(io, document.fileSystem(), path)) {
        return false;
    }
    const LoadResult loaded = document.load(path);
    if (!loaded.ok) {
        fail(io, "cannot read " + utf8FromPath(path) + ": " + loaded.error);
        return false;
    }
    return true;
}

namespace {

std::filesystem::path writeTarget(const ParsedArguments& arguments) {
    return pathFromUtf8(arguments.value("--output").value_or(arguments.positionals.front()));
}

int emptyTarget(const Streams& io) {
    return fail(io, "OUT is empty (see kivdb --help)");
}

} // namespace

std::optional<FileLock> lockTarget(const Streams& io, FileSystem& fs, const ParsedArguments& arguments) {
    const std::filesystem::path target = writeTarget(arguments);
    if (target.empty()) {
        emptyTarget(io);
        return std::nullopt;
    }
    LockResult locked = fs.lockForChange(target);
    if (!locked.ok) {
        fail(io, "cannot lock " + utf8FromPath(target) + ": " + locked.error);
        return std::nullopt;
    }
    return std::move(locked.lock);
}

bool openDatabaseForChange(const Streams& io, Document& document, const ParsedArguments& arguments, FileLock& lock) {
    std::optional<FileLock> locked = lockTarget(io, document.fileSystem(), arguments);
    if (!locked) {
        return false;
    }
    lock = std::move(*locked);
    return openDatabase(io, document, pathFromUtf8(arguments.positionals.front()));
}

int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments) {
    return writeBack(io, document, arguments, std::nullopt);
}

int writeBack(const Streams& io, Document& document, const ParsedArguments& arguments,
              std::optional<PiecedText> result) {
    const std::filesystem::path target = writeTarget(arguments);
    if (target.empty()) {
        return emptyTarget(io);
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

bool checkOutExisting(const Streams& io, Document& document, const std::string& key) {
    if (findGameBlock(document.text(), key) == std::string::npos) {
        fail(io, "no game " + toUtf8(key) + " in the database");
        return false;
    }
    document.fillCheats(key, 0);
    return true;
}

} // namespace kiv::cli
