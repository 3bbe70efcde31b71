#!/usr/bin/env bash
# kivdb of the Windows build, under wine, against kivdb of the Linux build: the same commands on the
# same databases must print the same bytes, end with the same status and write the same files. The
# databases are the bundled sample, generated ones (with the Linux build's kiv-generate-db) and the
# corpus (../shared/corpus) when it is there.
#   scripts/compare-windows-output.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_kivdb=$(realpath "$1")/src/cli/kivdb
windows_build=$(realpath "$2")
windows_kivdb=$windows_build/src/cli/kivdb.exe
generator=$(realpath "$1")/bench/kiv-generate-db
export KIV_WINEPREFIX=${KIV_WINEPREFIX:-$windows_build/wine-prefix}
# Wine takes the words of the command line in the locale's character set.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inputs=$work/inputs
mkdir "$inputs"
cp "$root/share/codelist.inf" "$inputs/sample.inf"
databases=(sample.inf)
if [ -x "$generator" ]; then
    "$generator" database --games 3000 --seed 7 "$inputs/generated.inf" >/dev/null
    "$generator" database --games 3000 --seed 8 --shared-with 7 "$inputs/shared.inf" >/dev/null
    "$generator" page --rows 300 --seed 7 "$inputs/page.html" >/dev/null
    databases+=(generated.inf shared.inf)
else
    echo "no $generator: the generated databases are left out"
