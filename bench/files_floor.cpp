// kiv-files-floor read DIR | copy DIR OUT | write DIR OUT: reads every file of the folder DIR; with copy
// writes them all into the folder OUT by the core's batch of durable atomic replaces, with write by a
// plain write of each (no temporary file, nothing flushed), with nothing else done. The figures of the
// cheat file commands stand beside it: what reading and writing that many files costs by itself on this
// machine, durably and at all.

#include "files/file_system.h"
#include "files/folder_listing.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "read" && argc == 3) || ((mode == "copy" || mode == "write") && argc == 4))) {
        std::cerr << "usage: kiv-files-floor read DIR | copy DIR OUT | write DIR OUT\n";
        return 2;
    }
    std::string error;
    const auto files = kiv::filesInFolder(argv[2], error);
    if (!files) {
        std::cerr << "kiv-files-floor: cannot read " << argv[2] << ": " << error << "\n";
        return 2;
    }
    kiv::FileSystem& fs = kiv::realFileSystem();
    std::vector<std::string> contents;
    for (const std::filesystem::path& file : *files) {
        kiv::ReadResult read = fs.readWholeFile(file);
        if (!read.ok) {
            std::cerr << "kiv-files-floor: cannot read " << file << ": " << read.error << "\n";
            return 2;
        }
        contents.push_back(std::move(read.data));
    }
    std::vector<kiv::FileContent> written;
    for (std::size_t i = 0; i < files->size() && mode != "read"; ++i) {
        written.push_back({std::filesystem::path(argv[3]) / (*files)[i].filename(), contents[i]});
        if (mode == "write" && !(std::ofstream(written.back().path, std::ios::binary) << contents[i])) {
            std::cerr << "kiv-files-floor: cannot write " << written.back().path << "\n";
            return 2;
        }
    }
    if (mode == "copy") {
        const std::vector<kiv::WriteResult> results = fs.replaceFiles(written);
        if (results.size() < written.size() || (!results.empty() && !results.back().ok())) {
            std::cerr << "kiv-files-floor: cannot write " << written[results.size() - 1].path << "\n";
            return 2;
        }
    }
    return 0;
}
