#!/usr/bin/env bash
# Packs a Windows build with the editor into its release zip (cpack: everything `cmake --install`
# installs) and starts the zip's editor under wine, on a virtual display and in a wine prefix of its
# own, from the zip's folder as a user would: passes when its window shows the zip's sample database
# (the title names codelist.inf) within a minute. Prints the zip's path as the last line.
#   scripts/pack-windows-zip.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$1" && cpack -G ZIP) >&2
zip=$(realpath "$1"/kiv-cheat-database-editor-*-windows-x64.zip)
work=$(mktemp -d)
display_pid=
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
unzip -q "$zip" -d "$work"
folder=$(echo "$work"/kiv-cheat-database-editor-*)

export KIV_WINEPREFIX=$work/prefix
# A program that dies opens no crash dialog that would wait for a click.
export WINEDLLOVERRIDES=winedbg.exe=d
bash "$root/scripts/wine-run.sh" cmd.exe /c exit
# The disclaimer counts as read, so that the main window comes up on its own.
settings="$work/prefix/drive_c/users/$(id -un)/AppData/Roaming/KIV Cheat Database Editor"
mkdir -p "$settings"
printf '[Settings]\r\nDisclaimer=False\r\n' >"$settings/KIV Cheat Database Editor.ini"

Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
display_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
(cd "$folder" && KIV_WINE_DISPLAY=1 bash "$root/scripts/wine-run.sh" kiv-editor.exe) >"$work/editor.log" 2>&1 &
editor_pid=$!
disown
for _ in $(seq 60); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"codelist.inf - KIV Cheat Database Editor'; then
        echo "$(basename "$zip"): kiv-editor.exe shows the sample database under wine" >&2
        echo "$zip"
        exit 0
    fi
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 1
done
echo "$(basename "$zip"): kiv-editor.exe showed no window on codelist.inf" >&2
cat "$work/editor.log" >&2
exit 1
