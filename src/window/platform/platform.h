#pragma once
// Where the program keeps its files, and file names between Qt and the core.

#include <QString>

#include <filesystem>

namespace kiv {

// The folder of the executable when it is writable (portable use); otherwise the per-user
// application data folder, created when missing.
std::filesystem::path programDirectory();

// File names as the system holds them: on Windows in UTF-16, elsewhere in the bytes of QFile's encoding, so
// that every local name stays intact.
std::filesystem::path pathOf(const QString& fileName);
QString displayPath(const std::filesystem::path& path);

} // namespace kiv
