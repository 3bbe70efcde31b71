// kiv-core-floor DB [OUT]: loads DB as every kivdb command does and, given OUT, saves it there as the
// changing commands do, with nothing in between. figures.sh times it to show what loading and the
// durable save cost by themselves on this machine, apart from the work of a command.

#include "database/document.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: kiv-core-floor DB [OUT]\n";
        return 2;
    }
    kiv::Document document;
    const kiv::LoadResult loaded = document.load(argv[1]);
    if (!loaded.ok) {
        std::cerr << "kiv-core-floor: cannot read " << argv[1] << ": " << loaded.error << "\n";
        return 2;
    }
    if (argc == 3) {
        const kiv::SaveOutcome saved = document.writeDatabase(argv[2]);
        if (!saved.saved()) {
            std::cerr << "kiv-core-floor: " << saved.message() << "\n";
            return 2;
        }
    }
    return 0;
}
