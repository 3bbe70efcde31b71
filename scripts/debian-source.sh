#!/usr/bin/env bash
# Sourced by the scripts that build libraries for Windows from Debian's own sources.
#
# kiv_debian_source PACKAGE[=VERSION] DESTDIR: fetches the source package PACKAGE of this machine's Debian
# suite (its newest version, or VERSION) with apt's own client and unpacks it into DESTDIR; prints the
# unpacked folder. apt runs under a private configuration (its own sources list with deb-src lines, its
# own lists and cache folders), so the machine's apt setup is left as it is; apt checks what it fetches
# against the archive's signed index, and dpkg-source checks the package's own files.
# kiv_debian_source_version PACKAGE: prints the version that kiv_debian_source would fetch.
#
# KIV_DEBIAN_MIRROR overrides the archive (default http://deb.debian.org/debian).

_kiv_debian_apt_dir() {
    if [ -z "${_KIV_DEBIAN_APT_DIR:-}" ]; then
        local suite keyring
        suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?no Debian suite in /etc/os-release}")
        keyring=/usr/share/keyrings/debian-archive-keyring.gpg
        _KIV_DEBIAN_APT_DIR=$(mktemp -d)
        mkdir -p "$_KIV_DEBIAN_APT_DIR/lists/partial" "$_KIV_DEBIAN_APT_DIR/cache/archives/partial"
        local mirror=${KIV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
        {
            echo "deb-src [signed-by=$keyring] $mirror $suite main"
            echo "deb-src [signed-by=$keyring] $mirror $suite-updates main"
            echo "deb-src [signed-by=$keyring] ${mirror%/debian}/debian-security $suite-security main"
        } >"$_KIV_DEBIAN_APT_DIR/sources.list"
        # apt's download user must be able to write the private folders.
        chmod -R a+rwx "$_KIV_DEBIAN_APT_DIR"
        _kiv_debian_apt update -qq >&2
        trap 'rm -rf "$_KIV_DEBIAN_APT_DIR"' EXIT
    fi
    echo "$_KIV_DEBIAN_APT_DIR"
}

_kiv_debian_apt() {
    local command=$1
    shift
    apt-get -o Dir::Etc::SourceList="$_KIV_DEBIAN_APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$_KIV_DEBIAN_APT_DIR/lists" -o Dir::Cache="$_KIV_DEBIAN_APT_DIR/cache" \
        "$command" "$@"
}

kiv_debian_source_version() {
    _kiv_debian_apt_dir >/dev/null
    apt-cache -o Dir::Etc::SourceList="$_KIV_DEBIAN_APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$_KIV_DEBIAN_APT_DIR/lists" -o Dir::Cache="$_KIV_DEBIAN_APT_DIR/cache" \
        showsrc "$1" | awk -v p="$1" '$1 == "Package:" { ours = ($2 == p) } ours && $1 == "Version:" { print $2 }' |
        sort -V | tail -n 1
}

kiv_debian_source() {
    local package=${1%%=*} dest=$2 version=
    [ "$1" = "$package" ] || version=${1#*=}
    command -v dpkg-source >/dev/null || {
        echo "kiv_debian_source: dpkg-source is missing (Debian's dpkg-dev)" >&2
        return 1
    }
    _kiv_debian_apt_dir >/dev/null
    [ -n "$version" ] || version=$(kiv_debian_source_version "$package")
    [ -n "$version" ] || {
        echo "kiv_debian_source: no source package $package" >&2
        return 1
    }
    # Fetched inside the private folder, which apt's download user may write, then moved to DESTDIR.
    local work
    work=$(mktemp -d "$_KIV_DEBIAN_APT_DIR/source.XXXXXX")
    chmod a+rwx "$work"
    (cd "$work" && _kiv_debian_apt source -qq "$package=$version" >&2)
    local upstream=${version#*:}
    upstream=${upstream%-*}
    [ -d "$work/$package-$upstream" ] || {
        echo "kiv_debian_source: $package $version was fetched, but $package-$upstream is not in it" >&2
        return 1
    }
    mkdir -p "$dest"
    rm -rf "${dest:?}/$package-$upstream"
    mv "$work/$package-$upstream" "$dest/"
    rm -rf "$work"
    echo "$dest/$package-$upstream"
}
