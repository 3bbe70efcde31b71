/*
 * Starts a child process with its standard output and standard error on two pipes, then drains
 * both and collects how the child ended. The Windows and the POSIX build each have their own
 * RunningProgram with the same two steps: the constructor starts the child and returns without
 * waiting, and finish() blocks until both outputs have ended and the child is gone. A test that
 * needs several children at once constructs several objects before it finishes them, while
 * runProgram takes both steps in one call. Call finish() once per object, because it uses up the
 * pipes.
 */
#pragma once
// Runs a program of the build as a separate process and gives back its exit status and output, for
// what only a real process shows: its terminal, its limits, other copies of it running at once.

#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "base/utf8.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>
#include <thread>
#else
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The execve below passes it on, so the child gets
// the test's environment.
extern char** environ;
#endif

namespace kiv::test {

struct ProgramRun {
    // It also stays -1 when a Windows program could not be started; err then holds the reason.
    int exitCode = -1; // -1: ended by a signal
    // 0 when the child exited by itself; the Windows branch leaves it at 0.
    int signal = 0;
    std::string out, err;
};

#if defined(_WIN32)

// The command line that gives the program exactly these words, quoted as the C runtime reads them.
inline std::wstring commandLineOf(const std::vector<std::string>& words) {
    std::wstring line;
    for (const std::string& word : words) {
        const std::u16string wide = utf16FromUtf8(word);
        if (!line.empty()) {
            line += L' ';
        }
        // Each word is quoted, even one without blanks, so that an empty argument still arrives,
        // as "".
        line += L'"';
        // Backslashes are held back and counted, because their meaning depends on what follows:
        // a\b keeps its one, but in a\"b the one before the quote becomes 2 * 1 + 1 = 3.
        std::size_t backslashes = 0;
        for (const char16_t c : wide) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote, and the quote itself, are escaped.
            line.append(c == u'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += static_cast<wchar_t>(c);
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments) {
        // TRUE lets the child inherit the write ends. The read ends get the flag taken away again
        // below, as they are the parent's alone.
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE outWrite = nullptr, errWrite = nullptr;
        if (!::CreatePipe(&out_, &outWrite, &inherited, 0) || !::CreatePipe(&err_, &errWrite, &inherited, 0)) {
            return;
        }
        ::SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(err_, HANDLE_FLAG_INHERIT, 0);
        // A child that reads its input meets the end at once instead of waiting for a console.
        const HANDLE nothing = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                             OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nothing;
        startup.hStdOutput = outWrite;
        startup.hStdError = errWrite;
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // Not const: CreateProcessW may write into the command line it is given.
        std::wstring line = commandLineOf(words);
        const std::wstring executable = std::filesystem::path(program).make_preferred().native();
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(executable.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &started)) {
            process_ = started.hProcess;
            ::CloseHandle(started.hThread);
        } else {
            // Read before the CloseHandle calls below, which could replace the last error.
            startError_ = ::GetLastError();
        }
        ::CloseHandle(outWrite);
        ::CloseHandle(errWrite);
        ::CloseHandle(nothing);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() {
        for (const HANDLE handle : {out_, err_, process_}) {
            if (handle != nullptr) {
                ::CloseHandle(handle);
            }
        }
    }

    HANDLE process() const { return process_; }
    // Whether it still runs after waiting up to `milliseconds`.
    bool runsAfter(DWORD milliseconds) const { return ::WaitForSingleObject(process_, milliseconds) == WAIT_TIMEOUT; }

    // Reads both outputs to their end and waits for the program.
    ProgramRun finish() {
        ProgramRun run;
        if (process_ == nullptr) {
            run.err = "the program could not be started: error " + std::to_string(startError_);
            return run;
        }
        auto readAll = [](HANDLE pipe, std::string& into) {
            char buffer[65536];
            DWORD got = 0;
            // ReadFile fails once the last write end is closed. The constructor closed the
            // parent's copies, so this loop does not wait for itself.
            while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
                into.append(buffer, got);
            }
        };
        // Both pipes are read at the same time: a child blocked on a full error pipe would never
        // end its output.
        std::thread errors(readAll, err_, std::ref(run.err));
        readAll(out_, run.out);
        errors.join();
        ::WaitForSingleObject(process_, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        run.exitCode = static_cast<int>(code);
        return run;
    }

private:
    HANDLE process_ = nullptr;
    HANDLE out_ = nullptr, err_ = nullptr;
    DWORD startError_ = ERROR_SUCCESS;
};

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return RunningProgram(program, arguments).finish();
}

#else

class RunningProgram {
public:
    // `prepare` runs in the child before the program starts (for example to lower a limit).
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void()>& prepare = {}) {
        int out[2], err[2];
        // O_CLOEXEC keeps these ends out of other programs started meanwhile, where an open write
        // end would hold back the end of file. The copies dup2 makes lack the flag and survive the
        // exec.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        // These strings own the characters argv points to, so they must not change before execve.
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        // execve returns only on failure. The child then leaves with 127, as a shell does for an
        // unknown command, and _exit skips the exit handlers and buffers copied from the test.
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            if (prepare) {
                prepare();
            }
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Reads both outputs to their end and waits for the program.
    ProgramRun finish() {
        ProgramRun run;
        pollfd streams[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        std::string* into[2] = {&run.out, &run.err};
        for (int open = 2; open > 0;) {
            if (::poll(streams, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            for (int i = 0; i < 2; ++i) {
                // A closed pipe shows as POLLHUP without POLLIN, so any event leads to a read,
                // which then returns 0.
                if (streams[i].fd < 0 || streams[i].revents == 0) {
                    continue;
                }
                char buffer[65536];
                const ssize_t got = ::read(streams[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    into[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    ::close(streams[i].fd);
                    // poll skips negative descriptors, so the other stream can go on alone.
                    streams[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return run;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::function<void()>& prepare = {}) {
    return RunningProgram(program, arguments, prepare).finish();
}

#endif

} // namespace kiv::test
