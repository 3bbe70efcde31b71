#pragma once
// Drives a document through a sequence of edits, saves, undos and redos chosen by a byte source (a seeded
// random generator in the property test, the fuzzer's input in the fuzz target), and checks after each
// that the text is the one the history says it is at that point: every undo and redo gives back the text
// as it was there, byte for byte, and the modified flag is clear exactly at the saved point.

#include "cheats/cheat_fields.h"
#include "database/cheat_edits.h"
#include "database/document.h"
#include "database/game_list.h"
#include "database/game_rename.h"
#include "database/game_text.h"
#include "database/import_store.h"
#include "interchange/page/import_dialog.h"
#include "support/memory_file_system.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::test {

class HistoryRun {
public:
    using Bytes = std::function<std::uint8_t()>;
    using Failure = std::function<void(const std::string& what)>;

    HistoryRun(std::string database, std::string other, Bytes next, Failure fail)
        : next_(std::move(next)), fail_(std::move(fail)) {
        files_.addFile(kDatabase, std::move(database));
        other_ = std::move(other);
        if (!document_.load(kDatabase).ok) {
            fail_("the database cannot be loaded");
        }
        loaded_ = document_.text();
        texts_.push_back(loaded_);
    }

    // One operation: an edit (a step or none), a save, a check-out, an undo or a redo.
    void step() {
        switch (next_() % 16) {
        case 0:
            checkOut();
            break;
        case 1:
            storeCheat(false);
            break;
        case 2:
            storeCheat(true);
            break;
        case 3:
            removeCheat();
            break;
        case 4:
            rename();
            break;
        case 5:
            deleteGame();
            break;
        case 6:
            document_.sortGames();
            break;
        case 7:
            document_.mergeDatabase(other_);
            break;
        case 8:
            import();
            break;
        case 9:
            applyText();
            break;
        case 10:
            document_.fillGames(kRegionFilters[next_() % std::size(kRegionFilters)]);
            break;
        case 11:
            save();
            return;
        case 12:
        case 13:
            undo();
            return;
        default:
            redo();
            return;
        }
        followEdit();
    }

    // Undoes every step, which must give the loaded text (or, after a save closed it at the start, the
    // text as closed), then redoes them all, passing the text the run ended with.
    void undoAndRedoAll() {
        const std::string last = document_.text();
        const std::size_t lastPoint = point_;
        while (point_ > 0) {
            undo();
        }
        expect(!document_.undo(), "an undo at the start of the history did something");
        expect(document_.text() == (closedAtStart_ ? texts_.front() : loaded_),
               "undoing every step did not give the loaded text");
        while (point_ < lastPoint) {
            redo();
        }
        expect(document_.text() == last, "redoing the steps did not give the last text");
        while (point_ + 1 < texts_.size()) {
            redo();
        }
        expect(!document_.redo(), "a redo at the end of the history did something");
    }

    const Document& document() const { return document_; }

private:
    static inline const std::filesystem::path kDatabase = "/db/codelist.inf";

    void expect(bool holds, const char* what) {
        if (!holds) {
            fail_(what);
        }
    }

    std::string word() {
        static constexpr std::string_view kWords[] = {"Infinite Health", "Max Ammo", "Level Select", "Health", "Doom",
                                                      "Moon Jump",       "Ammo"};
        return std::string(kWords[next_() % std::size(kWords)]);
    }

    std::optional<GameRow> listedGame() {
        const std::vector<GameRow> rows = listGames(document_.text(), "").rows;
        const std::uint8_t pick = next_();
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows[pick % rows.size()];
    }

    std::optional<std::string> listedCheat() {
        const std::vector<std::string> cheats = document_.listCheats();
        const std::uint8_t pick = next_();
        if (!document_.isCheckedOut() || cheats.empty()) {
            return std::nullopt;
        }
        return cheats[pick % cheats.size()];
    }

    void checkOut() {
        if (const std::optional<GameRow> row = listedGame()) {
            document_.fillCheats(row->key(), 0);
        }
    }

    CheatFields fields() {
        static constexpr std::string_view kCodes[] = {"80010000 0001", "D0010000 00FF\r\n30010002 0001",
                                                      "80012345 FFFF"};
        CheatFields fields;
        fields.description = word();
        fields.codes = kCodes[next_() % std::size(kCodes)];
        if (next_() % 3 == 0 || document_.selectedGame().empty()) {
            fields.gameName = word();
            fields.gameId = next_() % 2 ? "SLUS-00001" : "SLES-00002";
        } else {
            showGame(fields, document_.selectedGame());
        }
        return fields;
    }

