#!/usr/bin/env bash
# The Windows build: cross-built with mingw-w64 against the Qt for Windows of
# scripts/build-windows-qt.sh (built once, then taken from its cache) into build-windows-editor/ (the
# preset windows-cross-editor), every test run under wine (the window tests without a display), and
# kivdb's output and written files compared with the Linux build's in build/ (or $KIV_LINUX_BUILD_DIR),
# whose kivdb and database generator are built first when missing; then the build's release zip, its
# editor started under wine (scripts/pack-windows-zip.sh). liblzma and libFLAC for mingw-w64 come from
# scripts/build-windows-libs.sh. KIV_WINDOWS_EDITOR=0 leaves the editor and Qt out: the core, kivdb and
# their tests in build-windows/ (the preset windows-cross). Arguments go to the configure step.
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
if [ "${KIV_WINDOWS_EDITOR:-1}" = 0 ]; then
    preset=windows-cross
    build=build-windows
else
    preset=windows-cross-editor
    build=build-windows-editor
    KIV_WINDOWS_QT=$(bash scripts/build-windows-qt.sh | tail -n 1)
    export KIV_WINDOWS_QT
fi
cmake --preset "$preset" -DKIV_WINDOWS_LIBS="$libs" "$@"
cmake --build --preset "$preset" -j "$(kiv_jobs)"
ctest --preset "$preset" -j "$(kiv_jobs)"
bash scripts/compare-windows-output.sh "$linux" "$build"
if [ "$preset" = windows-cross-editor ]; then
    bash scripts/pack-windows-zip.sh "$build"
fi
