// The kivdb commands, one record each, in the order of the synopsis.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/dat_option.h"
#include "database/lint.h"
#include "interchange/formats/cheat_file.h"

#include <limits>

namespace kiv::cli {

namespace {

using Count = PositionalRecord::Count;

// A required file argument. The name can be replaced because it is the word that usage errors
// print, as in "missing OTHER" for merge.
PositionalRecord database(std::string name = "DB", std::string help = "the cheat database") {
    return {std::move(name), std::move(help), ValueKind::File, Count::One};
}

// For commands that only read DB. It differs from database() in the help text alone: the parser
// lets "-" through for either, so accepting it is up to the command that runs.
PositionalRecord readDatabase() {
    return database("DB", "the cheat database; - reads it from standard input");
}

// With Count::Any the KEY becomes optional and repeatable, as export-cheats and dump need it; by
// default exactly one is required.
PositionalRecord key(Count count = Count::One) {
    return {"KEY", "a game: name#ID, or its ID alone when one game has it", ValueKind::Text, count};
}

OptionRecord outputOption() {
    return {"--output", "-o", "OUT", "write the database to OUT instead of DB; - writes it to standard output",
            ValueKind::File};
}

// SECONDS has the kind Text, so the parser hands on whatever was typed without checking that it is
// a number.
OptionRecord waitOption() {
    return {"--wait", "", "SECONDS",
            "wait at most SECONDS for another program that is changing the database (default: until it is done)",
            ValueKind::Text};
}

// `what`: "a game", one record of the output.
OptionRecord jsonOption(std::string what) {
    // The kind is left at its default None, which makes this a flag. jsonOption("a game") reads
    // "JSON Lines: one object a game, then one ...".
    return {"--json", "", "", "JSON Lines: one object " + std::move(what) + ", then one {\"summary\": ...}"};
}

// Taken from the list of written formats, so a format added there is at once a choice of
// export-cheats --format and lint --target.
std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const CheatFormat format : writtenFormats()) {
        names.emplace_back(cheatFormatName(format));
    }
    return names;
}

std::vector<std::string> importFormatNames() {
    // "auto" is no row of the format table, so it is put in by hand, ahead of the real names.
    std::vector<std::string> names{"auto"};
    for (const CheatFormatRow& row : cheatFormats()) {
        names.emplace_back(row.name);
    }
    return names;
}

std::vector<std::string> lintRuleNames() {
    std::vector<std::string> names;
    for (const LintRuleRow& row : lintRules()) {
        names.emplace_back(row.name);
    }
    return names;
}

// The values are matched to the fields of OptionRecord by position, so the order here must follow
// the struct; the false in the middle is `required`. The noun ends up in errors such as "unknown
// region X".
OptionRecord choice(std::string name, std::string value, std::string help, std::vector<std::string> choices,
                    std::string noun, bool repeatable = false) {
    return {std::move(name), "",    std::move(value),   std::move(help), ValueKind::Choice,
            repeatable,      false, std::move(choices), std::move(noun)};
}

// Takes any option record and returns it with the mark set, so it can wrap each of the other
// builders, as in required(jsonOption("a game")).
OptionRecord required(OptionRecord option) {
    option.required = true;
    return option;
}

OptionRecord text(std::string name, std::string value, std::string help, bool repeatable = false) {
    return {std::move(name), "", std::move(value), std::move(help), ValueKind::Text, repeatable};
}

OptionRecord flag(std::string name, std::string help) {
    return {std::move(name), "", "", std::move(help)};
}

