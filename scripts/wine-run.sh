#!/usr/bin/env bash
# Runs a program of the Windows cross build under wine, without a display (KIV_WINE_DISPLAY=1 keeps the
# caller's) and without wine's own messages, in the wine prefix KIV_WINEPREFIX names (the cross build gives its own, inside the build
# tree), else wine's default one. The first run creates the prefix; runs that start at once wait for it.
# The prefix's wine server stays 30 s after its last program: a server that ends just as a program
# connects fails that program.
set -euo pipefail
if [ -n "${KIV_WINEPREFIX:-}" ]; then
    export WINEPREFIX=$KIV_WINEPREFIX
fi
export WINEDEBUG=-all
[ "${KIV_WINE_DISPLAY:-}" = 1 ] || unset DISPLAY WAYLAND_DISPLAY
# wine gives Windows programs no QT_* variable of the caller's, but turns WINEQT_* into QT_*: the
# window tests' QT_QPA_PLATFORM=offscreen and the like arrive that way. Without a console Qt writes
# its messages, and QtTest its results, to the debugger; they go to the standard streams instead.
for variable in "${!QT_@}"; do
    export "WINE$variable=${!variable}"
done
export WINEQT_FORCE_STDERR_LOGGING=1
# KIV_WINE_DLL_PATH: folders (separated by ":") where the program finds its DLLs.
if [ -n "${KIV_WINE_DLL_PATH:-}" ]; then
    IFS=: read -r -a folders <<<"$KIV_WINE_DLL_PATH"
    WINEPATH=$(printf 'Z:%s;' "${folders[@]}")
    export WINEPATH=${WINEPATH%;}
fi
prefix=${WINEPREFIX:-$HOME/.wine}
mkdir -p "$prefix"
# wineboot copies each of wine's own DLLs into the prefix, over 600 MB; a link to the same file is
# read the same way and keeps a small disk free for the builds.
link_wine_dlls() {
    local system32=$prefix/drive_c/windows/system32 dlls file copy
    for dlls in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows; do
        [ -d "$dlls" ] || continue
        for file in "$dlls"/*; do
            copy=$system32/${file##*/}
            if [ -f "$copy" ] && [ ! -L "$copy" ] && cmp -s "$file" "$copy"; then
                ln -sf "$file" "$copy"
            fi
        done
    done
}
# A new server: the first program starts wine's helper programs, which keep that program's output open
# as long as they run. Started here by a program without output, they hold nothing anyone waits for.
start_server() {
    if wineserver -p30 >/dev/null 2>&1; then
        wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
    fi
}
if [ ! -f "$prefix/.kiv-ready" ]; then
    (
        flock 9
        if [ ! -f "$prefix/.kiv-ready" ]; then
            # Without the lock's descriptor: the server and the helper programs it starts outlive this
            # block, and would hold the lock, and every run waiting for it, as long as they run.
            wineserver -p30 >/dev/null 2>&1 9>&- || true
            wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
            link_wine_dlls
            touch "$prefix/.kiv-ready"
        fi
    ) 9>"$prefix.lock"
fi
start_server
exec wine "$@"
