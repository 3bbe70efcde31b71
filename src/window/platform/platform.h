#pragma once
// Where the program keeps its files, and file names between Qt and the core.

#include <QString>

#include <filesystem>

namespace kiv {

// The folder of the executable when it is writable (portable use); otherwise the per-user
// application data folder, created when missing.
std::filesystem::path programDirectory();

// File names as the system holds them: on Windows in UTF-16, elsewhere in the bytes of QFile's encoding, so
// that every local name stays intact. Every name from Qt (a dialog, the command line, a setting, a drop)
// comes in through pathOf, which drops "." and doubled separators, and on Windows also gives it the
// system's separators and resolves "..", as the system does. displayPath shows a path in the system's
// separators.
std::filesystem::path pathOf(const QString& fileName);
QString displayPath(const std::filesystem::path& path);

} // namespace kiv
