#!/usr/bin/env bash
# The Windows release: Qt for Windows (scripts/build-windows-qt.sh, from its cache when built before),
# the editor and kivdb cross-built into build-windows-release/ without the tests, packed by cpack into
# kiv-cheat-database-editor-VERSION-windows-x64.zip, whose editor is then started under wine on its
# sample database (on a virtual display) to see that it comes up. Prints the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
KIV_PACKAGES+=("${KIV_WINDOWS_PACKAGES[@]}")
kiv_install_packages

KIV_WINDOWS_QT=$(bash scripts/build-windows-qt.sh | tail -n 1)
export KIV_WINDOWS_QT
build=build-windows-release
cmake --preset windows-cross-editor -B "$build" -DKIV_BUILD_TESTS=OFF "$@" >&2
cmake --build "$build" -j "$(kiv_jobs)" >&2
(cd "$build" && cpack -G ZIP) >&2
zip=$(realpath "$build"/kiv-cheat-database-editor-*-windows-x64.zip)
bash scripts/check-windows-zip.sh "$zip" >&2
echo "$zip"
