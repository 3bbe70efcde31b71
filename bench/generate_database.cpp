// kiv-generate-db: writes the large databases and saved code pages that the benchmarks run on.

#include "cheat_page.h"
#include "synthetic_database.h"

#include "cli/command_line.h"
#include "files/file_system.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns a command line into one generated file. The main function parses the words against a
// single option table shared by both modes, decides from the first positional and the options
// given which mode is meant, and hands the parsed arguments to that mode's function. That function
// reads its numbers, fills a shape, generates the whole text in memory and writes it to the second
// positional. Bad arguments, bad numbers and failed writes all end with exit status 2.
constexpr const char* kUsage =
    "usage:\n"
    "  kiv-generate-db database [--games N] [--seed S] [--shared-with SEED] [--cheats-per-game N]\n"
    "                           [--big-game CHEATS] OUT\n"
    "  kiv-generate-db page [--rows N] [--seed S] OUT\n"
    "\n"
    "database: N games (default 50000, about 40 MB) of realistic shape, the same bytes for the same\n"
    "  options. --shared-with SEED shares every second game with the database of that seed (a quarter\n"
    "  of those with other cheats), for merging. --cheats-per-game gives every game N cheats;\n"
    "  --big-game adds a last game of CHEATS cheats.\n"
    "page: a saved Game Shark code page of N code rows (default 20000, about 5 MB).\n";

// Declared as text, so the check that the value is a number is left to number().
kiv::cli::OptionRecord numberOption(std::string name) {
    return {std::move(name), "", "N", "", kiv::cli::ValueKind::Text};
}

// Gives the fallback when the option is absent, and nullopt, after printing the message, when its
// value is no number.
std::optional<std::uint64_t> number(const kiv::cli::ParsedArguments& args, const std::string& option,
                                    std::uint64_t fallback) {
    const std::optional<std::string> text = args.value(option);
    if (!text) {
        return fallback;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Parsing must use up the whole text: "12x" stops at the x and is refused, as are an empty
    // value, a sign, and a number too large for 64 bits.
    if (error != std::errc() || end != text->data() + text->size()) {
        std::cerr << "kiv-generate-db: " << option << " needs a number, not " << *text << "\n";
        return std::nullopt;
    }
    return value;
}

int write(const std::string& path, const std::string& data) {
    const kiv::WriteResult written = kiv::realFileSystem().replaceFile(path, data);
    if (!written.ok()) {
        std::cerr << "kiv-generate-db: cannot write " << path << ": " << written.error << "\n";
        return 2;
    }
    return 0;
}

int generateDatabase(const kiv::cli::ParsedArguments& args) {
    const auto games = number(args, "--games", 50000);
    const auto seed = number(args, "--seed", 1);
    const auto shared = number(args, "--shared-with", 0);
    const auto cheats = number(args, "--cheats-per-game", 0);
    const auto big = number(args, "--big-game", 0);
    // Tested only after all five are parsed, so one run reports every bad value.
    if (!games || !seed || !shared || !cheats || !big) {
        return 2;
    }
    kiv::bench::DatabaseShape shape;
    shape.games = *games;
    shape.seed = *seed;
    // Asks for the option itself, since the fallback 0 can't be told from a given 0; without the
    // option the shape keeps its own default.
    if (args.has("--shared-with")) {
        shape.sharedWith = *shared;
    }
    if (args.has("--cheats-per-game")) {
        shape.cheatsPerGame = *cheats;
    }
    shape.bigGameCheats = *big;
    return write(args.positionals[1], kiv::bench::generateDatabase(shape));
}

int generatePage(const kiv::cli::ParsedArguments& args) {
    const auto rows = number(args, "--rows", 20000);
    const auto seed = number(args, "--seed", 1);
    if (!rows || !seed) {
        return 2;
    }
    // The braces fill PageShape in member order, rows before seed; swapped, they would still
    // compile.
    return write(args.positionals[1], kiv::bench::generateCheatPage({*rows, *seed}));
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string error;
    const auto args = kiv::cli::parseArguments(words,
                                               {numberOption("--games"),
                                                numberOption("--seed"),
                                                numberOption("--shared-with"),
                                                numberOption("--cheats-per-game"),
                                                numberOption("--big-game"),
                                                numberOption("--rows"),
                                                {"--help", "-h", "", ""}},
                                               error);
    // Comes before the positionals are checked, so --help works without a mode or OUT.
    if (args && args->has("--help")) {
        std::cout << kUsage;
        return 0;
    }
    // The parser accepts every option in either mode, so those of the other mode are refused here;
    // --seed belongs to both.
    const bool database =
        args && args->positionals.size() == 2 && args->positionals[0] == "database" && !args->has("--rows");
    const bool page = args && args->positionals.size() == 2 && args->positionals[0] == "page" &&
                      !args->has("--games") && !args->has("--shared-with") && !args->has("--cheats-per-game") &&
                      !args->has("--big-game");
    if (!database && !page) {
        std::cerr << "kiv-generate-db: " << (args ? "unexpected arguments" : error) << "\n" << kUsage;
        return 2;
    }
    // Either flag being true means args holds a value and two positionals, which both functions
    // rely on for positionals[1].
    return database ? generateDatabase(*args) : generatePage(*args);
}
