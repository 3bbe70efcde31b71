// --json: every record parsed back gives the command's text output again, field by field, and the
// summary its last line.

#include "base/text.h"
#include "cli/json_lines.h"
#include "support/kivdb_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

namespace kiv::cli {
namespace {

using Json = nlohmann::json;

// Bytes are Windows-1252: E9 is an accented e and A7 the section sign. The first game holds five
// entries: two named Lives, one with a slash in its name, one behind the section sign with
// question marks in its code, and a group with extension lines but no codes. The second game holds
// none. The dump test counts on the five and on Levels being the last, so a new entry here changes
// its numbers.
const std::string kDatabase = "#Caf\xE9 Racer#SLUS-00001\r\n"
                              "\"Lives\r\n.Keep them\r\n80010000 0063\r\n"
                              "\"Lives\r\n80010000 0001\r\n"
                              "\"Bad/Name\r\n80010000 0002\r\n"
                              "\xA7R Jump\r\nD0010000 ????\r\n80020000 0001\r\n"
                              "&Levels\r\n$01 One\r\n$02 Two\r\n"
                              "#Empty#SLES-00002\r\n.end\r\n";

// The summary starts as JSON null, and parsed takes null to mean that no summary has been met yet.
struct Lines {
    std::vector<Json> records;
    Json summary;
};

// Each line is parsed on its own; Json::parse throws on a malformed or blank line, which fails the
// test. A line counts as the summary when it has a member of that name, so no record may use it
// for anything else.
Lines parsed(const std::string& out) {
    Lines lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        Json record = Json::parse(line);
        EXPECT_TRUE(record.is_object()) << line;
        if (record.contains("summary")) {
            EXPECT_TRUE(lines.summary.is_null()) << "one summary only";
            lines.summary = record["summary"];
        } else {
            EXPECT_TRUE(lines.summary.is_null()) << "the summary comes last";
            lines.records.push_back(record);
        }
    }
    // Reached for show and discid as well, so a command that gives one record still has to end
    // with a summary.
    EXPECT_FALSE(lines.summary.is_null()) << out;
    return lines;
}

// get throws when the value is no string, so a number written where text belongs fails the test
// instead of being converted.
std::string s(const Json& value) {
    return value.get<std::string>();
}

std::string n(const Json& value) {
    return std::to_string(value.get<std::size_t>());
}

// The separator depends on the line built so far being empty, so the first field must not be
// empty. Later ones may be: a, nothing, b gives a, two tabs, b and the line feed.
std::string tabbed(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        line.append(line.empty() ? "" : "\t").append(field);
    }
    return line + "\n";
}

using Composer = std::function<std::string(const Lines&)>;

std::string each(const Lines& lines, const std::function<std::string(const Json&)>& line) {
    std::string text;
    for (const Json& record : lines.records) {
        text += line(record);
    }
    return text;
}

std::string noteLines(const Lines& lines) {
    return each(lines, [](const Json& r) {
        return tabbed({s(r["key"]), s(r["cheat"]), s(r["kind"]), s(r["detail"])});
    });
}

std::string plural(const Json& count, const std::string& noun) {
    return counted(count.get<std::size_t>(), noun);
}

