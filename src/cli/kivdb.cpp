#include "cli/kivdb.h"

#include "cli/commands.h"

#include <map>
#include <new>
#include <stdexcept>

namespace kiv::cli {

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  kivdb games   DB [--region NTSC|PAL|JAP|ALL | --find TEXT]\n"
    "  kivdb cheats  DB KEY\n"
    "  kivdb show    DB KEY NAME\n"
    "  kivdb check   DB\n"
    "  kivdb add     DB --name NAME --id ID --description TEXT [--comments TEXT]\n"
    "                   [--code LINE]... [--extension LINE]... [--joker normal|reversed] [--only] [-o OUT]\n"
    "  kivdb remove  DB KEY NAME [-o OUT]\n"
    "  kivdb delete  DB KEY [-o OUT]\n"
    "  kivdb sort    DB [-o OUT]\n"
    "  kivdb merge   DB OTHER [-o OUT]\n"
    "  kivdb merge   DB OTHER --plan\n"
    "  kivdb export  DB KEY CHTFILE\n"
    "  kivdb import  DB PAGE --id ID [--title TITLE [--category CATEGORY]] [--wildcards] [-o OUT]\n"
    "  kivdb title   PAGE\n"
    "  kivdb discid  [SYSTEM.CNF | IMAGE] [--dat DAT]\n"
    "  kivdb import-cheats DB PATH... [--format auto|duckstation|chtdb|libretro|pcsx|epsxe]\n"
    "                   [--name NAME] [--id ID] [--dat DAT] [-o OUT]\n"
    "  kivdb export-cheats DB (KEY... | --all) --format duckstation|libretro|pcsx [--to DIR] [--replace]\n"
    "                   [--dat DAT] [--layout flat|retroarch --core NAME]\n"
    "  kivdb lint    DB [--target duckstation|libretro|pcsx] [--dat DAT]\n"
    "  kivdb search  DB TEXT [--codes]\n"
    "  kivdb --help | --version\n"
    "\n"
    "DB is a cheat database (Windows-1252, CR LF lines); KEY is a game key, name + \"#\" + ID.\n"
    "Commands that change the database write it back to DB, or to OUT with -o OUT (--output OUT).\n"
    "Exit status: 0 done, 1 problems found, 2 usage error, unreadable file, not found or write failure.\n";

using Command = int (*)(const Streams&, const Words&);

const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table = {
        {"games", gamesCommand},
        {"cheats", cheatsCommand},
        {"show", showCommand},
        {"check", checkCommand},
        {"add", addCommand},
        {"remove", removeCommand},
        {"delete", deleteCommand},
        {"sort", sortCommand},
        {"merge", mergeCommand},
        {"export", exportCommand},
        {"import", importCommand},
        {"title", titleCommand},
        {"discid", discidCommand},
        {"lint", lintCommand},
        {"search", searchCommand},
        {"import-cheats", importCheatsCommand},
        {"export-cheats", exportCheatsCommand},
    };
    return table;
}

} // namespace

int runKivdb(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Streams io{out, err};
    if (words.empty()) {
        err << kUsage;
        return kFailed;
    }
    const std::string& name = words.front();
    if (name == "--help" || name == "-h") {
        out << kUsage;
        return kDone;
    }
    if (name == "--version") {
        out << "kivdb " << KIV_VERSION << "\n";
        return kDone;
    }
    const auto command = commands().find(name);
    if (command == commands().end()) {
        err << "kivdb: unknown command " << name << " (see kivdb --help)\n";
        return kFailed;
    }
    try {
        return command->second(io, Words(words.begin() + 1, words.end()));
    } catch (const std::bad_alloc&) {
        return fail(io, "not enough memory to finish " + name);
    } catch (const std::length_error&) {
        return fail(io, "not enough memory to finish " + name);
    }
}

} // namespace kiv::cli
