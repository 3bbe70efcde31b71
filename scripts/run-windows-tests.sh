#!/usr/bin/env bash
# The Windows build of the core and kivdb: cross-built with mingw-w64 into build-windows/ (the preset
# windows-cross), its tests run under wine, and kivdb's output and written files compared with the
# Linux build's in build/ (or $KIV_LINUX_BUILD_DIR), whose kivdb and database generator are built first
# when missing. liblzma and libFLAC for mingw-w64 come from scripts/build-windows-libs.sh. Arguments go to
# the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
KIV_PACKAGES+=("${KIV_WINDOWS_PACKAGES[@]}")
kiv_install_packages

linux=${KIV_LINUX_BUILD_DIR:-build}
if [ ! -x "$linux/src/cli/kivdb" ] || [ ! -x "$linux/bench/kiv-generate-db" ]; then
    cmake -S . -B "$linux" -DKIV_BUILD_BENCH=ON
    cmake --build "$linux" -j "$(kiv_jobs)" --target kivdb kiv-generate-db
fi

libs=$(bash scripts/build-windows-libs.sh)
cmake --preset windows-cross -DKIV_WINDOWS_LIBS="$libs" "$@"
cmake --build --preset windows-cross -j "$(kiv_jobs)"
ctest --preset windows-cross -j "$(kiv_jobs)"
bash scripts/compare-windows-output.sh "$linux" build-windows
