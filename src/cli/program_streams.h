#pragma once
// kivdb's standard output and error as this system wants them written: the bytes unchanged to files and
// pipes, and on a console the characters as the console shows them.

#include <memory>

namespace kiv::cli {

// Sets std::cout and std::cerr up while it lives.
class ProgramStreams {
public:
    ProgramStreams();
    ProgramStreams(const ProgramStreams&) = delete;
    ProgramStreams& operator=(const ProgramStreams&) = delete;
    ~ProgramStreams();

private:
    struct Consoles;
    std::unique_ptr<Consoles> consoles_; // none on a system whose terminals take the bytes themselves
};

} // namespace kiv::cli
