#!/usr/bin/env bash
# Measures kivdb import-cheats and export-cheats on folders of DuckStation files (one per game, 12
# cheats each: a database from kiv-generate-db written out by export-cheats) against kivdb sort of the
# database the import gives, and against the floors of the same run: for the import, reading the
# folder's files with plain read calls and a durable write of the database's size (kiv-floor DIR -o OUT
# --size BYTES), timed in turns with it, and its peak memory; for the export, writing them all by the
# core's batch of durable replaces, and writing each plainly, and kiv-write-floor (the same files created
# and written with plain calls, then one syncfs) in pairs that take turns, also at larger counts. Prints
# the Markdown tables of bench/CHEAT_FILES_RESULTS.md; pin it to cores nobody else builds on, as
#
#   taskset -c 11-14 bench/cheat_files_figures.sh > bench/CHEAT_FILES_RESULTS.md
#
#
#   bench/cheat_files_figures.sh > bench/CHEAT_FILES_RESULTS.md
#
# The import and its floor take turns, each figure the median of KIV_BENCH_RUNS runs (default 7); every
# other time is the best of as many runs. KIV_BENCH_FILES overrides the file counts,
# KIV_BENCH_EXPORT_FILES the larger counts the export alone is measured at, KIV_BENCH_BUILD the build
# folder. Progress goes to stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KIV_BENCH_BUILD:-$root/build-bench}
counts=${KIV_BENCH_FILES:-"1000 2000 4000 8000"}
export_counts=${KIV_BENCH_EXPORT_FILES:-"25000 50000"}
runs=${KIV_BENCH_RUNS:-7}
jobs=${KIV_BENCH_JOBS:-6}

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-cheat-files.XXXXXX")
trap 'rm -rf "$work"' EXIT

note() { printf '%s\n' "$*" >&2; }

note "building in $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_WINDOW=OFF -DKIV_BUILD_TESTS=OFF >"$work/cmake.log" ||
    { cat "$work/cmake.log" >&2; exit 2; }
make -C "$build" -j"$jobs" kivdb kiv-generate-db kiv-floor kiv-files-floor kiv-write-floor >"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; exit 2; }
kivdb=$build/src/cli/kivdb
generate=$build/bench/kiv-generate-db
floor=$build/bench/kiv-files-floor
readFloor=$build/bench/kiv-floor
writeFloor=$build/bench/kiv-write-floor

[[ -x /usr/bin/time ]] || { printf 'cheat_files_figures.sh needs GNU time (apt-get install time)\n' >&2; exit 2; }

micros() { local t=${EPOCHREALTIME/./}; printf '%s' "$((10#$t))"; }

