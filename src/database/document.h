#pragma once
// The open database: its text, its file, the one game checked out for editing and the undo history of
// the text. The main window owns one; the command-line tool uses one per command.

#include "database/game_list.h"
#include "database/game_sort.h"
#include "database/merge.h"
#include "database/pieced_text.h"
#include "database/progress.h"
#include "database/text_history.h"
#include "database/three_way_merge.h"
#include "files/file_system.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct LoadResult {
    bool ok = false;
    std::string error;    // the system's reason, UTF-8; or why the text was refused
    bool refused = false; // the file was read, and refused by what it holds
};

// Why a text read is not taken as a database, or nothing when it is.
using TextRefusal = std::function<std::optional<std::string>(std::string_view text)>;

struct SaveOutcome {
    // ChangedOnDisk: nothing was written, since another program changed the file after it was loaded or
    // last saved; the user decides whether to overwrite it.
    enum class Status { Saved, CannotReplace, CouldNotSave, ChangedOnDisk };
    Status status = Status::CouldNotSave;
    std::filesystem::path name; // the file written, or that could not be written
    std::string reason;         // the system's reason for CouldNotSave, why not for CannotReplace
    std::string notDurable;     // when Saved: why the new file may not yet survive a power cut
    bool saved() const { return status == Status::Saved; }
    // The message a user sees when the save failed, in UTF-8 (the path and the system's reason).
    std::string message() const;
    // The warning a user sees when the file was saved but may not survive a power cut, in UTF-8; empty
    // otherwise.
    std::string warning() const;
};

// Closes a text as the save closes it: the closing line, after a CR LF when the last line has none.
void closeWrittenText(PiecedText& text);

// Whether the editor's save may overwrite a file that another program changed since it was loaded.
enum class SaveChoice { AskIfChanged, Overwrite };

// How long the editor's save waits for another program that is changing the file.
inline constexpr std::chrono::seconds kSaveLockWait{5};

// The name a database the user names is saved under: the name with ".inf" appended unless it ends with it
// (in any letter case).
std::filesystem::path databaseFileName(std::filesystem::path chosen);

// The outcome of a file write, as the save reports it: a written file must also be found non-empty.
SaveOutcome outcomeOfWrite(const std::filesystem::path& target, const WriteResult& written, FileSystem& fs);

struct CheckOut {
    bool existed = false;            // false: a new game's bare header line was inserted
    std::vector<std::string> cheats; // listed names, for a game that existed
};

class Document;

// The text a document was loaded from or last saved as, as the merge of another program's changes needs
// it. It is worked out on another thread right after loading and saving, so that these do not wait for
// it; the document waits for it before its text changes.
class BaseDigest {
public:
    BaseDigest() = default;
    BaseDigest(const BaseDigest& other);
    BaseDigest& operator=(const BaseDigest& other);
    ~BaseDigest() { settle(); }

    // Starts on `text`, which must stay as it is until settle().
    void start(std::string_view text);
    void set(TextDigest digest);
    void settle();
    const TextDigest& digest();

private:
    mutable std::future<TextDigest> pending_;
    mutable TextDigest digest_;
    void wait() const;
};

// What another program's change of the open file brings: the file as it is now and the merge of its
// changes into the document. Views into the document's text: the document must not change while it
// lives, except by Document::mergeTheirChanges.
class TheirChanges {
public:
    const ThreeWayMerge& merge() const { return merge_; }
    const std::string& text() const { return *text_; }

private:
    friend class Document;
    TheirChanges(std::unique_ptr<const std::string> text, std::optional<FileStamp> stamp, const TextDigest& base,
                 std::string_view ours)
        : text_(std::move(text)), stamp_(stamp), merge_(base, *text_, ours) {}

    std::unique_ptr<const std::string> text_;
    std::optional<FileStamp> stamp_;
    ThreeWayMerge merge_;
};

// Makes the changes of the text while it lives one step of the document's history, named for the menu;
// steps opened inside it join it. When one ends the edited copy is checked in, so that the step holds
// every change it made; when the outermost ends, a step that changed the text is kept, and the steps
// undone before it can no longer be redone. Changes made outside any step join the last step done.
class EditStep {
public:
    EditStep(Document& document, StepName name, StepPlace before);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

    // What to show when the step is made again; `before` unless given.
    void placeAfter(StepPlace after);
    void rename(StepName name);

private:
    Document& document_;
};

// What to show after an undo or a redo.
struct ShownStep {
    StepName name;
    StepPlace place;
};

class Document {
public:
    explicit Document(FileSystem& fileSystem = realFileSystem()) : fs_(fileSystem) {}