fi
corpus=$root/../shared/corpus
if [ -d "$corpus" ]; then
    for database in "$corpus"/*.inf; do
        cp "$database" "$inputs/corpus-$(basename "$database")"
        databases+=("corpus-$(basename "$database")")
    done
else
    echo "no corpus at $corpus: it is left out"
fi
printf 'BOOT = cdrom:\\SLUS_012.34;1\r\nTCB = 4\r\n' >"$inputs/system.cnf"
# Other emulators' cheat files: the corpus's DuckStation sample, and the sample database in each format
# the Linux kivdb writes.
mkdir "$inputs/cheat-files"
if [ -d "$corpus/duckstation-sample" ]; then
    cp -r "$corpus/duckstation-sample" "$inputs/duckstation-sample"
    chmod -R u+w "$inputs/duckstation-sample"
fi
for format in duckstation libretro pcsx; do
    mkdir "$inputs/cheat-files/$format"
    # It ends with 1 when the format cannot carry all of a cheat; the files are written all the same.
    (cd "$inputs/cheat-files/$format" && "$linux_kivdb" export-cheats ../../sample.inf --all --format "$format" \
        >/dev/null) || [ $? -eq 1 ]
done

commands=0
different=0
# Runs a command for one side, in an empty folder of its own (the inputs are ../inputs/...).
run_side() {
    local side=$1
    shift
    rm -rf "${work:?}/$side"
    mkdir "$work/$side"
    local status=0
    (cd "$work/$side" && "$@" >"../$side.out" 2>"../$side.err") || status=$?
    echo "$status" >"$work/$side.status"
}

# What differs between the two runs (printed, status, files written), or nothing.
difference() {
    local what
    for what in out err status; do
        if ! cmp -s "$work/linux.$what" "$work/windows.$what"; then
            echo "$what"
            return
        fi
    done
    diff -r "$work/linux" "$work/windows" >/dev/null || echo "files written"
}

# Runs one kivdb command in each build and compares what each printed, its status and the files it
# wrote. Wine on a loaded machine now and then fails to start a program or loses its output: a
# difference is looked at again with a second run of the Windows side, and counted when it stays.
compare() {
    commands=$((commands + 1))
    run_side linux "$linux_kivdb" "$@"
    run_side windows "$root/scripts/wine-run.sh" "$windows_kivdb" "$@"
    local what
    what=$(difference)
    if [ -n "$what" ]; then
        run_side windows "$root/scripts/wine-run.sh" "$windows_kivdb" "$@"
        if [ -z "$(difference)" ]; then
            echo "wine differed once ($what), its second run agreed: kivdb $*"
            return
        fi
    fi
    what=$(difference)
    [ -n "$what" ] || return 0
    echo "DIFFERENT ($what): kivdb $*"
    if [ "$what" = "files written" ]; then
        diff -rq "$work/linux" "$work/windows" | head -n 10 || true
    else
        diff <(head -c 2000 "$work/linux.$what") <(head -c 2000 "$work/windows.$what") | head -n 10 || true
    fi
    different=$((different + 1))
}

# The key of a listed game ("name<TAB>ID").
key_of() { printf '%s#%s' "${1%%$'\t'*}" "${1#*$'\t'}"; }

for database in "${databases[@]}"; do
    db=../inputs/$database
    other=../inputs/sample.inf
    [ "$database" = generated.inf ] && other=../inputs/shared.inf
    compare games "$db"
    for region in NTSC PAL JAP; do
        compare games "$db" --region "$region"
    done
    compare games "$db" --find "the"
    compare check "$db"
    compare lint "$db"
    compare lint "$db" --target duckstation
    compare search "$db" "life"
    compare search "$db" "8009" --codes
    compare sort "$db" -o sorted.inf
    compare merge "$db" "$other" -o merged.inf
    compare merge "$db" "$other" --plan
    compare cheats "$db" "No Such Game#SLUS-99999"
    compare add "$db" --name "Zz Windows" --id "SLUS-99998" --description "Joker" --code "D0010000 ????" \
        --extension '$0000 Nothing' --joker reversed -o new-game.inf
    if [ -f "$inputs/page.html" ]; then
        compare import "$db" ../inputs/page.html --id SLUS-99997 --title "Imported" --wildcards -o imported.inf
    fi
    # The game commands for the first, middle and last game; on the large databases for the middle one
    # only, as each reads the whole database again.
    mapfile -t listed < <("$linux_kivdb" games "$inputs/$database")
    count=${#listed[@]}
    rows=("${listed[$((count / 2))]}")
    if [ "$count" -lt 5000 ]; then
        rows+=("${listed[0]}" "${listed[$((count - 1))]}")
        for format in duckstation libretro pcsx; do
            compare import-cheats "$db" "../inputs/cheat-files/$format" -o imported-cheats.inf
        done
    fi
    for row in "${rows[@]}"; do
        key=$(key_of "$row")
        compare cheats "$db" "$key"
        cheat=$("$linux_kivdb" cheats "$inputs/$database" "$key" | head -n 1)
        if [ -n "$cheat" ]; then
            compare show "$db" "$key" "$cheat"
            compare remove "$db" "$key" "$cheat" -o removed.inf
        fi
        compare export "$db" "$key" game
        compare export-cheats "$db" "$key" --format pcsx
        compare delete "$db" "$key" -o deleted.inf
        compare add "$db" --name "${row%%$'\t'*}" --id "${row#*$'\t'}" --description "Compared\\Lives" \
            --code "80010000 0001" -o added.inf
    done
done
# A file for every game (a durable write each): on the sample only.
compare export-cheats ../inputs/sample.inf --all --format libretro
if [ -d "$inputs/duckstation-sample" ]; then
    compare import-cheats ../inputs/sample.inf ../inputs/duckstation-sample --format duckstation -o imported.inf
fi
if [ -f "$inputs/page.html" ]; then
    compare title ../inputs/page.html
fi
compare discid ../inputs/system.cnf
# Files named outside ASCII in the messages and report lines: the same UTF-8 names on both systems.
named="$inputs/été 日本"
mkdir "$named"
cp "$inputs/sample.inf" "$named/sample.inf"
printf 'Codes I collected.\n' >"$named/notes.txt"
compare games "../inputs/été 日本/none.inf"
compare import-cheats "../inputs/été 日本/sample.inf" "../inputs/été 日本/notes.txt" -o imported.inf
compare export-cheats "../inputs/été 日本/sample.inf" --all --format pcsx --to "../inputs/été 日本/none"

echo "$commands kivdb commands on ${#databases[@]} databases: $different with different results"
[ "$different" -eq 0 ]
