#!/usr/bin/env bash
# Builds everything (window included) and runs every test. Build folder: build/ (or $KIV_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kiv_install_packages
build=${KIV_BUILD_DIR:-build}
cmake -S . -B "$build" -DKIV_BUILD_TESTS=ON -DKIV_BUILD_WINDOW=ON "$@"
cmake --build "$build" -j "$(kiv_jobs)"
ctest --test-dir "$build" --output-on-failure -j "$(kiv_jobs)"