    // The document's state, read only: it changes through the operations below.
    const std::string& text() const { return text_; }                 // the database text
    const std::filesystem::path& file() const { return file_; }       // the open file
    const std::string& selectedGame() const { return selectedGame_; } // key of the selected game
    const std::string& gameCopy() const { return gameCopy_; }         // the checked-out copy of its block
    bool modified() const { return modified_; }                       // the text differs from the saved one
    std::size_t newGameRow() const { return newGameRow_; }            // the list row of a game just created
    // Counts the changes of the text: while it stays, the text is as it was (a window that shows what the
    // text holds compares it to know when to look again).
    std::uint64_t revision() const { return revision_; }

    FileSystem& fileSystem() const { return fs_; }

    // Replaces the document with the file's text; on failure nothing changes.
    LoadResult load(const std::filesystem::path& path, const TextRefusal& refusal = {});
    // Starts anew on `text` as the contents of `file`: unmodified, nothing checked out. What load does
    // with what it read; also how a document is set up from a text.
    void loadText(std::string text, std::filesystem::path file = {});
    // The open database is now the file at `file` (the favourites switch moves files under it).
    void followFile(std::filesystem::path file) { file_ = std::move(file); }

    // The edit operations: each replaces `removedLength` bytes at `position` by `inserted` (which must not
    // be a view of the text it goes into), in the text or in the checked-out copy. Every change of either
    // goes through them; the history records the bytes of the text that really changed.
    void replaceText(std::size_t position, std::size_t removedLength, std::string_view inserted);
    void replaceInCopy(std::size_t position, std::size_t removedLength, std::string_view inserted);
    // The user changed the document: the save question protects it.
    void markChanged() { modified_ = true; }
    // Drops the checked-out copy without checking it in; `selection` becomes the selected game.
    void dropCheckOut(std::string selection = {});

    bool isCheckedOut() const { return !gameCopy_.empty() && !selectedGame_.empty(); }

    // Refills the game list: checks the game in and checks nothing out.
    GameListing fillGames(std::string_view filter, const Progress& progress = {});

    // Checks the current game in, then checks out the game of `key`; a game the text does not hold gets
    // its header line at its alphabetical place, and `gameindex` its row (`listRows` when it goes last).
    CheckOut fillCheats(const std::string& key, std::size_t listRows, const Progress& progress = {});

    // Puts the edited copy back in place of the block of `key`, when something was edited.
    void updateGame(const std::string& key, const Progress& progress = {});
    // Checks the checked-out game in, if there is one.
    void checkIn(const Progress& progress = {});

    std::vector<std::string> listCheats(const Progress& progress = {}) const;

    // Delete Game: cuts the block of `key` out; `name` is shown in the progress text. Edits of another
    // checked-out game are checked in first; the deleted game's own edits are dropped.
    bool removeGame(const std::string& key, std::string_view name, const Progress& progress = {});

    // Sort Games. True when the text changed.
    bool sortGames(const SortStep& step = {});
    // What Sort Games makes of the text, as pieces of it, with the text itself left as it is.
    PiecedText sortedText(const SortStep& step = {});

    // Merge Database with the merged file's text. True when the text changed.
    bool mergeDatabase(std::string mergedText, const Progress& progress = {});
    // What Merge Database with `otherText` will do, worked out after the edited game is checked in; the
    // plan holds views into the text and into `otherText`.
    MergePlan mergePlan(std::string_view otherText, const Progress& progress = {});
    // Merge Database with the changes of a plan of the current text that `chosen` picks (applyMerge), as
    // one step of the history. `mergedText`, when given, is the text the plan was made of, freed as soon
    // as the text has taken its games. True when the text changed.
    bool mergeDatabase(const MergePlan& plan, const std::vector<bool>& chosen, std::string&& mergedText = {});
    // What Merge Database makes of the text, as pieces of it and of `otherText`, which must outlive the
    // result; nothing when merging changes nothing. The text itself is left as it is.
    std::optional<PiecedText> mergedWith(std::string_view otherText, const Progress& progress = {});

    // The save of the editor under the file's name (a name the user chose has its ".inf" already:
    // databaseFileName); on success the document is unmodified and the file is the open one. The file is
    // held locked while it is written, and is not written when another file took its place meanwhile.
    // Saving over the open file (whatever the spelling of its path) when another program changed it since
    // it was loaded or last saved gives ChangedOnDisk and writes nothing, unless the choice is to
    // overwrite it.
    SaveOutcome saveDatabase(const std::filesystem::path& name, const Progress& progress = {},
                             SaveChoice choice = SaveChoice::AskIfChanged);
    // Checks the game in, closes the text and replaces the file atomically; the document's file and flag
    // stay as they are.
    SaveOutcome writeDatabase(const std::filesystem::path& target, const Progress& progress = {});
    // The same with another text, as sort or merge give it, in place of the document's own.
    SaveOutcome writeDatabase(const std::filesystem::path& target, PiecedText text, const Progress& progress = {});
    // What a write of `target` by writeDatabase is to find there when the new file takes its place: the
    // file that a command locked before it read the database. Until then, and for any other target,
    // whatever is there is replaced.
    void expectAt(std::filesystem::path target, ExpectedTarget expected);

