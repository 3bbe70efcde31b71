// kiv-files-floor read DIR | copy DIR OUT: reads every file of the folder DIR, and with copy writes each
// into the folder OUT by the core's durable atomic replace, with nothing else done. The figures of the
// cheat file commands stand beside it: what reading and durably writing that many files costs by
// itself on this machine.

#include "base/file_system.h"
#include "base/folder_listing.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "read" && argc == 3) || (mode == "copy" && argc == 4))) {
        std::cerr << "usage: kiv-files-floor read DIR | copy DIR OUT\n";
        return 2;
    }
    std::string error;
    const auto files = kiv::filesInFolder(argv[2], error);
    if (!files) {
        std::cerr << "kiv-files-floor: cannot read " << argv[2] << ": " << error << "\n";
        return 2;
    }
    kiv::FileSystem& fs = kiv::realFileSystem();
    for (const std::filesystem::path& file : *files) {
        const kiv::ReadResult read = fs.readWholeFile(file);
        if (!read.ok) {
            std::cerr << "kiv-files-floor: cannot read " << file << ": " << read.error << "\n";
            return 2;
        }
        if (mode == "copy" && !fs.replaceFile(std::filesystem::path(argv[3]) / file.filename(), read.data).ok()) {
            std::cerr << "kiv-files-floor: cannot write " << file.filename() << "\n";
            return 2;
        }
    }
    return 0;
}
