// kiv-write-floor DIR OUT: what the machine sets for writing a folder of files durably, with plain
// system calls and nothing else: for each file of DIR a new file of the same name and size in OUT
// (open, one write, close), then one flush of the file system (syncfs). The sizes are read from DIR
// (its files are not read), the bytes come from one buffer. cheat_files_figures.sh times it beside
// kivdb export-cheats of the games whose files DIR holds.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "kiv-write-floor: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

struct File {
    std::string name;
    std::size_t size = 0;
};

std::vector<File> filesOf(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = fd < 0 ? nullptr : ::fdopendir(fd);
    if (entries == nullptr) {
        fail(folder);
    }
    std::vector<File> files;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
            files.push_back({entry->d_name, static_cast<std::size_t>(info.st_size)});
        }
    }
    ::closedir(entries);
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kiv-write-floor DIR OUT\n");
        return 2;
    }
    const std::vector<File> files = filesOf(argv[1]);
    std::size_t largest = 0;
    for (const File& file : files) {
        largest = std::max(largest, file.size);
    }
    const std::string bytes(largest, 'x');
    const int out = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (out < 0) {
        fail(argv[2]);
    }
    for (const File& file : files) {
        const int fd = ::openat(out, file.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), file.size) != static_cast<ssize_t>(file.size) || ::close(fd) != 0) {
            fail(file.name);
        }
    }
    if (::syncfs(out) != 0) {
        fail(argv[2]);
    }
    ::close(out);
    return 0;
}
