#!/usr/bin/env bash
# Builds the editor and opens it: on FILE when one is given, else on codelist.inf beside the program
# (the bundled sample database when there is none yet).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kiv_install_packages
build=${KIV_BUILD_DIR:-build}
cmake -S . -B "$build" -DKIV_BUILD_WINDOW=ON
cmake --build "$build" -j "$(kiv_jobs)" --target kiv-editor kivdb
exec "$build/src/window/kiv-editor" "$@"
