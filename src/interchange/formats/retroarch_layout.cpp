/*
 * Checks a core's folder name and creates that folder below the cheat folder.
 */
#include "interchange/formats/retroarch_layout.h"

#include "base/path_text.h"
#include "files/folder_listing.h"

namespace kiv {

bool isCoreFolderName(std::string_view core) {
    // The colon is refused along with the separators because on Windows it can introduce a drive.
    return !core.empty() && core != "." && core != ".." && core.find_first_of("/\\:") == std::string_view::npos;
}

std::optional<std::filesystem::path> coreFolder(const std::filesystem::path& folder, std::string_view core,
                                                std::string& error) {
    const std::filesystem::path made = folder / pathFromUtf8(core);
    if (!makeFolder(made, error)) {
        return std::nullopt;
    }
    // Success of makeFolder is not taken as proof that a folder stands there.
    if (!isFolder(made)) {
        error = "a file of that name is there";
        return std::nullopt;
    }
    return made;
}

} // namespace kiv
