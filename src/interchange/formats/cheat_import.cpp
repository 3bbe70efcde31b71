/*
 * Turns one cheat file, or many side by side, into games ready to be stored plus the notes about
 * them. A file is read from disk, its format settled and its content parsed; then each game gets
 * its final name and ID, and only those that end with an ID are handed on. Failures take two ways:
 * a note lets the other files go on, while an error is left for the caller to act on. The work on
 * one file shares nothing with that on another except the request and the run's state.
 */
#include "interchange/formats/cheat_import.h"

#include "base/cp1252.h"
#include "base/path_text.h"
#include "base/text_case.h"
#include "base/work_threads.h"
#include "interchange/disc/dat_identity.h"

namespace kiv {

namespace {

// Files that are meant to be cheat files by their names: a folder's others (a read-me, a picture) are
// passed over without a note.
bool namedLikeCheatFile(std::string_view fileName) {
    return endsWithNoCase(fileName, ".cht") || endsWithNoCase(fileName, ".txt");
}

// The name and ID the game goes under, and the notes about them.
void resolveGame(ImportedGame& game, const ImportRequest& request, std::vector<LossEvent>& notes) {
    // The game index 0 is a placeholder; importCheatFile puts the real one in.
    const auto note = [&](LossKind kind, std::string detail) { notes.push_back({0, {}, kind, std::move(detail)}); };
    // The ID given by the user wins over the file's own, and the DAT is asked only when neither
    // exists and the file names the game.
    if (request.id) {
        game.id = *request.id;
    } else if (game.id.empty() && request.dat && !game.name.empty()) {
        if (const std::optional<DatIdentity> disc = identityFromDat(*request.dat, game.name)) {
            game.id = disc->id;
            // The first match is taken even when several fit; the rest are listed in the note, so
            // that the user can correct the choice.
            if (!disc->others.empty()) {
                std::string others;
                for (const std::string& other : disc->others) {
                    others += (others.empty() ? "" : ", ") + other;
                }
                note(LossKind::IdAmbiguous,
                     "the DAT's " + disc->id + " (" + disc->datName + ") taken; " + others + " fit the name as well");
            }
        }
    }
    // Has to follow the ID's choice, because a game without a name takes its ID as the name,
    // including one just found in the DAT.
    if (request.name) {
        game.name = *request.name;
    } else if (game.name.empty() && !game.id.empty()) {
        game.name = game.id;
        note(LossKind::NameNotCarried, "the file names no game: its ID is the name");
    }
    if (game.id.empty()) {
        note(LossKind::IdNotCarried, "the file carries no game ID: the game is not imported");
    } else if (!passesIdCheck(game.id)) {
        // The ID is kept and the game still imported; this note only announces the later refusal.
        note(LossKind::SerialDropped, "the ID " + toUtf8(game.id) +
                                          " does not have the form Szxx-ddddd: the editor refuses to store an edit "
                                          "of the game until it is corrected");
    }
}

// Gives "name#ID"; a game left without an ID has a key ending in "#", under which its notes are
// still reported.
std::string keyOf(const ImportedGame& game) {
    return game.name + "#" + game.id;
}

} // namespace

FileImport importCheatFileFrom(FileSystem& fs, const CheatFileSource& file, const ImportRequest& request) {
    FileImport imported;
    const std::filesystem::path& path = file.path;
    ReadResult read = fs.readWholeFile(path);
    if (!read.ok && file.fromFolder) {
        // One file of a folder that cannot be read (a link to a missing file, say) does not end the
        // import of the others: it is skipped with a note. A file named on its own is an error.
        if (namedLikeCheatFile(utf8FromPath(path.filename()))) {
            imported.notes.push_back(
                {{}, {kNoGame, {}, LossKind::FileSkipped, utf8FromPath(path) + ": cannot be read: " + read.error}});
        }
        return imported;
    }
    if (!read.ok) {
        imported.error = "cannot read " + utf8FromPath(path) + ": " + read.error;
        return imported;
    }
    // The caller's request is const and shared by all the files, so the flag that differs from
    // file to file is set on a copy, replacing whatever the caller had there.
    ImportRequest fileRequest = request;
    fileRequest.onlyCheatFiles = file.fromFolder;
    return importCheatFile(utf8FromPath(path), utf8FromPath(path.filename()), read.data, fileRequest);
}

std::string ReportLine::text() const {
    return lossLine(toUtf8(key), event);
}

FileImport importCheatFile(std::string_view shownName, std::string_view fileName, std::string_view bytes,
                           const ImportRequest& request) {
    FileImport imported;
    const std::string shown(shownName);
    // A given format skips detection only for a file named on its own. A folder's file is still
    // examined, because a reader forced on a read-me would take it for a cheat file.
    const std::optional<CheatFormat> detected =
        request.format && !request.onlyCheatFiles ? request.format : detectCheatFormat(bytes);
    if (!detected) {
        // A folder's file of no known format is noted only if its name suggests cheats; a file
        // named on its own is noted whatever it is called.
        if (!request.onlyCheatFiles || namedLikeCheatFile(fileName)) {
            imported.notes.push_back(
                {{}, {kNoGame, {}, LossKind::FileSkipped, shown + ": not a cheat file of a known format"}});
        }
        return imported;
    }
    // Detection merely admitted the file: with PCSX given, a folder's file detected as DuckStation
    // is still read as PCSX.
    imported.format = request.format.value_or(*detected);
    CheatFileContent content = readCheatFile(*imported.format, fileName, bytes);
    // Giving several games the same name and ID would make them one key, so the file is refused
    // before any note or game is added.
    if ((request.name || request.id) && content.games.size() > 1) {
        imported.error = shown + " holds " + std::to_string(content.games.size()) +
                         " games: one name and ID cannot be given for all of them";
        return imported;
    }
    // Notes about the whole file come first and get its name in front, since their empty key would
    // not tell which file is meant.
    for (const LossEvent& event : content.events) {
        if (event.game == kNoGame) {
            LossEvent fileEvent = event;
            fileEvent.detail = shown + ": " + fileEvent.detail;
            imported.notes.push_back({{}, std::move(fileEvent)});
        }
    }
    for (std::size_t g = 0; g < content.games.size(); ++g) {
        ImportedGame& game = content.games[g];
        std::vector<LossEvent> notes;
        // Must run before the key is made: it changes the name and ID the key consists of.
        resolveGame(game, request, notes);
        const std::string key = keyOf(game);
        for (LossEvent& note : notes) {
            note.game = g;
            imported.notes.push_back({key, std::move(note)});
        }
        for (const LossEvent& event : content.events) {
            // The reader numbers its events by position in content.games. imported.games may be
            // shorter, as games without an ID are left out, so its positions must not be used
            // here.
            if (event.game == g) {
                imported.notes.push_back({key, event});
            }
        }
        // The notes are already in the report at this point, so a game dropped here is still
        // accounted for.
        if (!game.id.empty()) {
            imported.games.push_back({{game.name, game.id}, std::move(game.cheats)});
        }
    }
    return imported;
}

std::vector<FileImport> importCheatFiles(FileSystem& fs, const std::vector<CheatFileSource>& files,
                                         const ImportRequest& request, unsigned workers, FilesRun* run) {
    // Sized in advance so that each thread writes only its own element: no lock is needed and the
    // order of the files is kept whichever ends first.
    std::vector<FileImport> imports(files.size());
    forEachInParallel(files.size(), workers, [&](std::size_t i) {
        // Asked only before a file is begun; one already under way is finished and counted as
        // done.
        if (run && run->stopped) {
            return;
        }
        imports[i] = importCheatFileFrom(fs, files[i], request);
        if (run) {
            ++run->done;
        }
    });
    return imports;
}

} // namespace kiv
