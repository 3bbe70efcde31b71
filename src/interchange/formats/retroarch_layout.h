#pragma once
// Where RetroArch looks for a game's cheats by itself: <cheat folder>/<core name>/<content name>.cht,
// the core's name as RetroArch shows it ("Beetle PSX", "PCSX-ReARMed").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// Whether a core's name is one folder's name, with nothing that leads out of the cheat folder.
bool isCoreFolderName(std::string_view core);

// The core's folder inside `folder` (which must be there), made when missing; nothing, with the
// system's reason in `error`, when it cannot be made. `core` must be a core folder's name.
std::optional<std::filesystem::path> coreFolder(const std::filesystem::path& folder, std::string_view core,
                                                std::string& error);

} // namespace kiv