// Each case pairs a command with a function that rebuilds its text output from the JSON alone. The
// command runs with and without --json, and a value present in the text but absent or different in
// a record shows up as unequal strings.
TEST(KivdbJson, EveryRecordGivesTheTextLineBack) {
    test::TempDirectory dir;
    const std::string db = dir.write("codelist.inf", kDatabase).string();
    // Shares the first game's key but not its cheats, adds a game with an empty ID and lacks the
    // game Empty, so diff has a changed, an added and a removed game to report.
    const std::string other =
        dir.write("other.inf", "#Caf\xE9 Racer#SLUS-00001\r\n\"New\r\n80010000 0005\r\n#New#\r\n.end\r\n").string();
    const std::string cnf = dir.write("SYSTEM.CNF", "BOOT = cdrom:\\SLUS_123.45;1\r\n").string();
    const std::string pcsx = dir.write("SLUS-00001.cht", "[Lives]\n80010000 0063\n[Jump]\n").string();
    std::filesystem::create_directory(dir / "out");
    const std::string out = (dir / "out").string();

    const std::pair<std::vector<std::string>, Composer> cases[] = {
        {{"games", db},
         [](const Lines& l) {
             // The text line shows name and ID but not the key, so the key is checked here: the
             // single byte E9 of the database has to come out as the UTF-8 pair C3 A9.
             EXPECT_EQ(s(l.records[0]["key"]), "Caf\xC3\xA9 Racer#SLUS-00001");
             return each(l, [](const Json& r) { return tabbed({s(r["name"]), s(r["id"])}); });
         }},
        {{"cheats", db, "SLUS-00001"},
         [](const Lines& l) { return each(l, [](const Json& r) { return s(r["name"]) + "\n"; }); }},
        {{"show", db, "SLUS-00001", "Jump"},
         [](const Lines& l) {
             const Json& r = l.records.at(0);
             std::string text = "kind: " + s(r["kind"]) + "\ndirection: " + s(r["direction"]) + "\n";
             text += "description: " + s(r["description"]) + "\n";
             for (const Json& code : r["codes"]) {
                 text += "code: " + s(code) + "\n";
             }
             return text;
         }},
        {{"check", db},
         [](const Lines& l) {
             return each(l,
                         [](const Json& r) {
                             return tabbed({s(r["key"]), s(r["name"]), s(r["message"])});
                         }) +
                    plural(l.summary["cheats"], "cheat") + " in " + plural(l.summary["games"], "game") + " checked, " +
                    n(l.summary["invalid"]) + " invalid\n";
         }},
        {{"lint", db},
         [](const Lines& l) {
             return each(l,
                         [](const Json& r) {
                             for (const Json& line : r["lines"]) {
                                 EXPECT_NE(s(r["detail"]).find("line " + n(line)), std::string::npos);
                             }
                             return tabbed({s(r["rule"]), s(r["key"]), s(r["name"]), s(r["detail"])});
                         }) +
                    plural(l.summary["findings"], "finding") + " in " + plural(l.summary["games"], "game") + "\n";
         }},
        {{"search", db, "lives"},
         [](const Lines& l) {
             return each(l,
                         [](const Json& r) {
                             // Here line is a string, while lint's lines are numbers.
                             return tabbed({s(r["key"]), s(r["name"]), s(r["line"])});
                         }) +
                    plural(l.summary["cheats"], "cheat") + " in " + plural(l.summary["games"], "game") + "\n";
         }},
        {{"diff", db, other},
         [](const Lines& l) {
             const auto mark = [](const Json& change) {
                 return s(change) == "added" ? "+ " : s(change) == "changed" ? "~ " : "- ";
             };
             return each(l,
                         [&](const Json& r) {
                             std::string text = mark(r["change"]) + s(r["key"]) + "\n";
                             // A game's record may come without cheats; the empty array then
                             // leaves just the game's own line.
                             for (const Json& cheat : r.value("cheats", Json::array())) {
                                 // mark returns a char pointer, and two of those cannot be added,
                                 // hence the std::string.
                                 text += "  " + std::string(mark(cheat["change"])) + s(cheat["name"]) + "\n";
                             }
                             return text;
                         }) +
                    n(l.summary["added"]) + " added, " + n(l.summary["removed"]) + " removed, " +
                    n(l.summary["changed"]) + " changed, " + n(l.summary["unchanged"]) + " unchanged\n";
         }},
        {{"merge", db, other, "--plan"},
         [](const Lines& l) {
             return each(l, [](const Json& r) { return s(r["change"]) + " " + s(r["key"]) + "\n"; }) +
                    n(l.summary["add"]) + " to add, " + n(l.summary["replace"]) + " to replace, " +
                    n(l.summary["unchanged"]) + " unchanged\n";
         }},
        {{"import-cheats", db, pcsx, "-o", (dir / "imported.inf").string()},
         [](const Lines& l) {
             return noteLines(l) + plural(l.summary["cheats"], "cheat") + " imported into " +
                    plural(l.summary["games"], "game") + " from " + plural(l.summary["files"], "file") + ", " +
                    plural(l.summary["notes"], "note") + "\n";
         }},
        {{"export-cheats", db, "--all", "--format", "duckstation", "--to", out, "--dry-run"},
         [](const Lines& l) {
             return noteLines(l) + plural(l.summary["cheats"], "cheat") + " exported to " +
                    plural(l.summary["files"], "file") + ", " + plural(l.summary["notes"], "note") + "\n";
         }},
        {{"discid", cnf}, [](const Lines& l) { return s(l.records.at(0)["id"]) + "\n"; }},
    };
    for (const auto& [words, compose] : cases) {
        const test::KivdbOutcome text = test::runKivdb(words);
        std::vector<std::string> jsonWords = words;
        jsonWords.push_back("--json");
        const test::KivdbOutcome json = test::runKivdb(jsonWords);
        // Compared with the text run and not with 0, as check for one can end with 1 on a list it
        // has read.
        EXPECT_EQ(json.status, text.status) << words.front();
        EXPECT_EQ(json.err, text.err) << words.front();
        // Stops the whole test, as equal but empty outputs would prove nothing about the records.
        ASSERT_NE(text.out, "") << words.front();
        EXPECT_EQ(compose(parsed(json.out)), text.out) << words.front();
    }
}

