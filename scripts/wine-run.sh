#!/usr/bin/env bash
# Runs a program of the Windows cross build under wine, without a display and without wine's own
# messages, in the wine prefix KIV_WINEPREFIX names (the cross build gives its own, inside the build
# tree), else wine's default one. The first run creates the prefix; runs that start at once wait for it.
# The prefix's wine server stays 30 s after its last program: a server that ends just as a program
# connects fails that program.
set -euo pipefail
if [ -n "${KIV_WINEPREFIX:-}" ]; then
    export WINEPREFIX=$KIV_WINEPREFIX
fi
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
prefix=${WINEPREFIX:-$HOME/.wine}
mkdir -p "$prefix"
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
            wineserver -p30 >/dev/null 2>&1 || true
            wineboot --init </dev/null >/dev/null 2>&1 || true
            touch "$prefix/.kiv-ready"
        fi
    ) 9>"$prefix.lock"
fi
start_server
exec wine "$@"
