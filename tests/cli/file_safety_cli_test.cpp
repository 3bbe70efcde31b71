// kivdb as a separate program and as a user meets it: special targets, huge inputs, many copies on one
// database, its terminal, and too little memory.

#include "cli/kivdb.h"
#include "cli/terminal_output.h"
#include "files/file_system.h"
#include "files/file_system_private.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#if !defined(_WIN32)
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kiv::cli {
namespace {

namespace fs = std::filesystem;

// One game is enough here: these tests are about files, locks and processes, and a lost or
// half-written database shows at once.
const std::string kDatabase = "#Zoo#SLUS-00001\r\n\"Infinite Lives\r\n80010000 0001\r\n.end\r\n";

// run() calls the command line inside the test process, which lets a test hold a lock or set a
// hook that the command meets. Tests that need real processes, a terminal or a memory limit start
// KIVDB_PROGRAM instead.
class KivdbFiles : public ::testing::Test {
protected:
    struct Outcome {
        int status;
        std::string out, err;
    };
    Outcome run(const std::vector<std::string>& words) {
        std::ostringstream out, err;
        const int status = runKivdb(words, out, err);
        return {status, out.str(), err.str()};
    }
    test::TempDirectory dir;
    const fs::path db = dir.write("codelist.inf", kDatabase);
};

TEST_F(KivdbFiles, RefusesSpecialTargetsBeforeWritingAnything) {
#if defined(_WIN32)
    // Devices, wherever they are named, and pipes.
    const fs::path nul = dir / "nul";
    // A device name stays special inside a folder as well, which is why NUL is tried both bare and
    // as a path below the test's folder.
    for (const std::string& target : {std::string("NUL"), std::string("CON"), std::string("COM1"), nul.string(),
                                      std::string("\\\\.\\pipe\\kiv-test")}) {
        const Outcome result = run({"sort", db.string(), "-o", target});
        EXPECT_EQ(result.status, 2) << target;
        EXPECT_EQ(result.err, "kivdb: " + target + " couldn't be saved. / Not a regular file\n");
    }
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
#else
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // /dev/stdout of a command whose output is appended to a database: that file must stay whole.
    const fs::path appended = dir.write("appended.inf", kDatabase);
    // The descriptor stays open until the loop is done, because two of the targets, the link and
    // the /proc path, name the file through its number. Both lead to an ordinary file and are
    // refused all the same: placing a result there would cut off or replace what another program
    // is still appending to.
    const int appendFd = ::open(appended.c_str(), O_WRONLY | O_APPEND);
    fs::create_symlink("/dev/fd/" + std::to_string(appendFd), dir / "link.inf");
    for (const std::string& target : {std::string("/dev/stdout"), (dir / "pipe").string(), (dir / "link.inf").string(),
                                      "/proc/self/fd/" + std::to_string(appendFd)}) {
        const Outcome result = run({"sort", db.string(), "-o", target});
        EXPECT_EQ(result.status, 2) << target;
        EXPECT_EQ(result.err, "kivdb: " + target + " couldn't be saved. / Not a regular file\n");
    }
    ::close(appendFd);
    EXPECT_EQ(test::TempDirectory::read(appended), kDatabase);
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    // The four entries are codelist.inf, pipe, appended.inf and link.inf.
    EXPECT_EQ(dir.entryCount(), 4U) << "a temporary file was left behind";
#endif
}

#if !defined(_WIN32)
// A pipe given as an input would hold the command, and the database's lock, until another program writes
// to it: it is refused at once, and skipped with a note among a folder's files.
TEST_F(KivdbFiles, RefusesPipesAsInputsWithoutWaitingOnThem) {
    const fs::path pipe = dir / "pipe.cht";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Two wordings for the same pipe: import-cheats reports a cheat file it cannot read, while
    // merge reports a database it cannot open.
    const std::string unread = "kivdb: cannot read " + pipe.string() + ": Not a regular file\n";
    const std::string unopened = "kivdb: cannot open " + pipe.string() + ": it is not a regular file\n";
    for (const auto& [words, refused] : {
             std::pair{std::vector<std::string>{"import-cheats", db.string(), pipe.string()}, unread},
             std::pair{std::vector<std::string>{"merge", db.string(), pipe.string()}, unopened},
             std::pair{std::vector<std::string>{"merge", db.string(), pipe.string(), "--plan"}, unopened},
         }) {
        const Outcome result = run(words);
        EXPECT_EQ(result.status, 2) << words[0];
        EXPECT_EQ(result.err, refused) << words[0];
    }
    const fs::path folder = dir / "cheats";
    fs::create_directory(folder);
    // Moving the pipe into a folder turns it from a named input into one of the files found there.
    // A named one is an error with status 2; a found one is passed over with a note, and the
    // command ends with status 1.
    fs::rename(pipe, folder / "pipe.cht");
    const Outcome folderRun = run({"import-cheats", db.string(), folder.string()});
    EXPECT_EQ(folderRun.status, 1) << folderRun.err;
    EXPECT_EQ(folderRun.out, "\t\tfile-skipped\t" + (folder / "pipe.cht").string() +
                                 ": cannot be read: Not a regular file\n0 cheats imported into 0 games from 0 files, 1 "
                                 "note\n");
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
}
#endif

// A program that takes no lock puts its own file in the place of the database while a command works on
// it: the command's result does not replace it, and says why.
TEST_F(KivdbFiles, AChangeDoesNotReplaceAFileThatTookTheDatabasesPlace) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows lets no other program replace a file this one holds open";
#endif
    // The hook runs inside the command, after it has read the database and before its result takes
    // the database's place. That makes a race that would otherwise depend on timing happen on
    // every run.
    setBeforePlacing([&] {
        dir.write("theirs.inf", "#Theirs#SLUS-00002\r\n.end\r\n");
        // The rename puts a different file under the same path, which is what the command has to
        // notice; writing new text into the old file would not be the same case.
        fs::rename(dir / "theirs.inf", db);
    });
    const Outcome result = run({"delete", db.string(), "Zoo#SLUS-00001"});
    // The hook refers to this fixture's members, so it must be gone before the fixture is, and
    // before another test saves a file.
    setBeforePlacing({});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "kivdb: " + db.string() + " couldn't be saved. / " + std::string(kReplacedMeanwhile) + "\n");
    // The other program's text has to survive as it is, with neither the old game nor the
    // command's result in it.
    EXPECT_EQ(test::TempDirectory::read(db), "#Theirs#SLUS-00002\r\n.end\r\n");
    EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
}

