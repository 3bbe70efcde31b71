#!/usr/bin/env bash
# Writes share/windows/kiv-editor.ico, the icon Windows shows for kiv-editor.exe, from
# share/icons/kiv-editor.svg: one PNG image per size Explorer and the task bar ask for. Run it after
# a change of the icon (it needs rsvg-convert, Debian's librsvg2-bin) and commit the result.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=(16 20 24 32 40 48 64 256)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A little-endian number of 1, 2 or 4 bytes, as printf escapes.
le8() { printf '\\x%02x' $(($1 & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --format png share/icons/kiv-editor.svg >"$work/$size.png"
done
{
    # The header: reserved, type 1 (icon), the number of images.
    printf "$(le16 0)$(le16 1)$(le16 ${#sizes[@]})"
    offset=$((6 + 16 * ${#sizes[@]}))
    for size in "${sizes[@]}"; do
        bytes=$(stat -c %s "$work/$size.png")
        # Width and height (0 stands for 256), no palette, reserved, 1 plane, 32 bits, size, offset.
        printf "$(le8 "$size")$(le8 "$size")$(le8 0)$(le8 0)$(le16 1)$(le16 32)$(le32 "$bytes")$(le32 "$offset")"
        offset=$((offset + bytes))
    done
    for size in "${sizes[@]}"; do
        cat "$work/$size.png"
    done
} >share/windows/kiv-editor.ico
echo share/windows/kiv-editor.ico
