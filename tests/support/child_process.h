#pragma once
// Runs a piece of a test in a child process: for what must happen in another program (a second writer,
// a process that a signal ends) or under another user.

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kiv::test {

class ChildProcess {
public:
    // Starts `body` in a child, which ends with the exit code `body` gives.
    explicit ChildProcess(const std::function<int()>& body) {
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::_exit(body());
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            wait();
        }
    }

    pid_t pid() const { return pid_; }
    // The child's status as waitpid gives it.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }
    // The exit code, or -1 when the child did not end by itself.
    int exitCode() {
        const int status = wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
};

} // namespace kiv::test
