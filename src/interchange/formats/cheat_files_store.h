#pragma once
// Importing other emulators' cheat files straight into a database text: each file read, its games read
// and stored into their blocks side by side, so that the cheats of all the files are never held at once.

#include "database/document.h"
#include "database/games_store.h"
#include "database/pieced_text.h"
#include "files/file_system.h"
#include "interchange/formats/cheat_file_batch.h"
#include "interchange/formats/cheat_import.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv {

struct CheatFilesStored {
    CheatFilesImported imported;
    // The document's text with the games stored; nothing when the document holds it already (as it does
    // when the games had to be stored one by one).
    std::optional<PiecedText> text;
};

// Ends as importCheatFileBatch of importCheatFiles would, with the document checked in: the same text,
// report and totals. The document's own text is left as it is when `text` is given.
CheatFilesStored importCheatFilesInto(Document& document, const std::vector<CheatFileSource>& files,
                                      const ImportRequest& request);

} // namespace kiv
