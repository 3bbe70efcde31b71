#pragma once
// The system's words for the failures that the tests cause with real files.

#include <string>

#if defined(_WIN32)
#include "files/windows_file_steps.h"
#endif

namespace kiv::test {

// A file that is not there, in a folder that is.
inline std::string missingFileReason() {
#if defined(_WIN32)
    return windows::systemReason(ERROR_FILE_NOT_FOUND);
#else
    return "No such file or directory";
#endif
}

// A folder on the way that is not there.
inline std::string missingFolderReason() {
#if defined(_WIN32)
    return windows::systemReason(ERROR_PATH_NOT_FOUND);
#else
    return "No such file or directory";
#endif
}

} // namespace kiv::test
