#!/usr/bin/env bash
# Builds the part of Qt 6 the editor needs, for 64-bit Windows (x86_64-w64-mingw32), from Debian's
# qt6-base source package of the same version as the machine's Qt tools, whose moc, rcc and uic then
# serve the Windows build as they are. Installs it into a cache folder outside the clone, keyed by
# that version and by how it is built, and reuses it when it is there; prints the folder's path as
# the last line of its output. KIV_QT_CACHE names another cache folder.
#
# What is built: Core, Gui, Widgets and Test as DLLs with the shared C++ runtime, the windows,
# offscreen and minimal platform plugins and the windows vista style; nothing that talks to a
# network, a bus, a database or a graphics card.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/debian-source.sh
KIV_PACKAGES+=("${KIV_WINDOWS_PACKAGES[@]}" ninja-build)
kiv_install_packages

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

# The configure options. Every module, plugin and feature the editor and its tests do not use is
# left out: they are most of Qt's build time.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DBUILD_WITH_PCH=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_androiddeployqt=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_imageformatplugin=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_sql_sqlite=OFF
    -DFEATURE_tabletevent=OFF
)

key=$(printf '%s\n' "$qt_version" "$(x86_64-w64-mingw32-g++-posix -dumpversion)" "${options[@]}" | sha256sum)
cache=${KIV_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kiv}
prefix=$cache/qt-${qt_version%%+*}-windows-x64-${key:0:10}
mkdir -p "$cache"

# What goes beside Qt's DLLs in a release: its licences, the copyright of every file of the source
# (Debian's record, the bundled libraries' included) and where its source is.
write_licenses() {
    local source=$1 licenses=$2
    mkdir -p "$licenses"
    cp "$source"/LICENSES/*.txt "$licenses/"
    rm -f "$licenses/LicenseRef-Qt-Commercial.txt"
    cp "$source/debian/copyright" "$licenses/copyright.txt"
    {
        echo "Qt ${qt_version%%+*} (its Core, Gui and Widgets DLLs and the plugins in platforms\\ and styles\\) is"
        echo "used under the GNU Lesser General Public License version 3, LGPL-3.0-only.txt, with"
        echo "GPL-3.0-only.txt on which it builds. Any compatible build of Qt ${qt_version%%+*} may replace them."
        echo
        echo "They were built, unchanged, from Debian's source package qt6-base $qt_version, with"
        echo "its Debian patches: \`apt-get source qt6-base=$qt_version\` on Debian 12 fetches it, and"
        echo "https://snapshot.debian.org/package/qt6-base/ keeps every version of it. The build used"
        echo "x86_64-w64-mingw32-g++-posix $(x86_64-w64-mingw32-g++-posix -dumpversion) and these CMake options:"
        echo
        printf '    %s\n' "${options[@]}"
        echo
        echo "The script that made them, scripts/build-windows-qt.sh, is part of this program's source."
    } >"$licenses/SOURCE.txt"
}

build_qt() {
    local work=$prefix.build
    rm -rf "$prefix" "$work"
    echo "Fetching Debian's qt6-base $qt_version" >&2
    local source
    source=$(kiv_debian_source "qt6-base=$qt_version" "$work")
    echo "Configuring Qt for Windows into $prefix" >&2
    cmake -G Ninja -S "$source" -B "$work/build" -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; return 1; }
    echo "Building Qt (the log: $work/build.log)" >&2
    cmake --build "$work/build" -j "$(kiv_jobs)" >"$work/build.log" 2>&1 ||
        { grep -B 2 -A 20 -m 3 'FAILED\|error:' "$work/build.log" >&2; return 1; }
    cmake --install "$work/build" --strip >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; return 1; }
    write_licenses "$source" "$prefix/licenses"
    rm -rf "$work"
    touch "$prefix/.kiv-complete"
}

# One build at a time per cache folder; a second run waits and then finds the first one's Qt.
(
    flock 9
    [ -f "$prefix/.kiv-complete" ] || build_qt
) 9>"$prefix.lock"
echo "$prefix"
