#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing. Sourced by the other scripts.
set -euo pipefail

# zlib, liblzma and libFLAC decode compressed disc images; mame-tools gives chdman, with which the
# tests make CHD images; zsh and fish check the completions made for them. time and ripgrep are for the
# benchmark scripts: peak memory, and the search's figures against ripgrep.
KIV_PACKAGES=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
              qt6-base-dev qt6-base-dev-tools libgl-dev xvfb xauth time ripgrep nlohmann-json3-dev
              zlib1g-dev liblzma-dev libflac-dev mame-tools zsh fish)
# The fuzz build (scripts/run-fuzz.sh): clang, and the runtime that holds libFuzzer and the sanitizers.
KIV_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The Windows build (scripts/run-windows-tests.sh): mingw-w64, wine to run it, GoogleTest's sources,
# zlib for mingw-w64, and dpkg-dev to unpack the sources of the libraries built for it; ninja for Qt's
# build (scripts/build-windows-qt.sh), the window tests' fonts, groff for the manual as text, and unzip
# and xwininfo to start the release zip's editor (scripts/pack-windows-zip.sh).
KIV_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 googletest libz-mingw-w64-dev dpkg-dev ninja-build
                      fonts-dejavu-core groff-base unzip x11-utils)

kiv_install_packages() {
    local missing=()
    for package in "${KIV_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    # The downloaded archives are not needed once installed; a small disk needs the room for the build.
    "${sudo[@]}" apt-get clean
}

# KIV_JOBS caps the parallel jobs (a shared machine); the default is every core.
kiv_jobs() { echo "${KIV_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