// The parser works from the positionals and options alone. The forms are display text written by
// hand, so a change to an argument or option has to be made in both places.
std::vector<CommandRecord> makeTable() {
    std::vector<CommandRecord> table;
    // The "|" in the form is not a rule the parser knows: when --region and --find are both given,
    // both reach gamesCommand. The region is taken in any letter case and arrives in capitals.
    table.push_back({"games",
                     "lists the games, in text order: name, a tab, ID",
                     {"DB [<--region> | --find TEXT] [--json]"},
                     {readDatabase()},
                     {choice("--region", "REGION", "only the games of a region, as the region buttons filter",
                             {"NTSC", "PAL", "JAP", "ALL"}, "region"),
                      text("--find", "TEXT", "only the games whose header line holds TEXT, as the Find button filters"),
                      jsonOption("a game")},
                     gamesCommand});
    table.push_back({"cheats",
                     "lists the listed names of a game's cheats",
                     {"DB KEY [--json]"},
                     {readDatabase(), key()},
                     {jsonOption("a cheat")},
                     cheatsCommand});
    // NAME sets no kind or count and so gets the defaults, one required text. A listed name that
    // begins with "-" can still be given, as an unmatched dash word counts as positional.
    table.push_back({"show",
                     "shows a cheat's fields as selecting it in the editor fills them",
                     {"DB KEY NAME [--json]"},
                     {readDatabase(), key(), {"NAME", "the cheat's listed name"}},
                     {jsonOption("a cheat")},
                     showCommand});
    table.push_back({"check",
                     "runs the editor's cheat validation on every cheat; exit 1 when one is invalid",
                     {"DB [--json]"},
                     {readDatabase()},
                     {jsonOption("an invalid cheat")},
                     checkCommand});
    // DB is the only positional word, so each code line has to arrive as one shell word. Unquoted,
    // --code 80012345 0001 takes 80012345 as the value and fails with "unexpected argument 0001".
    // Repeated --code and --extension values keep their order.
    table.push_back(
        {"add",
         "stores a cheat as the editor's Save in adding mode does",
         {"DB --name NAME --id ID --description TEXT [--comments TEXT]\n[--code LINE]... [--extension "
          "LINE]... [<--joker>] [--only] [-o OUT]"},
         {database()},
         {required(text("--name", "NAME", "the game's name")),
          required(text("--id", "ID", "the game's ID, taken in capitals")),
          required(text("--description", "TEXT", "the cheat's description")),
          text("--comments", "TEXT", "the cheat's comments"), text("--code", "LINE", "a code line (repeatable)", true),
          text("--extension", "LINE", "an extension line (repeatable)", true),
          choice("--joker", "DIRECTION", "a joker cheat, with its direction", {"normal", "reversed"},
                 "joker direction"),
          flag("--only", "an extension group (\"Only\"); takes no --code"), outputOption(), waitOption()},
         addCommand});
    table.push_back({"remove",
                     "removes a cheat",
                     {"DB KEY NAME [-o OUT]"},
                     {database(), key(), {"NAME", "the cheat's listed name"}},
                     {outputOption(), waitOption()},
                     removeCommand});
    // The limit of two words matters here: a NAME added by mistake, as for remove, makes three
    // words and is refused before anything is deleted.
    table.push_back({"delete",
                     "deletes a game (Delete Game)",
                     {"DB KEY [-o OUT]"},
                     {database(), key()},
                     {outputOption(), waitOption()},
                     deleteCommand});
    table.push_back({"sort",
                     "sorts the games (Sort Games)",
                     {"DB [-o OUT]"},
                     {database()},
                     {outputOption(), waitOption()},
                     sortCommand});
    // Both forms share one record, so the parser accepts --plan together with -o, or --json
    // without --plan; the command receives such mixes as given. --only and --exclude each collect
    // a list of KEYs.
    table.push_back(
        {"merge",
         "merges OTHER into DB (Merge Database); with --plan, prints what it would do",
         {"DB OTHER [--only KEY]... [--exclude KEY]... [-o OUT]",
          "DB OTHER --plan [--only KEY]... [--exclude KEY]... [--json]"},
         {database(), database("OTHER", "the database merged in; - reads it from standard input")},
         {outputOption(), waitOption(), flag("--plan", "write nothing: print the games the merge adds and replaces"),
          text("--only", "KEY", "merge only this game of OTHER (repeatable)", true),
          text("--exclude", "KEY", "merge every game of OTHER but this one (repeatable)", true),
          jsonOption("a game of the plan")},
         mergeCommand});
    // DB is only read, so there is no --output. With an empty option list, a word such as -o is
    // counted as positional, and as a fourth word it is reported as an unknown option.
    table.push_back({"export",
                     "writes a game's block to CHTFILE as Export to ePSXe does",
                     {"DB KEY CHTFILE"},
                     {readDatabase(), key(), {"CHTFILE", "the file written; .cht is appended", ValueKind::File}},
                     {},
                     exportCommand});
    // That --category needs --title stands only in the help text, as a record has no field for one
    // option depending on another.
    table.push_back({"import",
                     "imports the Game Shark codes of a saved web page (Import from HTML)",
                     {"DB PAGE --id ID [--title TITLE [--category CATEGORY]] [--wildcards] [-o OUT]"},
                     {database(), {"PAGE", "the saved web page", ValueKind::File}},
                     {required(text("--id", "ID", "the game's ID")),
                      text("--title", "TITLE", "the game's title instead of the page's own"),
                      text("--category", "CATEGORY", "put in front of every description (needs --title)"),
                      flag("--wildcards", "also take codes with wildcards"), outputOption(), waitOption()},
                     importCommand});
    table.push_back({"title",
                     "prints the game title that the import finds on a saved web page",
                     {"PAGE"},
                     {{"PAGE", "the saved web page", ValueKind::File}},
                     {},
                     titleCommand});
    // An Optional word gives a least count of 0 and a most of 1, so discid runs with no words at
    // all. Its long name is never printed as missing, because only required words are.
    table.push_back({"discid",
                     "prints the game ID of a disc's SYSTEM.CNF or image, or of the disc in a CD-ROM drive",
                     {"[SYSTEM.CNF | IMAGE] [--dat DAT] [--json]"},
                     {{"SYSTEM.CNF|IMAGE",
                       "the disc's boot file, or a disc image (.cue, .bin, .iso, .chd, .pbp, .m3u); without it, "
                       "the first CD-ROM drive with a disc",
                       ValueKind::File, Count::Optional}},
                     {datOption("also print the DAT's name of the disc; an image's disc is found by its checksum"),
                      jsonOption("an ID")},
                     discidCommand});
    // PATH... has no upper limit, so the check for too many words never applies. A dash word that
    // resembles no long option therefore reaches the command as a path, and isDashWord can tell it
    // apart.
    table.push_back({"import-cheats",
                     "imports other emulators' cheat files",
                     {"DB PATH... [<--format>]\n[--name NAME] [--id ID] [--dat DAT] [-o OUT] [--json]"},
                     {database(), {"PATH", "a cheat file, or a folder of them", ValueKind::File, Count::OneOrMore}},
                     {choice("--format", "FORMAT", "the files' format (auto: found from each file's content)",
                             importFormatNames(), "format"),
                      text("--name", "NAME", "the game's name, for a single file"),
                      text("--id", "ID", "the game's ID, for a single file"),
                      datOption("the ID of a file named after its game's disc, from the DAT"), outputOption(),
                      waitOption(), jsonOption("a note")},
                     importCheatsCommand});
    // KEY may be absent because --all can stand in for it. The parser asks only for DB and
    // --format, so a line with neither KEY nor --all, or with both, passes it.
    table.push_back(
        {"export-cheats",
         "writes games as other emulators' cheat files, one file a game",
         {"DB (KEY... | --all) <--format> [--to DIR] [--replace]\n[--dry-run] [--dat DAT] [<--layout> "
          "--core NAME] [--json]"},
         {readDatabase(), key(Count::Any)},
         {flag("--all", "every game of the database"),
          required(choice("--format", "FORMAT", "the format written", targetNames(), "format")),
          {"--to", "", "DIR", "the folder written into (default: the current folder)", ValueKind::Folder},
          flag("--replace", "replace files that exist already"),
          flag("--dry-run", "print the report and write nothing"),
          datOption("name libretro files after the DAT's names of the games' discs"),
          choice("--layout", "LAYOUT", "the files in DIR itself, or in DIR/CORE where RetroArch looks for them",
                 {"flat", "retroarch"}, "layout"),
          text("--core", "NAME", "the RetroArch core's folder (with --layout retroarch)"),
          jsonOption("a note")},
         exportCheatsCommand});
    // --rule and --ignore take the same names, and each value is checked and put into the rule's
    // own spelling as it is read. Repeating either one builds a list.
    table.push_back(
        {"lint",
         "looks at the whole database for what the check of single cheats cannot see",
         {"DB [<--target>] [--rule R]... [--ignore R]...\n[--baseline FILE] [--dat DAT] [--json]"},
         {readDatabase()},
         {choice("--target", "TARGET", "also report code types that the target's emulators do not run", targetNames(),
                 "target"),
          choice("--rule", "R", "report only this rule (repeatable)", lintRuleNames(), "rule", true),
          choice("--ignore", "R", "leave this rule out (repeatable)", lintRuleNames(), "rule", true),
          {"--baseline", "", "FILE", "report only findings that FILE, an earlier lint --json, lacks", ValueKind::File},
          datOption("also report IDs the DAT lacks and names that are none of its names for the ID"),
          jsonOption("a finding")},
         lintCommand});
    // TEXT is a single word, so a text with spaces has to be quoted; otherwise its second word is
    // an unexpected argument.
    table.push_back(
        {"search",
         "finds every cheat whose name or comment holds TEXT; exit 1 when none does",
         {"DB TEXT [--codes] [--json]"},
         {readDatabase(), {"TEXT", "the text looked for, letter case aside"}},
         {flag("--codes", "look in the code lines for TEXT as hex digits, spaces aside"), jsonOption("a cheat found")},
         searchCommand});
    table.push_back({"new",
                     "writes an empty database; exit 2 when DB exists",
                     {"DB"},
                     {database("DB", "the database written")},
                     {},
                     newCommand});
    // Two required files named A and B, so giving just one is reported as "missing B".
    table.push_back({"diff",
                     "compares two databases game by game; exit 1 when they differ",
                     {"A B [--stat] [--json]"},
                     {database("A", "the database before; - reads it from standard input"),
                      database("B", "the database after; - reads it from standard input")},
                     {flag("--stat", "print the counts only"), jsonOption("a game")},
                     diffCommand});
    // --json is a required flag: dump DB alone fails with "missing --json". Without a KEY the
    // words still satisfy the count.
    table.push_back({"dump",
                     "prints every game (or the KEYs') with its cheats' fields, in one pass",
                     {"DB [KEY...] --json"},
                     {readDatabase(), key(Count::Any)},
                     {required(jsonOption("a game"))},
                     dumpCommand});
    // CMD is plain text to the parser, which does not compare it with the table; the kind Command
    // serves help and completion.
    table.push_back({"help",
                     "prints the help of kivdb, or of one command",
                     {"[CMD]"},
                     {{"CMD", "a command", ValueKind::Command, Count::Optional}},
                     {},
                     helpCommand});
    return table;
}

} // namespace

