/*
 * Keeps the table of the chosen DAT file in memory and reads a game ID from a disc image the user
 * picks. DiscDat ties the table to the path in the settings, so a changed setting leads to a new
 * read at the next request. askDiscImageId() takes such a table, or null, and uses it for the
 * disc's name and in the lookup.
 */
#include "window/discs/disc_dat.h"

#include "base/path_text.h"
#include "interchange/disc/disc_id.h"
#include "interchange/disc/disc_lookup.h"
#include "window/widgets/busy_cursor.h"

#include <QFileInfo>

namespace kiv {

namespace {

std::filesystem::path pathOf(const QString& path) {
    return pathFromUtf8(path.toStdString());
}

} // namespace

QString discImageFilter() {
    const QString patterns = QStringLiteral("*.cue;*.chd;*.pbp;*.iso;*.bin;*.img;*.m3u");
    // arg() replaces both places of %1, so the patterns appear in the caption and in the filter
    // itself.
    return QStringLiteral("Disc Images (%1)|%1|All files (*.*)|*.*").arg(patterns);
}

QString DiscDat::path() const {
    return settings_.datFile();
}

// The pointer leads to the table kept here. Do not hold it across another table() or choose(),
// which may replace or drop it.
const DatTable* DiscDat::table(Prompts& prompts, QWidget* owner, const QString& title) {
    const QString chosen = path();
    if (chosen.isEmpty()) {
        return nullptr;
    }
    // The same path with a table in hand is answered from memory, without another look at the
    // file.
    if (chosen != loadedPath_ || !loaded_) {
        DatRead read = readDatFile(fs_, pathOf(chosen));
        if (!read.ok()) {
            prompts.message(
                owner,
                {title,
                 QStringLiteral("The DAT file %1 cannot be read: %2").arg(chosen, QString::fromStdString(read.error)),
                 MessageIcon::Error, MessageButtons::Ok, Answer::Ok});
            // An older table must not pass for the chosen one; with none held, the next call tries
            // the file again.
            loaded_.reset();
            return nullptr;
        }
        loaded_ = std::move(read.table);
        loadedPath_ = chosen;
    }
    return &*loaded_;
}

std::optional<std::string> DiscDat::choose(const QString& path) {
    DatRead read = readDatFile(fs_, pathOf(path));
    if (!read.ok()) {
        return read.error;
    }
    settings_.setDatFile(path);
    loaded_ = std::move(read.table);
    // Read back from the settings, so that table() compares the same form of the path even if they
    // store it differently.
    loadedPath_ = settings_.datFile();
    return std::nullopt;
}

std::optional<DiscImageId> askDiscImageId(Prompts& prompts, QWidget* owner, const QString& title, const DatTable* dat) {
    const QString chosen = prompts.openFile(owner, {discImageFilter(), title, {}, {}});
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    const std::filesystem::path image = pathOf(chosen);
    // A disc without a serial may be read whole for its checksum.
    const BusyCursor busy;
    // As kivdb discid reads it: a file that is no disc image by its name is a SYSTEM.CNF.
    if (!isDiscImageName(utf8FromPath(image.filename()))) {
        DiscImageId result{gameIdFromSystemCnf(image, realFileSystem()), {}, {}};
        if (result.id.empty()) {
            result.error = QStringLiteral("No game ID found in %1: it is no disc image by its name, and as a "
                                          "SYSTEM.CNF its first line names no game ID")
                               .arg(QFileInfo(chosen).fileName());
        } else if (const std::vector<const DatDisc*> discs =
                       dat ? dat->discsOfSerial(result.id) : std::vector<const DatDisc*>();
                   !discs.empty()) {
            // Several discs may share a serial; the first one listed gives the name.
            result.datName = discs.front()->name;
        }
        return result;
    }
    // A .cue or .m3u names other files, so the reader gets the folder and the image's name within
    // it.
    FolderImageFiles files(image.parent_path());
    DiscImageId result;
    for (const DiscIdentity& disc : identifyDiscImage(files, utf8FromPath(image.filename()))) {
        const DiscLookup lookup = lookUpDisc(files, disc, dat);
        if (lookup.ok()) {
            // The first disc with an ID ends the search, and an error noted for an earlier disc is
            // left behind.
            return DiscImageId{lookup.id, lookup.datName, {}};
        }
        // If no disc gives an ID, the first disc's reason is the one shown.
        if (result.error.isEmpty()) {
            result.error = QStringLiteral("No game ID found in %1: %2")
                               .arg(QFileInfo(chosen).fileName(), QString::fromStdString(lookup.error));
        }
    }
    return result;
}

} // namespace kiv
