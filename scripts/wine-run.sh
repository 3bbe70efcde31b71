#!/usr/bin/env bash
# Runs a program of the Windows cross build under wine, without a display and without wine's own
# messages, in the wine prefix KIV_WINEPREFIX names (the cross build gives its own, inside the build
# tree), else wine's default one. The first run creates the prefix; runs that start at once wait for it.
set -euo pipefail
if [ -n "${KIV_WINEPREFIX:-}" ]; then
    export WINEPREFIX=$KIV_WINEPREFIX
fi
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
prefix=${WINEPREFIX:-$HOME/.wine}
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        [ -f "$prefix/system.reg" ] || wineboot --init >/dev/null 2>&1 || true
    ) 9>"$prefix.lock"
fi
exec wine "$@"