// Finds an option by its exact long name; a short name such as -o gives null. The pointer goes
// into this record's own vector and lives as long as the record.
const OptionRecord* CommandRecord::option(std::string_view name) const {
    for (const OptionRecord& record : options) {
        if (record.name == name) {
            return &record;
        }
    }
    return nullptr;
}

std::size_t CommandRecord::leastPositionals() const {
    std::size_t least = 0;
    for (const PositionalRecord& positional : positionals) {
        // Each required kind counts once, even when it can repeat: DB PATH... gives 2.
        // missingWords picks its names by the same two kinds, and its range relies on both
        // agreeing.
        least += positional.count == Count::One || positional.count == Count::OneOrMore ? 1 : 0;
    }
    return least;
}

std::size_t CommandRecord::mostPositionals() const {
    std::size_t most = 0;
    for (const PositionalRecord& positional : positionals) {
        if (positional.count == Count::OneOrMore || positional.count == Count::Any) {
            // One unlimited argument settles the answer. The largest size_t equals npos, and no
            // number of words can exceed it, so the caller's comparison needs no special case.
            return std::numeric_limits<std::size_t>::max();
        }
        ++most;
    }
    return most;
}

const std::vector<CommandRecord>& commandTable() {
    // Built on the first call and never changed afterwards, so the pointers that findCommand gives
    // out stay valid until the program ends.
    static const std::vector<CommandRecord> table = makeTable();
    return table;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CommandRecord& command : commandTable()) {
        names.push_back(command.name);
    }
    return names;
}

// The name must match exactly, letter case included. An unknown name gives null, which the caller
// has to test for.
const CommandRecord* findCommand(std::string_view name) {
    for (const CommandRecord& command : commandTable()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace kiv::cli