TEST(KivdbJson, TextsAreEscapedAndWhatIsNoUtf8BecomesAReplacementCharacter) {
    // FF never occurs in UTF-8 and the final C3 lacks its second byte, so each turns into a
    // replacement character of its own, EF BF BD. Quotes, backslashes, tabs and control characters
    // have to survive the parser unchanged.
    const std::string line = JsonObject()
                                 .text("name", "Quote \" back\\slash\ttab\x1B\x7F caf\xC3\xA9 \xFF\xC3")
                                 .numbers("lines", {1, 20})
                                 .texts("codes", {})
                                 .line();
    EXPECT_TRUE(line.ends_with("}\n"));
    const Json parsed = Json::parse(line);
    EXPECT_EQ(parsed["name"], "Quote \" back\\slash\ttab\x1B\x7F caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(parsed["lines"], Json({1, 20}));
    EXPECT_EQ(parsed["codes"], Json::array());
}

TEST(KivdbJson, DumpGivesEveryGameWithItsCheatsAsShowReadsThem) {
    test::TempDirectory dir;
    const std::string db = dir.write("codelist.inf", kDatabase).string();
    const test::KivdbOutcome dump = test::runKivdb({"dump", db, "--json"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    const Lines lines = parsed(dump.out);
    ASSERT_EQ(lines.records.size(), 2U);
    EXPECT_EQ(lines.summary, (Json{{"games", 2}, {"cheats", 5}}));
    const Json& game = lines.records[0];
    EXPECT_EQ(game["key"], "Caf\xC3\xA9 Racer#SLUS-00001");
    EXPECT_EQ(game["id"], "SLUS-00001");
    ASSERT_EQ(game["cheats"].size(), 5U);
    // Each cheat as show gives it, also the second "Lives", which only the first can be opened as.
    for (const Json& cheat : game["cheats"]) {
        const test::KivdbOutcome shown = test::runKivdb({"show", db, "SLUS-00001", s(cheat["name"]), "--json"});
        Json alone = parsed(shown.out).records.at(0);
        // show puts the game's key on the cheat, while dump has it once on the game; all the other
        // members must be equal.
        alone.erase("key");
        EXPECT_EQ(cheat, alone);
    }
    EXPECT_EQ(game["cheats"][4], (Json{{"name", "Levels"},
                                       {"kind", "group"},
                                       {"description", "Levels"},
                                       {"comments", ""},
                                       {"codes", Json::array()},
                                       {"extensions", {"$01 One", "$02 Two"}}}));
    // A key after the database limits dump to that game, and a game without cheats keeps an empty
    // array.
    EXPECT_EQ(parsed(test::runKivdb({"dump", db, "Empty#SLES-00002", "--json"}).out).records,
              (std::vector<Json>{
                  {{"key", "Empty#SLES-00002"}, {"name", "Empty"}, {"id", "SLES-00002"}, {"cheats", Json::array()}}}));
    EXPECT_EQ(test::runKivdb({"dump", db}).err, "kivdb: missing --json (see kivdb dump --help)\n");
}

} // namespace
} // namespace kiv::cli