// Another program holds the database (stopped, say): the command says after a second what it waits for
// and who holds it, and waits as long as --wait allows, or until the file is let go.
TEST_F(KivdbFiles, WaitingForAnotherProgramIsToldAndBounded) {
    using namespace std::chrono_literals;
    // The test process takes the lock itself, so the commands it runs meet a holder that is under
    // its control. The optional allows the lock to be let go early with reset().
    std::optional<LockResult> held = realFileSystem().lockForChange(db);
    ASSERT_TRUE(held->lock.holds());
    const std::string heldElsewhere = std::string(kHeldElsewhere);
    const std::string waiting = "kivdb: waiting for " + db.string() + ": " + heldElsewhere;
    const std::string cannot = "kivdb: cannot lock " + db.string() + ": " + heldElsewhere;

    // 0.2 seconds is less than the second after which waiting is announced, so just the final
    // error is printed.
    Outcome result = run({"sort", db.string(), "--wait", "0.2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with(cannot)) << result.err;
    EXPECT_EQ(result.err.find("waiting"), std::string::npos) << "a short wait goes untold";
#if !defined(_WIN32)
    // The holder named in the message is this very test program, hence its own name and process
    // number.
    EXPECT_EQ(result.err, cannot + ": kivcore_tests (process " + std::to_string(::getpid()) + ")\n");
#endif

    // 1.2 seconds goes past the first second but ends before the lock is free: the waiting line
    // comes first and the error follows on a line of its own.
    result = run({"sort", db.string(), "--wait", "1.2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with(waiting)) << result.err;
    EXPECT_NE(result.err.find("\n" + cannot), std::string::npos) << result.err;

    // 1.5 seconds is long enough for the waiting line to appear at one second, and the command
    // must then go on by itself. The thread is declared after held, so it is joined before held is
    // destroyed.
    std::jthread release([&] {
        std::this_thread::sleep_for(1500ms);
        held.reset();
    });
    result = run({"delete", db.string(), "Zoo#SLUS-00001"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.err.starts_with(waiting)) << result.err;
    // One line end means that the waiting was told once, and that nothing was reported after the
    // lock came free.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(test::TempDirectory::read(db), ".end\r\n");

    // The whole value has to be a number that is not negative: "1s" is refused although it starts
    // with one, and so is an empty value.
    for (const std::string bad : {"soon", "-1", "1s", ""}) {
        result = run({"sort", db.string(), "--wait", bad});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "kivdb: --wait takes a number of seconds, not " + bad + " (see kivdb sort --help)\n");
    }
    result = run({"merge", db.string(), db.string(), "--plan", "--wait", "1"});
    EXPECT_EQ(result.err, "kivdb: --plan writes nothing: --wait cannot be used with it\n");
}

TEST_F(KivdbFiles, RefusesInputsLargerThanAnyDatabaseWithoutReadingThem) {
    const fs::path huge = dir / "huge.inf";
    { std::ofstream(huge).put('#'); }
    // Growing the file this way sets its size without writing its content, which most file systems
    // store without using the space. One byte over kReadLimit is the smallest size that has to be
    // refused.
    fs::resize_file(huge, kReadLimit + 1);
    const std::string tooLarge = ": File too large (over 1 GiB)\n";
    // Inputs of several kinds are tried: a database to sort or list, the second file of a merge, a
    // file to import, and the file of title, which is not a database at all.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"sort", huge.string(), "-o", (dir / "out.inf").string()}, huge.string()},
        {{"games", huge.string()}, huge.string()},
        {{"merge", db.string(), huge.string()}, huge.string()},
        {{"import", db.string(), huge.string(), "--id", "SLUS-00001"}, huge.string()},
        {{"title", huge.string()}, huge.string()},
    };
    for (const auto& [words, named] : cases) {
        const Outcome result = run(words);
        EXPECT_EQ(result.status, 2) << words[0];
        EXPECT_EQ(result.out, "") << words[0];
        EXPECT_EQ(result.err, "kivdb: cannot read " + named + tooLarge) << words[0];
    }
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
    EXPECT_FALSE(fs::exists(dir / "out.inf"));
}

TEST_F(KivdbFiles, CopiesRunAtOnceOnOneDatabaseEachKeepTheirChange) {
    constexpr int kCopies = 20;
    std::vector<std::unique_ptr<test::RunningProgram>> copies;
    for (int i = 0; i < kCopies; ++i) {
        // Every copy adds a game of its own, SLUS-10000 to SLUS-10019, so no two of them want to
        // write the same thing and each change can be counted.
        const std::string id = "SLUS-" + std::to_string(10000 + i);
        // All the programs are started before any is waited for, so that their reading and writing
        // can overlap.
        copies.push_back(std::make_unique<test::RunningProgram>(
            KIVDB_PROGRAM, std::vector<std::string>{"add", db.string(), "--name", "Game " + std::to_string(i), "--id",
                                                    id, "--description", "Lives", "--code", "80010000 0001"}));
    }
    for (auto& copy : copies) {
        const test::ProgramRun run = copy->finish();
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    const Outcome games = run({"games", db.string()});
    // 20 added games and Zoo make 21 lines. If two copies had read the same state, the later save
    // would have dropped the other's game and the count would be lower.
    EXPECT_EQ(std::count(games.out.begin(), games.out.end(), '\n'), kCopies + 1) << games.out;
    EXPECT_EQ(dir.entryCount(), 1U) << "a temporary file was left behind";
}

TEST_F(KivdbFiles, ADatabaseInAFolderNamedOutsideWindows1252OpensAndSaves) {
    // Japanese and Greek: no code page holds both.
    const fs::path folder =
        dir.path() /
        pathFromUtf8("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1");
    fs::create_directory(folder);
    std::ofstream(folder / "codelist.inf", std::ios::binary) << kDatabase;
    const std::string database = (folder / "codelist.inf").string();
    const std::string sorted = (folder / pathFromUtf8("\xE6\x95\xB4\xE7\x90\x86.inf")).string();
    // These commands run as separate programs, so the names also pass through the system's command
    // line and not just through a function call.
    const test::ProgramRun added =
        test::runProgram(KIVDB_PROGRAM, {"add", database, "--name", "Caf\xC3\xA9", "--id", "SLES-00003",
                                         "--description", "Lives", "--code", "80010000 0001"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    const test::ProgramRun found = test::runProgram(KIVDB_PROGRAM, {"games", database, "--find", "CAF\xC3\x89"});
    EXPECT_EQ(found.out, "Caf\xC3\xA9\tSLES-00003\n") << found.err;
    const test::ProgramRun sort = test::runProgram(KIVDB_PROGRAM, {"sort", database, "-o", sorted});
    EXPECT_EQ(sort.exitCode, 0) << sort.err;
    // Caf\xE9 sorts ahead of Zoo, so its block comes before the whole of kDatabase, closing line
    // included.
    EXPECT_EQ(test::TempDirectory::read(pathFromUtf8(sorted)),
              "#Caf\xE9#SLES-00003\r\n\"Lives\r\n80010000 0001\r\n" + kDatabase);
    const test::ProgramRun merged = test::runProgram(KIVDB_PROGRAM, {"merge", sorted, database});
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    const fs::path cheats = folder / pathFromUtf8("\xE6\x97\xA5\xE6\x9C\xAC");
    const test::ProgramRun exported =
        test::runProgram(KIVDB_PROGRAM, {"export", database, "Caf\xC3\xA9#SLES-00003", cheats.string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    // += appends to the file name itself, where / would start a new path part. It works on a copy
    // of cheats here.
    EXPECT_EQ(test::TempDirectory::read(fs::path(cheats) += ".cht"),
              "#Caf\xE9#SLES-00003\r\n\"Lives\r\n80010000 0001\r\n");
}

TEST_F(KivdbFiles, ShowsControlCharactersOnATerminalAndPassesThemToAPipe) {
    // The first name holds sequences that would set a terminal's title and clear its screen. The
    // bytes \x9d and \x81 of the second are printed as the control characters U+009D and U+0081,
    // which take two bytes each in UTF-8.
    const std::string names = "#Evil\x1b]0;owned\a\x1b[2J#SLUS-00001\r\n\"x\r\n#Odd\x9d\x81 Tab\t#\r\n\"y\r\n.end\r\n";
    dir.write("codelist.inf", names);
    // To a pipe the names go through unchanged, so that another program gets the real text. The
    // two tabs at the end of the second line are the one in the name and the separator before an
    // empty ID.
    const std::string raw = "Evil\x1b]0;owned\a\x1b[2J\tSLUS-00001\nOdd\xC2\x9D\xC2\x81 Tab\t\t\n";
    EXPECT_EQ(test::runProgram(KIVDB_PROGRAM, {"games", db.string()}).out, raw);

#if defined(_WIN32)
    GTEST_SKIP() << "a console for kivdb cannot be had here (wine without a display): only the pipe was checked";
#else
    int terminal = -1;
    // The child gets the new terminal as its standard input, output and error, so kivdb sees a
    // terminal where the run above gave it a pipe.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    // If the program cannot be started, the child has to leave by _exit: returning would run the
    // rest of the tests a second time in a copy of this process.
    if (child == 0) {
        ::execl(KIVDB_PROGRAM, KIVDB_PROGRAM, "games", db.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    // Reading ends on 0 or on an error, since on Linux the read fails once the child has closed
    // its side. It has to come before waitpid: a child whose output fills the terminal's buffer
    // would otherwise wait for a reader that is waiting for it.
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(terminal);
    ::waitpid(child, nullptr, 0);
    // The terminal itself ends each line with CR LF.
    EXPECT_EQ(shown, "Evil\\033]0;owned\\a\\033[2J\tSLUS-00001\r\nOdd\\235\\201 Tab\t\t\r\n");
#endif
}

TEST(TerminalOutput, EscapesControlsButKeepsTabsLineEndsAndText) {
    // Controls without a short form become three octal digits: \x1b is \033, and U+009B is \233 by
    // its code and not by its two UTF-8 bytes. U+00A0 next to it is no control and stays, as do a
    // backslash in the text and a last byte that starts an unfinished character. The explicit
    // length 3 keeps the leading NUL in the string.
    const std::pair<std::string, std::string> cases[] = {
        {"plain C:\\ text \xC3\xA9\xE2\x82\xAC", "plain C:\\ text \xC3\xA9\xE2\x82\xAC"},
        {"a\tb\nc", "a\tb\nc"},
        {"\r\b\a\v\f", "\\r\\b\\a\\v\\f"},
        {std::string("\0\x1b\x7f", 3), "\\000\\033\\177"},
        {"\xC2\x9B[1m \xC2\xA0", "\\233[1m \xC2\xA0"},
        {"end\xC2", "end\xC2"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(visibleControls(text), shown);
    }
}

TEST_F(KivdbFiles, RunningOutOfMemoryEndsWithAMessage) {
#if defined(_WIN32)
    GTEST_SKIP() << "lowers the memory limit of kivdb with setrlimit, which Windows does not have";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // Of a size any reader takes, but more than the program may have.
    const fs::path large = dir / "large.inf";
    { std::ofstream(large).put('#'); }
    // 512 MiB is below the 1 GiB at which an input is refused for its size, so kivdb does try to
    // read it.
    fs::resize_file(large, std::uintmax_t{512} << 20);
    const test::ProgramRun run = test::runProgram(KIVDB_PROGRAM, {"merge", db.string(), large.string()}, [] {
        // 256 MiB of address space is half the size of the file, so its text cannot fit however
        // little else the program uses.
        constexpr rlim_t kBytes = rlim_t{256} << 20;
        const rlimit limit{kBytes, kBytes};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    // An ordinary error status: the failed allocation is reported like any unreadable file and
    // does not end the program with a signal.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kivdb: cannot read " + large.string() + ": Cannot allocate memory\n");
    EXPECT_EQ(test::TempDirectory::read(db), kDatabase);
#endif
}

} // namespace
} // namespace kiv::cli
