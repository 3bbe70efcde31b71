#pragma once
// The window's side of disc images and DAT files: the DAT the user chose once (a setting, read when
// first needed and again when it changes), and asking for a disc image to read a game ID from.

#include "interchange/disc/dat_file.h"
#include "window/platform/prompts.h"
#include "window/platform/user_settings.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace kiv {

// "Disc Images (*.cue;*.chd;...)|...|All files (*.*)|*.*", the filter of the image dialogs.
QString discImageFilter();

class DiscDat {
public:
    DiscDat(UserSettings& settings, FileSystem& fs) : settings_(settings), fs_(fs) {}

    // The chosen DAT's path; empty when none is chosen.
    QString path() const;
    // The chosen DAT's table, or null when none is chosen; one that cannot be read is shown as an error
    // (titled `title`) and gives null.
    const DatTable* table(Prompts& prompts, QWidget* owner, const QString& title);
    // Reads the file and keeps it as the chosen DAT; the reason when it is no DAT (and nothing changes).
    std::optional<std::string> choose(const QString& path);

private:
    UserSettings& settings_;
    FileSystem& fs_;
    QString loadedPath_;
    std::optional<DatTable> loaded_;
};

struct DiscImageId {
    std::string id;      // the first disc's ID that the image gives; empty on an error
    std::string datName; // the DAT's name of the disc (UTF-8), when there is a DAT that lists it
    QString error;       // why the image gives no ID
};

// Asks for a disc image and reads its first disc's ID (with the DAT: also its name, and a disc without
// a serial found by its checksum), or the ID of a SYSTEM.CNF chosen instead; nothing when the dialog is
// cancelled.
std::optional<DiscImageId> askDiscImageId(Prompts& prompts, QWidget* owner, const QString& title, const DatTable* dat);

} // namespace kiv
