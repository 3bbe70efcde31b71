#pragma once
// Runs a program of the build as a separate process and gives back its exit status and output, for
// what only a real process shows: its terminal, its limits, other copies of it running at once.

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kiv::test {

struct ProgramRun {
    int exitCode = -1; // -1: ended by a signal
    int signal = 0;
    std::string out, err;
};

class RunningProgram {
public:
    // `prepare` runs in the child before the program starts (for example to lower a limit).
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void()>& prepare = {}) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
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
                if (streams[i].fd < 0 || streams[i].revents == 0) {
                    continue;
                }
                char buffer[65536];
                const ssize_t got = ::read(streams[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    into[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    ::close(streams[i].fd);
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

} // namespace kiv::test
