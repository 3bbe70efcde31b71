#!/usr/bin/env bash
# kiv_debian_source PACKAGE DESTDIR: Debian's source package PACKAGE (or PACKAGE=VERSION), fetched
# with apt's own client and unpacked (its Debian patches applied) as the folder DESTDIR. Sourced by
# the scripts that build libraries for Windows from Debian's sources.
#
# apt runs under a private configuration: a sources list of its own, with a deb-src entry for each
# deb entry of the machine (same archives, suites, components and keys), and lists and cache
# folders of its own. The machine's apt setup and package lists stay as they were, and neither root
# nor a change of /etc/apt is needed.

# The machine's deb entries as deb-src entries, FOLDER/machine.list for the one-line form and
# FOLDER/machine.sources for the deb822 form (a stanza of Types deb, enabled, becomes deb-src).
kiv_debian_source_entries() {
    local folder=$1 list part
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$list"
    done >"$folder/machine.list"
    for part in /etc/apt/sources.list.d/*.sources; do
        [ -f "$part" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
                 sub(/^\n/, "")
                 print
             }' "$part"
    done >"$folder/machine.sources"
    grep -q 'deb-src' "$folder/machine.list" "$folder/machine.sources"
}

kiv_debian_source() {
    local package=$1 destdir=$2
    if [ -z "$package" ] || [ -z "$destdir" ]; then
        echo "kiv_debian_source PACKAGE DESTDIR" >&2
        return 2
    fi
    local work
    work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-debian-source-XXXXXX") || return 1
    mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/download"
    if ! kiv_debian_source_entries "$work/parts"; then
        echo "kiv_debian_source: the machine's apt sources hold no deb entry to take the sources from" >&2
        rm -rf "$work"
        return 1
    fi
    : >"$work/sources.list"
    local apt=(apt-get -q
        -o Dir::Etc::SourceList="$work/sources.list"
        -o Dir::Etc::SourceParts="$work/parts"
        -o Dir::State::Lists="$work/lists"
        -o Dir::Cache="$work/cache"
        -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache=""
        # The download folder belongs to whoever runs this; apt's download user may not reach it.
        -o APT::Sandbox::User="$(id -un)")
    local status=0
    if "${apt[@]}" update >"$work/update.log" 2>&1; then
        rm -rf "$destdir"
        mkdir -p "$(dirname "$destdir")"
        # --download-only, then dpkg-source: the tree lands exactly at DESTDIR.
        if (cd "$work/download" && "${apt[@]}" source --download-only "$package") >"$work/source.log" 2>&1; then
            local dsc
            dsc=$(ls "$work/download"/*.dsc)
            dpkg-source -x "$dsc" "$destdir" >"$work/unpack.log" 2>&1 || status=$?
            [ $status -eq 0 ] || cat "$work/unpack.log" >&2
        else
            status=1
            cat "$work/source.log" >&2
        fi
    else
        status=1
        cat "$work/update.log" >&2
    fi
    rm -rf "$work"
    return $status
}
