// kiv-floor [-o OUT [--size BYTES]] FILE...: what the machine sets for a command that reads whole
// files and writes a result durably, with no work in between. Each FILE is read with plain read calls
// into freshly allocated memory (the kernel makes every page on first touch, as it does for any program
// that holds a file); a FILE that is a folder stands for every file in it, as a folder of cheat files
// does for import-cheats. With OUT, BYTES bytes of what was read (all of it by default) go to a new file
// beside OUT that is flushed to disk and renamed over OUT, and the folder is flushed, as a durable save
// does. figures.sh times it beside sort (one file, the result's size) and merge (both files, the merged
// result's size), cheat_files_figures.sh beside import-cheats (the folder, the database's size), to show
// how far each command is from its floor.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Loaded {
    std::unique_ptr<char[]> data; // not initialised: the read makes its pages
    std::size_t size = 0;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "kiv-floor: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

Loaded readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        fail(path);
    }
    Loaded file;
    file.size = static_cast<std::size_t>(info.st_size);
    file.data.reset(new char[file.size + 1]);
    for (std::size_t filled = 0; filled < file.size;) {
        const ssize_t got = ::read(fd, file.data.get() + filled, file.size - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            fail(path);
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return file;
}

// The files a FILE argument stands for: itself, or the files of the folder it names, in the order the
// folder lists them.
std::vector<std::string> filesOf(const char* path) {
    DIR* folder = ::opendir(path);
    if (folder == nullptr) {
        return {path};
    }
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (entry->d_type == DT_REG) {
            files.push_back(std::string(path) + "/" + name);
        }
    }
    ::closedir(folder);
    return files;
}

void writeDurably(const std::filesystem::path& target, const std::vector<Loaded>& files, std::size_t bytes) {
    std::string name = ".";
    name += target.filename().string();
    name += ".floor";
    const std::filesystem::path temporary = target.parent_path() / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(temporary.string());
    }
    // The bytes come from the files in turn, as often as needed to make up the size.
    for (std::size_t written = 0, file = 0, at = 0; written < bytes;) {
        if (at == files[file].size) {
            file = (file + 1) % files.size();
            at = 0;
            continue;
        }
        const std::size_t chunk = std::min(bytes - written, files[file].size - at);
        const ssize_t put = ::write(fd, files[file].data.get() + at, chunk);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            fail(temporary.string());
        }
        written += static_cast<std::size_t>(put);
        at += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        fail(target.string());
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        fail(folder.string());
    }
    ::close(dir);
}

} // namespace

int main(int argc, char** argv) {
    const char* out = nullptr;
    const char* size = nullptr;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "--size") && i + 1 < argc) {
            (arg == "-o" ? out : size) = argv[++i];
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.empty() || (size && !out)) {
        std::fprintf(stderr, "usage: kiv-floor [-o OUT [--size BYTES]] FILE...\n");
        return 2;
    }
    std::vector<Loaded> files;
    std::size_t total = 0;
    for (const char* path : paths) {
        for (const std::string& file : filesOf(path)) {
            files.push_back(readFile(file));
            total += files.back().size;
        }
    }
    if (out) {
        const std::size_t bytes = size ? std::strtoull(size, nullptr, 10) : total;
        if (bytes > 0 && total == 0) {
            std::fprintf(stderr, "kiv-floor: nothing read to write\n");
            return 2;
        }
        writeDurably(out, files, bytes);
    }
    return 0;
}
