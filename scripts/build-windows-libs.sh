#!/usr/bin/env bash
# Builds the static libraries that the Windows build of the core needs and that Debian has no mingw-w64
# package of: liblzma (xz-utils) and libFLAC (flac), from Debian's own source packages of this suite,
# with the mingw-w64 cross compiler; only the libraries and their headers (no programs, no documents).
# They go into a prefix outside the clone named after the two source versions, which is reused when
# it is complete. Prints the prefix; everything else goes to stderr.
#
# KIV_CACHE_DIR: where the prefixes are kept (default ~/.cache/kiv, or $XDG_CACHE_HOME/kiv).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/debian-source.sh

host=x86_64-w64-mingw32
cache=${KIV_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kiv}
xz=$(kiv_debian_source_version xz-utils)
flac=$(kiv_debian_source_version flac)
[ -n "$xz" ] && [ -n "$flac" ] || {
    echo "build-windows-libs: the source versions of xz-utils and flac cannot be had" >&2
    exit 1
}
prefix="$cache/mingw-w64-libs/xz-utils_${xz//:/_}-flac_${flac//:/_}"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work" "${_KIV_DEBIAN_APT_DIR:-}"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
jobs=$(kiv_jobs)
cross=(--host="$host" --prefix="$prefix" --enable-static --disable-shared
       CC="$host-gcc-posix" AR="$host-ar" RANLIB="$host-ranlib" CFLAGS="-O2")

echo "build-windows-libs: liblzma of xz-utils $xz" >&2
source_dir=$(kiv_debian_source xz-utils "$work" 2>/dev/null)
(
    cd "$source_dir"
    # Decoding is all the core does, on one thread.
    ./configure "${cross[@]}" --disable-threads --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo \
        --disable-lzma-links --disable-scripts --disable-doc --disable-nls --disable-encoders
    make -C src/liblzma -j "$jobs" install
) >"$work/xz.log" 2>&1 || { tail -n 40 "$work/xz.log" >&2; exit 1; }

echo "build-windows-libs: libFLAC of flac $flac" >&2
source_dir=$(kiv_debian_source flac "$work" 2>/dev/null)
(
    cd "$source_dir"
    ./configure "${cross[@]}" --disable-ogg --disable-programs --disable-examples --disable-cpplibs \
        --disable-doxygen-docs --disable-xmms-plugin --disable-stack-smash-protection --disable-version-from-git
    make -C src/libFLAC -j "$jobs" install
    make -C include install
) >"$work/flac.log" 2>&1 || { tail -n 40 "$work/flac.log" >&2; exit 1; }

rm -rf "$prefix/share" "$prefix/bin"
touch "$prefix/.complete"
echo "$prefix"