    // Reads a database file as the editor reads it (a last line ".end" gets its CR LF).
    ReadResult readDatabaseFile(const std::filesystem::path& path) const;

    // Another program changed the open file since it was loaded, saved, reloaded or merged.
    bool changedOnDisk() const;
    // Reload: the text becomes the open file's as one step of the history, so that Undo brings the
    // document's text back; the document is then unmodified. On failure nothing changes.
    LoadResult reload(const TextRefusal& refusal = {});
    // The open file as another program left it, and what merging its changes does, worked out after the
    // edited game is checked in; nothing checked out afterwards. Nothing when it cannot be read (`error`
    // says why).
    std::optional<TheirChanges> theirChanges(std::string& error, const TextRefusal& refusal = {});
    // Merge Their Changes: the merged text, each conflict resolved to theirs where `takeTheirs` says so,
    // as one step of the history; the document is then based on the file as it was read. True when the
    // text changed.
    bool mergeTheirChanges(TheirChanges&& changes, const std::vector<bool>& takeTheirs);

    // Undo takes the last step done back, redo makes the next undone one again; either checks the edits
    // in first, leaves nothing checked out, and clears the modified flag when it comes back to the saved
    // text. Nothing when there is no step to take. Loading starts a new history; a save marks its point.
    std::optional<ShownStep> undo();
    std::optional<ShownStep> redo();
    const TextHistory& history() const { return history_; }
    // Forgets the oldest steps beyond a memory budget (TextHistory::keepWithin).
    std::size_t limitHistory(std::size_t budget) { return history_.keepWithin(budget); }

private:
    friend class EditStep;

    // Makes room for the record of the next change, so that recording it cannot fail.
    void prepareRecord();
    void record(TextChange change) noexcept;
    std::optional<ShownStep> moveInHistory(bool back);
    void closeStep() noexcept;
    // Whether `path` names the open database (whatever its spelling), `now` being the stamp of its file.
    bool isOpenFile(const std::filesystem::path& path, const std::optional<FileStamp>& now) const;
    // The block of `selectedgame` as the text holds it; empty when the text does not hold it.
    std::string_view checkedOutBlock() const;
    // After a check-in the copy is the block at `start` as the text now holds it: a copy holding a header
    // line, or ending in a line ".end" that became the closing line, would otherwise go in again.
    void followCheckedInBlock(std::size_t start);
    // The copy becomes `block`, which is what the text holds: nothing to check in.
    void setCopy(std::string_view block);
    // The text becomes the joined pieces (of the text itself and of other texts).
    void rewriteText(const PiecedText& text);
    // Gives a large text no longer needed back to the system on another thread: the system takes about
    // as long to take back tens of megabytes as to make them, and nothing needs to wait for it.
    void release(std::string&& text) noexcept;
    // The document now stands on the file as `text` gave it, stamped `stamp`: unmodified when it holds
    // that text, else modified with no step of the history that is the saved text.
    void basedOn(std::string_view text, std::optional<FileStamp> stamp);

    FileSystem& fs_;
    std::string text_;
    // Of the text as loaded or saved; after text_, so that it is let go of (and waited for) first.
    BaseDigest base_;
    std::filesystem::path file_;
    std::string selectedGame_;
    std::string gameCopy_;
    bool copyEdited_ = false; // the copy was edited since it was taken from the text or checked in
    bool modified_ = false;
    std::uint64_t revision_ = 0;
    std::size_t newGameRow_ = 0;

    TextHistory history_;
    HistoryStep openStep_;
    std::size_t openSteps_ = 0;
    // The open file as it was loaded or last saved, to notice a change by another program.
    std::optional<FileStamp> diskStamp_;
    std::filesystem::path expectedPath_;
    ExpectedTarget expected_;
    // Texts being given back on other threads; last, so that a document waits for them before it goes.
    // A copy of a document has none of them.
    struct Releases {
        std::vector<std::future<void>> pending;
        Releases() = default;
        Releases(const Releases&) {}
        Releases& operator=(const Releases&) { return *this; }
    } releasing_;
};

} // namespace kiv
