#!/usr/bin/env bash
# The Windows release: liblzma and libFLAC (scripts/build-windows-libs.sh) and Qt for Windows
# (scripts/build-windows-qt.sh), each from its cache when built before,
# the editor and kivdb cross-built into build-windows-release/ without the tests, packed into
# kiv-cheat-database-editor-VERSION-windows-x64.zip, whose editor is then started under wine on its
# sample database to see that it comes up (scripts/pack-windows-zip.sh). Prints the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
KIV_PACKAGES+=("${KIV_WINDOWS_PACKAGES[@]}")
kiv_install_packages

libs=$(bash scripts/build-windows-libs.sh)
KIV_WINDOWS_QT=$(bash scripts/build-windows-qt.sh | tail -n 1)
export KIV_WINDOWS_QT
build=build-windows-release
cmake --preset windows-cross-editor -B "$build" -DKIV_WINDOWS_LIBS="$libs" -DKIV_BUILD_TESTS=OFF "$@" >&2
cmake --build "$build" -j "$(kiv_jobs)" >&2
bash scripts/pack-windows-zip.sh "$build"
