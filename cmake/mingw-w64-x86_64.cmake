# Cross-builds for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the POSIX
# thread model, which std::thread needs). Programs without Qt link the C++ runtime statically, so they
# run on a bare Windows, or under wine, without the compiler's DLLs beside them (CMakeLists.txt).
# The editor's build loads it through Qt's own toolchain file (QT_CHAINLOAD_TOOLCHAIN_FILE).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KIV_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KIV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KIV_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KIV_MINGW_PREFIX})
# Libraries Debian has no mingw-w64 package of (liblzma, libFLAC) are built by
# scripts/build-windows-libs.sh into a prefix of their own: -DKIV_WINDOWS_LIBS=PREFIX.
if(KIV_WINDOWS_LIBS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KIV_WINDOWS_LIBS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KIV_WINDOWS_LIBS)
# The programs are linked statically: a library's static archive, never its DLL's import library.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Under wine the build machine's own files are on drive Z:.
set(KIV_HOST_DRIVE Z:)

# Tests and test discovery run the programs under wine, in a wine prefix of their own inside the
# build tree and without a display (scripts/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR env KIV_WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
