// Loads a database and runs a random sequence of document operations on it (check-out, cheat add and
// remove, the text editor's apply, rename, check-in, delete, sort, merge, save, reload), checking after every step that
// nothing the sequence did not touch has changed and that each operation gave exactly the text it must give.

#include "base/text.h"
#include "base/text_case.h"
#include "cheats/cheat_fields.h"
#include "database/cheat_edits.h"
#include "database/document.h"
#include "database/game_list.h"
#include "database/game_rename.h"
#include "database/game_text.h"
#include "database/layout.h"
#include "database/literal_sort.h"
#include "database_shape.h"
#include "fuzz_input.h"
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kiv::fuzz {

namespace {

using test::MemoryFileSystem;

const std::filesystem::path kDatabase = "/db/codelist.inf";
const std::filesystem::path kOther = "/db/other.inf";

bool closed(std::string_view text) {
    return !openShape(text).closing.empty();
}

// The text as saving must write it: closed, after a CR LF when its last line has none.
std::string withClosingLine(std::string text) {
    // A text that is already closed comes back byte for byte. Otherwise "a" becomes
    // "a\r\n.end\r\n", while an empty text becomes ".end\r\n" alone, since there is no open last
    // line to finish.
    if (closed(text)) {
        return text;
    }
    if (!text.empty() && !text.ends_with("\r\n")) {
        text += "\r\n";
    }
    return text + ".end\r\n";
}

// The blocks that no step has touched yet, and the leading lines, which no step may change.
class Ledger {
public:
    // Starts the bookkeeping afresh, so it belongs right after a load: whatever was touched before
    // is forgotten and all blocks of the new text count as untouched again.
    void reset(std::string_view text) {
        const Shape shape = openShape(text);
        untouched_ = countBlocks(shape.blocks);
        leading_ = shape.leading;
    }

    // Releases one copy only: with two equal blocks in the text, the first touch leaves one that
    // must still be found. A block the ledger does not hold, such as one an earlier step added, is
    // ignored, so touching too much only weakens the check and never breaks it.
    void touch(const std::string& block) {
        const auto found = untouched_.find(block);
        if (found != untouched_.end() && --found->second == 0) {
            untouched_.erase(found);
        }
    }

    void check(std::string_view text) {
        const Shape shape = openShape(text);
        const BlockCounts now = countBlocks(shape.blocks);
        // A last block whose own last line reads ".end" gives that line to the closing line once the
        // games behind it are gone (the bytes stay the same): from then on it is the block without it.
        if (!shape.closing.empty() && !shape.blocks.empty()) {
            // An equal block further up may still stand whole, so count the copies rather than look for one.
            const auto absorbed = untouched_.find(shape.blocks.back() + shape.closing);
            // Example: the ledger expects two copies of "#A\r\n.end\r\n", and the games behind the
            // second one are deleted. The text now shows one whole copy and a last block "#A\r\n"
            // before the closing line. As 1 < 2, one long copy is exchanged for the short form,
            // and the loop below then asks for one of each.
            const auto standing = absorbed == untouched_.end() ? now.end() : now.find(absorbed->first);
            const std::size_t whole = standing == now.end() ? 0 : standing->second;
            if (absorbed != untouched_.end() && whole < absorbed->second) {
                const std::string block = absorbed->first;
                touch(block);
                ++untouched_[shape.blocks.back()];
            }
        }
        // The counts are lower bounds: steps may add blocks, even ones equal to an untouched
        // block, so finding more copies than the ledger holds is fine and finding fewer is not.
        for (const auto& [block, count] : untouched_) {
            const auto found = now.find(block);
            require(found != now.end() && found->second >= count, "a block no step touched is gone or changed");
        }
        if (shape.blocks.empty() && shape.leading + shape.closing == leading_) {
            leading_ = shape.leading; // the same for the leading lines once the last game is gone
        }
        require(shape.leading == leading_, "the leading lines changed");
    }

private:
    BlockCounts untouched_;
    std::string leading_;
};

// Merge Database worked out block by block: the k-th repeat of a header line pairs with the k-th one of
// the open text; a paired block is replaced unless the two differ only in letter case; the others are
// added behind the last game. Nothing when merging changes nothing.
std::optional<Shape> mergedModel(std::string_view open, std::string_view merged, std::vector<std::string>& replaced) {
    // The result starts as the open text, so its leading lines and closing line carry over
    // unchanged. Pairing looks only at the original blocks, never at added ones, so a merged
    // header that occurs more often than in the open text cannot pair with a block this merge has
    // just added.
    Shape result = openShape(open);
    const std::vector<std::string> original = result.blocks;
    std::unordered_map<std::string, std::size_t> seen;
    std::vector<std::string> added;
    for (const std::string& block : mergedShape(merged).blocks) {
        const std::string header(headerLine(block));
        // Counts the equal headers seen so far in the merged file, and the loop below uses the
        // number up match by match. For the second "#A" it is 1: the first "#A" of the open text
        // lowers it to 0, the second one is taken. If there is no second one, paired stays at the
        // size, which means the block is new.
        std::size_t occurrence = seen[header]++;
        std::size_t paired = original.size();
        for (std::size_t i = 0; i < original.size() && paired == original.size(); ++i) {
            if (headerLine(original[i]) == header && occurrence-- == 0) {
                paired = i;
            }
        }
        if (paired == original.size()) {
            added.push_back(block);
        } else if (!equalsNoCase(original[paired], block)) {
            // The old text of the block is handed back, not the new one, because the ledger knows
            // the block by its old bytes.
            replaced.push_back(original[paired]);
            result.blocks[paired] = block;
        }
    }
    if (added.empty() && replaced.empty()) {
        return std::nullopt;
    }
    result.blocks.insert(result.blocks.end(), added.begin(), added.end());
    return result;
}

// One run: a document over files in memory, the bytes that choose its steps, and the ledger of
// what must stay as it is. A step tells the ledger which blocks it may change, performs the
// operation and checks its direct result; run() then checks the ledger and the checked-out copy.
// The steps are only viewed, so the fuzzer's input must outlive the run.
class DocumentRun {
public:
    DocumentRun(std::string_view database, std::string_view other, std::string_view steps) : steps_(steps) {
        fs_.addFile(kDatabase, std::string(database));
        fs_.addFile(kOther, std::string(other));
        require(document_.load(kDatabase).ok, "the database cannot be loaded");
        // The ledger takes the document's text and not the input, because loading may have added a
        // CR LF to an unfinished last line.
        ledger_.reset(document_.text());
    }

    void checkUneditedSave(std::string_view original) {
        // A document of its own, so that saving here leaves the file name and the modified flag of
        // the one under test alone. It reads the same file, which a later step may overwrite, so
        // this check has to come before run().
        Document fresh(fs_);
        require(fresh.load(kDatabase).ok, "the database cannot be loaded");
        require(fresh.saveDatabase("/db/unedited.inf").saved(), "saving failed");
        const std::string& written = fs_.files.at("/db/unedited.inf");
        require(written.starts_with(original), "load and save changed the text");
        const std::string_view added = std::string_view(written).substr(original.size());
        // The four cases: nothing for a text already closed, "\r\n" when its last line is a bare
        // ".end", ".end\r\n" when the last line is complete, and both when it is not.
        require(added.empty() || added == "\r\n" || added == ".end\r\n" || added == "\r\n.end\r\n",
                "load and save changed more than the closing line");
        require(closed(written), "the saved text is not closed");
    }

    void run() {
        // KIV_FUZZ_TRACE=1 shows each step and the document after it, for reading a finding.
        static const bool trace = std::getenv("KIV_FUZZ_TRACE") != nullptr;
        // Ends for any input, because step() takes at least its operation byte from the front each
        // time.
        while (!steps_.done()) {
            step();
            if (trace) {
                std::fprintf(stderr, "after step: dbcontent=[%s]\n  gamecontent=[%s] selectedgame=[%s] changed=%d\n",
                             visible(document_.text()).c_str(), visible(document_.gameCopy()).c_str(),
                             visible(document_.selectedGame()).c_str(), document_.modified());
            }
            ledger_.check(document_.text());
            checkCheckedOutCopy();
        }
    }

private:
    std::vector<GameRow> rows() const { return listGames(document_.text(), "").rows; }

    // The flag belongs to the whole document, and sort or merge can leave it set with no game
    // checked out, so it does not by itself tell of an edit in the copy. Both conditions are
    // needed.
    bool editPending() const { return document_.isCheckedOut() && document_.modified(); }

    // The block a check-in is about to replace stops counting as untouched.
    void beforeCheckIn() {
        // Has to run before the operation that checks the game in: afterwards the text no longer
        // holds the old block, and the ledger would report it as lost.
        if (!editPending()) {
            return;
        }
        touchBlockOf(document_.selectedGame());
    }

    void touchBlockOf(const std::string& key) {
        const std::size_t start = findGameBlock(document_.text(), key);
        if (start == npos) {
            return;
        }
        const Shape shape = openShape(document_.text());
        const auto at = std::find(shape.starts.begin(), shape.starts.end(), start);
        // The start comes from the code under test and the list of starts from the separate shape,
        // so this also checks that both agree on where blocks begin.
        require(at != shape.starts.end(), "a game was found where no block begins");
        const auto index = static_cast<std::size_t>(at - shape.starts.begin());
        ledger_.touch(shape.blocks[index]);
        // The last block may stand in the ledger with a ".end" line of its own that the shape now
        // reads as the closing line. Both forms are touched; the one the ledger does not hold is
        // ignored.
        if (index + 1 == shape.blocks.size()) {
            ledger_.touch(shape.blocks[index] + shape.closing);
        }
    }

    // With nothing edited, the checked-out copy is the block in the text: an edit made now must not
    // drop lines the copy does not hold.
    void checkCheckedOutCopy() const {
        // A modified document is skipped, since the copy may then be ahead of the text until it is
        // checked in.
        if (!document_.isCheckedOut() || document_.modified()) {
            return;
        }
        const std::string& text = document_.text();
        const std::size_t start = findGameBlock(text, document_.selectedGame());
        require(start != npos, "the checked-out game is gone from the text");
        require(std::string_view(text).substr(start, blockEnd(text, start) - start) == document_.gameCopy(),
                "the checked-out copy differs from its unedited block");
    }

    static std::string visible(std::string_view bytes) {
        std::string shown;
        for (const char c : bytes) {
            // Without the cast, bytes from 0x80 up could be negative where char is signed and
            // would be printed as long sign-extended numbers that do not fit the buffer. A CR
            // shows as \x0D.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\n') {
                shown += "\\n\n    ";
            } else if (byte < 32 || byte > 126) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                shown += escaped;
            } else {
                shown += c;
            }
        }
        return shown;
    }

    void step() {
        // The remainder picks the operation: byte 25 gives 1, a new game, and 11 falls to the
        // default, a reload. Changing the divisor or the order of the cases changes what existing
        // inputs do.
        const int operation = steps_.byte() % 12;
        if (std::getenv("KIV_FUZZ_TRACE")) {
            std::fprintf(stderr, "step %d\n", operation);
        }
        switch (operation) {
        case 0:
            checkOutRow();
            break;
        case 1:
            checkOutNewGame();
            break;
        case 2:
            storeCheat();
            break;
        case 3:
            applyText();
            break;
        case 4:
            refillList();
            break;
        case 5:
            deleteRow();
            break;
        case 6:
            sort();
            break;
        case 7:
            merge();
            break;
        case 8:
            save();
            break;
        case 9:
            removeCheat();
            break;
        case 10:
            rename();
            break;
        default:
            reload();
            break;
        }
    }

    void checkOutRow() {
        const std::vector<GameRow> listed = rows();
        // The byte is taken before the early return, so the step uses up the same input whether or
        // not games are listed, and the steps after it keep their meaning. With three rows, a pick
        // of 7 gives row 1.
        const std::uint8_t pick = steps_.byte();
        if (listed.empty()) {
            return;
        }
        beforeCheckIn();
        document_.fillCheats(listed[pick % listed.size()].key(), listed.size());
    }

    void checkOutNewGame() {
        std::string name = steps_.text();
        // A '#' in the name would end it early in the "name#id" key built below, and a line break
        // would split the header line.
        std::erase_if(name, [](char c) { return c == '#' || c == '\r' || c == '\n' || c == '\t'; });
        std::string id = steps_.text();
        std::erase_if(id, [](char c) { return c == '\r' || c == '\n'; });
        if (name.empty()) {
            return;
        }
        beforeCheckIn();
        document_.fillCheats(name + "#" + id, rows().size());
    }

    // Save in adding mode with fields the check lets through most of the time: the checked-out game or
    // a new one, a description from the input, one of a few codes.
    void storeCheat() {
        static constexpr std::string_view kIds[] = {"SLUS-00001", "SLES-00002", "SCPS-00003"};
        static constexpr std::string_view kCodes[] = {"80010000 0001", "D0010000 ????", "30010000 00FF"};
        const std::uint8_t choice = steps_.byte();
        CheatFields fields;
        fields.description = steps_.text();
        std::erase_if(fields.description, [](char c) { return std::string_view("\r\n\t/`\xB4").find(c) != npos; });
        if (choice & 1 && !document_.selectedGame().empty()) {
            showGame(fields, document_.selectedGame());
        } else {
            fields.gameName = steps_.text();
            std::erase_if(fields.gameName, [](char c) { return c == '#' || c == '\t' || c == '\r' || c == '\n'; });
            fields.gameId = kIds[(choice >> 1) % std::size(kIds)];
        }
        fields.codes = kCodes[(choice >> 3) % std::size(kCodes)];
        fields.joker = fields.codes.find('?') != std::string::npos;
        fields.reversed = choice & 0x80;
        // Two blocks can change here: the one whose edit is still pending and the one that
        // receives the cheat. Both are released before the call; if the fields are refused, the
        // ledger is merely less strict.
        beforeCheckIn();
        // The store checks the cheat's game in at once.
        touchBlockOf(GameKey{trimSpaces(fields.gameName), trimSpaces(fields.gameId)}.format());
        saveNewCheat(document_, fields, rows().size());
    }

    void removeCheat() {
        const std::uint8_t pick = steps_.byte();
        const std::vector<std::string> cheats = document_.listCheats();
        if (!document_.isCheckedOut() || cheats.empty()) {
            return;
        }
        touchBlockOf(document_.selectedGame()); // the removal checks the game in at once
        // The namespace is needed because this member function has the same name and would hide
        // the free function.
        kiv::removeCheat(document_, document_.selectedGame(), cheats[pick % cheats.size()]);
        require(document_.modified(), "removing a cheat left the document unmodified");
    }

    // The text editor's apply: any text under a header line becomes the block, checked out again under
    // the key of that line.
    void applyText() {
        const std::uint8_t form = steps_.byte();
        std::string header = steps_.text();
        // Without its CRs the header cannot contain a CR LF, so the one appended below is the
        // first in the text and ends the header line. An even form keeps the present key and
        // changes only the body.
        std::erase(header, '\r');
        const std::string body = steps_.text();
        if (!editableGameText(document_)) {
            return;
        }
        // Touched even with no edit pending, since applying replaces the block in any case.
        touchBlockOf(document_.selectedGame());
        applyGameText(document_, "#" + (form % 2 ? header : document_.selectedGame()) + "\r\n" + body);
    }

    // Update with no cheat selected: the checked-out game, or another one, gets a new name and ID.
    void rename() {
        const std::vector<GameRow> listed = rows();
        const std::uint8_t pick = steps_.byte();
        std::string name = steps_.text();
        std::erase_if(name, [](char c) { return c == '#' || c == '\t' || c == '\r' || c == '\n'; });
        if (listed.empty() || name.empty()) {
            return;
        }
        // An odd pick takes the checked-out game if there is one, any other case a listed row. The
        // last digit of the pick becomes that of the ID: 13 renames the checked-out game to an ID
        // of SLUS-00003.
        const std::string oldKey = pick % 2 && !document_.selectedGame().empty() ? document_.selectedGame()
                                                                                 : listed[pick % listed.size()].key();
        beforeCheckIn();
        touchBlockOf(oldKey);
        renameGame(document_, oldKey, name + "#SLUS-0000" + std::to_string(pick % 10));
    }

    void refillList() {
        const std::string_view filter = kRegionFilters[steps_.byte() % std::size(kRegionFilters)];
        beforeCheckIn();
        document_.fillGames(filter);
        require(!document_.isCheckedOut(), "a game stayed checked out after the list was refilled");
    }

    void deleteRow() {
        const std::vector<GameRow> listed = rows();
        const std::uint8_t pick = steps_.byte();
        if (listed.empty()) {
            return;
        }
        const GameRow& row = listed[pick % listed.size()];
        const std::string key = row.key();
        const bool exact = !editPending();
        // The comparison is by position because two keys can lead to the same block. A pending
        // edit of the game being deleted replaces no other block, and its own is touched below; an
        // edit of another game may still be checked in, so that block is released first.
        if (editPending() &&
            findGameBlock(document_.text(), document_.selectedGame()) != findGameBlock(document_.text(), key)) {
            beforeCheckIn();
        }
        const Shape before = openShape(document_.text());
        const std::size_t start = findGameBlock(document_.text(), key);
        if (start != npos) {
            touchBlockOf(key);
        }
        const bool removed = document_.removeGame(key, row.name);
        require(removed == (start != npos), "Delete Game reported the wrong outcome");
        require(!document_.isCheckedOut(), "a game stayed checked out after Delete Game");
        if (!exact || !removed) {
            return;
        }
        Shape expected = before;
        // The position is certain to be found: touchBlockOf has looked up the same start in the
        // same text just above.
        const auto at = std::find(expected.starts.begin(), expected.starts.end(), start) - expected.starts.begin();
        expected.blocks.erase(expected.blocks.begin() + at);
        // Both sides pass through the shape, which gives an unfinished last line its CR LF, so
        // only a difference in the blocks or the lines around them counts.
        require(joined(openShape(document_.text())) == joined(expected),
                "Delete Game did not cut out exactly the game's block");
    }

    void sort() {
        const bool exact = !editPending();
        beforeCheckIn();
        const Shape before = openShape(document_.text());
        const std::string text = document_.text();
        const bool wasChanged = document_.modified();
        const bool changed = document_.sortGames();
        // With an edit pending, the check-in can alter the text before the games are sorted, so
        // the outcome is compared with the text only when nothing was pending.
        require(changed == (document_.text() != text) || !exact, "Sort Games reported the wrong outcome");
        require(document_.modified() == (wasChanged || changed), "Sort Games left the modified flag wrong");
        require(!document_.isCheckedOut(), "a game stayed checked out after Sort Games");
        const Shape after = openShape(document_.text());
        // The second form is for a text without games: with no leading lines either, it is
        // ".end\r\n" alone and has no CR LF in front.
        require(document_.text().ends_with("\r\n.end\r\n") || document_.text() == after.leading + ".end\r\n",
                "the sorted text does not end with one closing line");
        if (exact) {
            require(document_.text() == test::literalSortGames(text),
                    "Sort Games did not give the order of inserting the games one by one");
            require(after.leading == before.leading, "Sort Games moved the leading lines");
            require(countBlocks(after.blocks) == countBlocks(before.blocks),
                    "Sort Games did not give a permutation of the blocks");
        }
    }

    void merge() {
        const std::uint8_t source = steps_.byte() % 3;
        const bool exact = !editPending();
        beforeCheckIn();
        std::string other;
        if (source == 0) {
            ReadResult read = document_.readDatabaseFile(kOther);
            require(read.ok, "the other database cannot be read");
            other = std::move(read.data);
        } else {
            // The game is checked in before the text is copied, so for these two sources the text
            // taken below already holds the edit and the model is exact. With the other file, the
            // merge meets the pending edit itself, which is why the exact comparison is left out
            // further down.
            document_.checkIn();
            other = source == 1 ? document_.text() : fs_.files.at(kDatabase);
        }
        const std::string text = document_.text();
        std::vector<std::string> replaced;
        const std::optional<Shape> expected = mergedModel(text, other, replaced);
        const MergePlan plan = planMerge(text, other);
        // A replacement keeps the number of blocks, so the growth is the number of added games.
        const std::size_t added = expected ? expected->blocks.size() - openShape(text).blocks.size() : 0;
        require(plan.replacements() == replaced.size() && plan.additions() == added,
                "the merge plan does not name the games the merge replaces and adds");
        const bool wasChanged = document_.modified();
        const bool changed = document_.mergeDatabase(other);
        require(!document_.isCheckedOut(), "a game stayed checked out after Merge Database");
        require(document_.modified() == (wasChanged || changed), "Merge Database left the modified flag wrong");
        for (const std::string& block : replaced) {
            // Touching after the merge is early enough, as the ledger is checked only when the
            // step has ended.
            ledger_.touch(block);
        }
        if (source == 1) {
            require(!changed && document_.text() == text, "merging the database into itself changed it");
        }
        if (!exact && source == 0) {
            return;
        }
        require(changed == expected.has_value(), "Merge Database reported the wrong outcome");
        require(document_.text() == (expected ? joined(*expected) : text),
                "Merge Database did not keep the open games and take every merged one");
    }

    void save() {
        const std::uint8_t target = steps_.byte() % 3;
        // Noted before the save, which clears the modified flag when it succeeds and would make a
        // pending edit impossible to recognise afterwards.
        const bool exact = !editPending();
        beforeCheckIn();
        // A name the user chose gets ".inf", as the window gives it; the open file is saved as itself.
        const std::filesystem::path name = target == 0   ? document_.file()
                                           : target == 1 ? databaseFileName("/db/saved")
                                                         : std::filesystem::path("/missing/folder.inf");
        const std::string text = document_.text();
        const std::filesystem::path oldFile = document_.file();
        const bool wasChanged = document_.modified();
        const SaveOutcome outcome = document_.saveDatabase(name);
        require(closed(document_.text()), "the saved text is not closed");
        if (exact) {
            require(document_.text() == withClosingLine(text), "saving changed more than the closing line");
        }
        // A failed save may still have closed the text, which was checked above for all targets,
        // but the document must keep its old file name and its unsaved state.
        if (target == 2) {
            require(!outcome.saved() && document_.file() == oldFile && document_.modified() == wasChanged,
                    "a failed save changed the document's file or flag");
            return;
        }
        require(outcome.saved() && document_.file() == name && !document_.modified(),
                "a save that succeeded left the document's file or flag wrong");
        require(fs_.files.at(name) == document_.text(), "the file does not hold the saved text");
    }

    void reload() {
        // Compared with the file and not with the document's earlier text, since a reload drops
        // unsaved edits. The two extra bytes allowed are the CR LF of an unfinished last line.
        const std::string file = fs_.files.at(document_.file());
        require(document_.load(document_.file()).ok, "the database cannot be loaded again");
        require(document_.text().starts_with(file) && document_.text().size() - file.size() <= 2,
                "loading changed the text");
        ledger_.reset(document_.text());
    }

    // The order of these members matters: the document is built on the file system, so that must
    // be constructed first and destroyed last.
    MemoryFileSystem fs_;
    Document document_{fs_};
    StepReader steps_;
    Ledger ledger_;
};

} // namespace

} // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = kiv::fuzz::sections(data, size, 3);
    kiv::fuzz::DocumentRun run(parts[0], parts[1], parts[2]);
    run.checkUneditedSave(parts[0]);
    run.run();
    return 0;
}