    // Save in adding mode, or Update of a listed cheat.
    void storeCheat(bool update) {
        const std::optional<std::string> cheat = update ? listedCheat() : std::nullopt;
        CheatFields given = fields();
        if (cheat) {
            showGame(given, document_.selectedGame());
            updateCheat(document_, document_.selectedGame(), *cheat, given, 0);
        } else {
            saveNewCheat(document_, given, 0);
        }
    }

    void removeCheat() {
        if (const std::optional<std::string> cheat = listedCheat()) {
            kiv::removeCheat(document_, document_.selectedGame(), *cheat);
        }
    }

    void rename() {
        if (const std::optional<GameRow> row = listedGame()) {
            renameGame(document_, row->key(), word() + "#SLUS-0000" + std::to_string(next_() % 10));
        }
    }

    void deleteGame() {
        if (const std::optional<GameRow> row = listedGame()) {
            document_.removeGame(row->key(), row->name);
        }
    }

    void import() {
        std::vector<Cheat> cheats;
        for (int n = next_() % 5; n > 0; --n) {
            cheats.push_back({word(), "8001000" + std::to_string(next_() % 10) + " 0001\r\n"});
        }
        const ImportSettings settings{next_() % 2 ? "Doom" : word(), {}, "SLUS-00001", false};
        storeImportedCheats(document_, importTargetOf(settings), cheats, 0);
    }

    void applyText() {
        const std::optional<std::string> text = editableGameText(document_);
        if (!text) {
            return;
        }
        switch (next_() % 3) {
        case 0:
            applyGameText(document_, *text + "\"" + word() + "\r\n80010000 0001\r\n");
            break;
        case 1:
            applyGameText(document_, "#" + word() + "#SLUS-00009\r\n" + text->substr(text->find('\n') + 1));
            break;
        default:
            applyGameText(document_, {});
            break;
        }
    }

    // After an edit: a new step holds the text now; anything else left the text as it was.
    void followEdit() {
        const TextHistory& history = document_.history();
        if (history.undoSteps() == point_ + 1 && history.redoSteps() == 0) {
            texts_.resize(point_ + 1);
            texts_.push_back(document_.text());
            ++point_;
            if (saved_ && *saved_ > point_ - 1) {
                saved_.reset();
            }
            return;
        }
        expect(history.undoSteps() == point_, "an edit changed the history without a step");
        expect(history.redoSteps() + point_ + 1 == texts_.size(), "an edit that is no step dropped the redo steps");
        expect(document_.text() == texts_[point_], "an edit that is no step changed the text");
    }

    // A save closes the text: the closing line joins the step done last (or the start) and the steps
    // undone can no longer be redone.
    void save() {
        const std::string before = document_.text();
        if (!document_.saveDatabase(kDatabase).saved()) {
            fail_("the save failed");
            return;
        }
        expect(!document_.modified(), "the save left the document modified");
        const TextHistory& history = document_.history();
        expect(history.undoSteps() == point_, "the save changed the steps done");
        if (document_.text() != before) {
            expect(history.redoSteps() == 0, "a save that closed the text kept the redo steps");
            texts_.resize(point_ + 1);
            closedAtStart_ = closedAtStart_ || point_ == 0;
        }
        texts_[point_] = document_.text();
        saved_ = point_;
    }

    void undo() {
        const std::optional<ShownStep> shown = document_.undo();
        expect(shown.has_value() == (point_ > 0), "undo did not say whether there was a step");
        if (!shown) {
            return;
        }
        --point_;
        expect(!shown->name.action.empty(), "an undone step has no name");
        expect(document_.text() == texts_[point_], "undo did not give the text as it was");
        expect(document_.modified() == (saved_ != point_), "undo left the modified flag wrong");
        expect(!document_.isCheckedOut(), "undo left a game checked out");
    }

    void redo() {
        const std::optional<ShownStep> shown = document_.redo();
        expect(shown.has_value() == (point_ + 1 < texts_.size()), "redo did not say whether there was a step");
        if (!shown) {
            return;
        }
        ++point_;
        expect(document_.text() == texts_[point_], "redo did not give the text as it was");
        expect(document_.modified() == (saved_ != point_), "redo left the modified flag wrong");
    }

    MemoryFileSystem files_;
    Document document_{files_};
    std::string other_;
    std::string loaded_;
    Bytes next_;
    Failure fail_;
    std::vector<std::string> texts_; // the text at each point of the history
    std::size_t point_ = 0;
    std::optional<std::size_t> saved_ = 0;
    bool closedAtStart_ = false; // a save closed the text before any step
};

} // namespace kiv::test
