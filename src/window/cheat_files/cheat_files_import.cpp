#include "window/cheat_files/cheat_files_import.h"

#include "base/path_text.h"
#include "base/work_threads.h"
#include "window/cheat_files/cheat_file_game_dialog.h"
#include "window/platform/platform.h"
#include "window/widgets/progress_window.h"

#include <algorithm>
#include <new>

namespace kiv {

namespace {

const QString kCaption = QStringLiteral("Import Cheat Files");

// The notes the import gives a game whose file lacks its name or ID.
bool lacksNameOrId(const FileImport& imported) {
    return std::any_of(imported.notes.begin(), imported.notes.end(), [](const ReportLine& line) {
        return line.event.game != kNoGame &&
               (line.event.kind == LossKind::NameNotCarried || line.event.kind == LossKind::IdNotCarried);
    });
}

FileImport leftOut(const CheatFileSource& source) {
    FileImport imported;
    imported.notes.push_back({{},
                              {kNoGame,
                               {},
                               LossKind::FileSkipped,
                               utf8FromPath(source.path) + ": left out: no game name and ID were given for it"}});
    return imported;
}

} // namespace

// A file of one game that lacks its name or ID: its content, and the name and ID the file suggests.
struct GameQuestion {
    std::size_t file;
    CheatFormat format;
    std::string bytes;
    std::string name;
    std::string id;
};

namespace {

// The files to ask about: those of one game whose import noted a missing name or ID. (A file of several
// games takes no name and ID for all of them; its games without an ID stay out, noted.)
std::vector<GameQuestion> questionsAbout(FileSystem& fs, const std::vector<CheatFileSource>& sources,
                                         const std::vector<FileImport>& imports, const FilesRun& run) {
    std::vector<GameQuestion> questions;
    for (std::size_t i = 0; i < imports.size() && !run.stopped; ++i) {
        if (!imports[i].format || !imports[i].error.empty() || !lacksNameOrId(imports[i])) {
            continue;
        }
        ReadResult read = fs.readWholeFile(sources[i].path);
        if (!read.ok) {
            continue;
        }
        const CheatFileContent content =
            readCheatFile(*imports[i].format, utf8FromPath(sources[i].path.filename()), read.data);
        if (content.games.size() == 1) {
            const ImportedGame& game = content.games.front();
            questions.push_back(
                {i, *imports[i].format, std::move(read.data), game.name.empty() ? game.id : game.name, game.id});
        }
    }
    return questions;
}

} // namespace

CheatFilesImport::CheatFilesImport(Document& document, Prompts& prompts, QWidget* owner, const DatTable* dat)
    : document_(document), prompts_(prompts), owner_(owner), dat_(dat) {}

bool CheatFilesImport::askForGames(const std::vector<CheatFileSource>& sources, std::vector<FileImport>& imports,
                                   std::vector<GameQuestion>& questions) {
    CheatFileGameDialog question(prompts_, owner_);
    for (GameQuestion& asked : questions) {
        const CheatFileSource& source = sources[asked.file];
        switch (question.ask(displayPath(source.path.filename()), asked.name, asked.id)) {
        case CheatFileGameDialog::Choice::Stop:
            return false;
        case CheatFileGameDialog::Choice::Skip:
            imports[asked.file] = leftOut(source);
            break;
        case CheatFileGameDialog::Choice::Import:
            imports[asked.file] =
                importCheatFile(utf8FromPath(source.path), utf8FromPath(source.path.filename()), asked.bytes,
                                {asked.format, question.name(), question.id(), false, dat_});
            break;
        }
        std::string().swap(asked.bytes);
        if (question.askNoMore()) {
            break; // the others keep the import under the names and IDs their files give
        }
    }
    return true;
}

std::optional<CheatFilesImported> CheatFilesImport::run(const std::vector<CheatFileSource>& sources,
                                                        std::optional<CheatFormat> format) {
    FileSystem& fs = document_.fileSystem();
    try {
        ProgressWindow progress(kCaption, owner_);
        std::vector<FileImport> imports;
        std::vector<GameQuestion> questions;
        const auto label = [&](std::size_t done) {
            return QStringLiteral("Reading file %1 of %2").arg(done).arg(sources.size());
        };
        // The store after the files is the last step of the bar.
        const bool read = progress.runInBackground(
            sources.size(), label,
            [&](FilesRun& run) {
                imports = importCheatFiles(fs, sources, {format, {}, {}, false, dat_}, workThreads(), &run);
                questions = questionsAbout(fs, sources, imports, run);
            },
            1);
        if (!read) {
            return std::nullopt;
        }
        progress.hide();
        // A file that cannot be imported ends the import before anything is asked or stored.
        if (const std::string error = importError(imports); !error.empty()) {
            prompts_.message(owner_,
                             {kCaption, QString::fromStdString(error) + QStringLiteral("\r\nNothing was imported."),
                              MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
            return std::nullopt;
        }
        if (!askForGames(sources, imports, questions)) {
            return std::nullopt;
        }
        progress.showStep(QStringLiteral("Storing the cheats..."));
        return importCheatFileBatch(document_, std::move(imports), progress.progressSink());
    } catch (const std::bad_alloc&) {
        prompts_.message(
            owner_, {kCaption, QStringLiteral("Not enough memory to finish this.\r\nThe database was left as it was."),
                     MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
        return std::nullopt;
    }
}

} // namespace kiv