# best_ms COMMAND...: the best wall time in ms of $runs runs. `prepare` runs before each run, outside
# the time; pending writes are flushed first so that every run starts alike. Exit status 1 (notes
# printed) is a result too.
prepare() { :; }
best_ms() {
    local best= start elapsed status
    for ((run = 0; run < runs; run++)); do
        prepare
        sync
        status=0
        start=$(micros)
        "$@" >"$work/output" || status=$?
        elapsed=$(($(micros) - start))
        if ((status > 1)); then
            note "failed ($status): $*"
            exit 1
        fi
        if [[ -z $best || $elapsed -lt $best ]]; then best=$elapsed; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

# inTurns NAME COMMAND NAME COMMAND: the median wall times in ms of $runs runs of each, taking turns, in
# ms_NAME; `prepare` runs before each run, outside the time.
inTurns() {
    local -a first=() second=()
    local start status
    for ((run = 0; run < runs; run++)); do
        for which in 1 2; do
            prepare
            sync
            status=0
            start=$(micros)
            if ((which == 1)); then eval "$2" >"$work/output" || status=$?; else eval "$4" >/dev/null || status=$?; fi
            if ((status > 1)); then
                note "failed ($status)"
                exit 1
            fi
            if ((which == 1)); then first+=("$(($(micros) - start))"); else second+=("$(($(micros) - start))"); fi
        done
    done
    printf -v "ms_$1" '%s' "$(printf '%s\n' "${first[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }')"
    printf -v "ms_$3" '%s' "$(printf '%s\n' "${second[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }')"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
per_file() { awk -v ms="$1" -v n="$2" 'BEGIN { printf "%.0f", ms * 1000 / n }'; }
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit ? "yes" : "**no**") }'; }

# generate FILES: the database of FILES games of 12 cheats in $db and their DuckStation files in $folder.
generate() {
    note "generating $1 games of 12 cheats and their DuckStation files"
    db=$work/db-$1.inf folder=$work/files-$1
    "$generate" database --games "$1" --cheats-per-game 12 --seed 1 "$db"
    mkdir -p "$folder"
    "$kivdb" export-cheats "$db" --all --format duckstation --to "$folder" >/dev/null || (($? == 1))
}

# floorRow FILES DB FOLDER: the export of DB into an empty folder against kiv-write-floor writing FOLDER's
# files, medians of $runs runs taking turns, as a row of the table.
floorRow() {
    prepare() { rm -rf "$work/out"; mkdir "$work/out"; }
    inTurns export "\"$kivdb\" export-cheats \"$2\" --all --format duckstation --to \"$work/out\"" \
        written "\"$writeFloor\" \"$3\" \"$work/out\""
    local r
    r=$(ratio "$ms_export" "$ms_written")
    echo "| $1 | $ms_written | $ms_export | $(per_file "$ms_export" "$1") | $r | $(verdict "$r" 1.5) |"
}

import_rows=() export_rows=() floor_rows=()
for files in $counts; do
    generate "$files"
    written=$(find "$folder" -type f | wc -l)
    printf '.end\r\n' >"$work/empty.inf"

    note "measuring $written files"
    prepare() { rm -f "$work/imported.inf"; }
    "$kivdb" import-cheats "$work/empty.inf" "$folder" -o "$work/imported.inf" >/dev/null || (($? == 1))
    bytes=$(stat -c %s "$work/imported.inf")
    inTurns import "\"$kivdb\" import-cheats \"$work/empty.inf\" \"$folder\" -o \"$work/imported.inf\"" \
        floor "\"$readFloor\" -o \"$work/floor.out\" --size $bytes \"$folder\""
    import_ms=$ms_import
    summary=$(tail -n 1 "$work/output")
    prepare() { rm -f "$work/sorted.inf"; }
    sort_ms=$(best_ms "$kivdb" sort "$work/imported.inf" -o "$work/sorted.inf")
    prepare() { rm -f "$work/imported.inf"; }
    peak_kib=$( { /usr/bin/time -f '%M' "$kivdb" import-cheats "$work/empty.inf" "$folder" -o "$work/imported.inf" >/dev/null || true; } 2>&1 | tail -n 1)
    read_bytes=$(du -sb --apparent-size "$folder" | cut -f1)
    peak=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')
    limit=$(awk -v b="$read_bytes" 'BEGIN { printf "%.1f", 3 * b / 1048576 + 50 }')
    mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')
    r=$(ratio "$import_ms" "$ms_floor")
    import_rows+=("| $written | $mb | $ms_floor | $import_ms | $(per_file "$import_ms" "$written") | $r | $(verdict "$r" 1.5) | $sort_ms | $(ratio "$import_ms" "$sort_ms") | $peak | $limit | $(verdict "$peak" "$limit") |")
    note "  $summary"

    prepare() { rm -rf "$work/out"; mkdir "$work/out"; }
    export_ms=$(best_ms "$kivdb" export-cheats "$work/imported.inf" --all --format duckstation --to "$work/out")
    copy_ms=$(best_ms "$floor" copy "$folder" "$work/out")
    plain_ms=$(best_ms "$floor" write "$folder" "$work/out")
    re=$(ratio "$export_ms" "$sort_ms")
    export_rows+=("| $written | $plain_ms | $copy_ms | $sort_ms | $export_ms | $(per_file "$export_ms" "$written") | $(ratio "$export_ms" "$copy_ms") | $re | $(verdict "$re" 2) |")
    floor_rows+=("$(floorRow "$written" "$work/imported.inf" "$folder")")
    rm -rf "$work/out" "$folder" "$db"
done
for files in $export_counts; do
    generate "$files"
    floor_rows+=("$(floorRow "$files" "$db" "$folder")")
    rm -rf "$work/out" "$folder" "$db"
done

cat <<EOF
# Measured figures: other emulators' cheat files

Run of $(date -u '+%Y-%m-%d %H:%M') UTC on $(nproc) cores, $(uname -sr), commit
$(git -C "$root" rev-parse --short HEAD). Reproduce with \`bench/cheat_files_figures.sh > bench/CHEAT_FILES_RESULTS.md\`.
Times are of a Release build, in ms: the import's and its floor's medians of $runs runs taking turns,
the others the best of $runs runs. Each folder holds one DuckStation file per
game of \`kiv-generate-db database --games N --cheats-per-game 12\`, written by \`kivdb export-cheats\`
(jokers are not exported and values become options or one cheat each, so the files hold about 12
cheats each). The export's floors are \`kiv-files-floor copy DIR OUT\` (reading the files and writing them
all by the core's batch of durable replaces) and \`kiv-files-floor write DIR OUT\` (a plain write of each,
nothing flushed: what creating that many files costs at all), and \`kiv-write-floor\` below.

## Import: \`kivdb import-cheats EMPTY DIR -o OUT\` against its floor (target 1.5x) and \`kivdb sort OUT\`

The floor is \`kiv-floor -o OUT --size BYTES DIR\`: every file of the folder read with plain read calls
into fresh memory, on one thread, and a durable write of as many bytes as the database the import
writes; medians of $runs runs taking turns with the import. Peak memory is the import's maximum resident
size, against 3x the bytes of the files plus 50 MiB.

| files | database MiB | floor ms | import ms | us per file | ratio to floor | within | kivdb sort ms | ratio to sort | peak MiB | limit MiB | within |
|---|---|---|---|---|---|---|---|---|---|---|---|
$(printf '%s\n' "${import_rows[@]}")

## Export: \`kivdb export-cheats DB --all --format duckstation --to DIR\` (target 2x sort)

| files | plain write floor ms | durable copy floor ms | kivdb sort ms | export ms | us per file | ratio to durable floor | ratio to sort | within |
|---|---|---|---|---|---|---|---|---|
$(printf '%s\n' "${export_rows[@]}")

## Export against the writing floor: \`kiv-write-floor DIR OUT\` (target 1.5x)

Medians of $runs runs taking turns, each into an empty folder: the export of every game and
\`kiv-write-floor\` creating and writing the same files with plain calls, then one \`syncfs\`.

| files | writing floor ms | export ms | us per file | ratio | within |
|---|---|---|---|---|---|
$(printf '%s\n' "${floor_rows[@]}")
EOF
