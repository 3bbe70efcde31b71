#!/usr/bin/env bash
# Measures kivdb import-cheats and export-cheats on folders of DuckStation files (one per game, 12
# cheats each: a database from kiv-generate-db written out by export-cheats) against kivdb sort of the
# database the import gives, and against the floors of the same run: reading the folder's files, writing
# them all by the core's batch of durable replaces, and writing each plainly; the export also against
# kiv-write-floor (the same files created and written with plain calls, then one syncfs), in pairs that
# take turns. Prints the Markdown tables of bench/CHEAT_FILES_RESULTS.md; pin it to cores nobody else
# builds on:
#
#   taskset -c 11-14 bench/cheat_files_figures.sh > bench/CHEAT_FILES_RESULTS.md
#
# Each time is the best of KIV_BENCH_RUNS runs (default 3); the export against its floor is the median
# of KIV_BENCH_PAIRS pairs (default 7). KIV_BENCH_FILES overrides the file counts, KIV_BENCH_EXPORT_FILES
# the larger counts the export alone is measured at, KIV_BENCH_BUILD the build folder. Progress goes to
# stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KIV_BENCH_BUILD:-$root/build-bench}
counts=${KIV_BENCH_FILES:-"1000 2000 4000 8000"}
export_counts=${KIV_BENCH_EXPORT_FILES:-"25000 50000"}
runs=${KIV_BENCH_RUNS:-3}
pairs=${KIV_BENCH_PAIRS:-7}
jobs=${KIV_BENCH_JOBS:-6}

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-cheat-files.XXXXXX")
trap 'rm -rf "$work"' EXIT

note() { printf '%s\n' "$*" >&2; }

note "building in $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_WINDOW=OFF -DKIV_BUILD_TESTS=OFF >"$work/cmake.log" ||
    { cat "$work/cmake.log" >&2; exit 2; }
make -C "$build" -j"$jobs" kivdb kiv-generate-db kiv-files-floor kiv-write-floor >"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; exit 2; }
kivdb=$build/src/cli/kivdb
generate=$build/bench/kiv-generate-db
floor=$build/bench/kiv-files-floor
write_floor=$build/bench/kiv-write-floor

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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# export_against_floor DB FOLDER: the medians in ms of kivdb export-cheats of DB and of kiv-write-floor
# writing FOLDER's files, each into an empty folder, in $pairs pairs that take turns: "EXPORT FLOOR".
once() {
    rm -rf "$work/out" && mkdir "$work/out" && sync
    local status=0 start
    start=$(micros)
    "$@" >"$work/output" || status=$?
    if ((status > 1)); then
        note "failed ($status): $*"
        exit 1
    fi
    echo $(($(micros) - start))
}
median_ms() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
export_against_floor() {
    local db=$1 folder=$2 pair exported=() written=()
    for ((pair = 0; pair < pairs; pair++)); do
        exported+=("$(once "$kivdb" export-cheats "$db" --all --format duckstation --to "$work/out")")
        written+=("$(once "$write_floor" "$folder" "$work/out")")
    done
    echo "$(median_ms "${exported[@]}") $(median_ms "${written[@]}")"
}
floor_row() { # FILES EXPORT_MS FLOOR_MS
    local r
    r=$(ratio "$2" "$3")
    echo "| $1 | $3 | $2 | $(per_file "$2" "$1") | $r | $(verdict "$r" 1.5) |"
}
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

import_rows=() export_rows=() floor_rows=() large_rows=()
for files in $export_counts; do
    generate "$files"
    read -r export_ms floor_ms < <(export_against_floor "$db" "$folder")
    large_rows+=("$(floor_row "$files" "$export_ms" "$floor_ms")")
    rm -rf "$work/out" "$folder" "$db"
done
for files in $counts; do
    generate "$files"
    written=$(find "$folder" -type f | wc -l)
    printf '.end\r\n' >"$work/empty.inf"

    note "measuring $written files"
    prepare() { rm -f "$work/imported.inf"; }
    import_ms=$(best_ms "$kivdb" import-cheats "$work/empty.inf" "$folder" -o "$work/imported.inf")
    summary=$(tail -n 1 "$work/output")
    prepare() { rm -f "$work/sorted.inf"; }
    sort_ms=$(best_ms "$kivdb" sort "$work/imported.inf" -o "$work/sorted.inf")
    prepare() { :; }
    read_ms=$(best_ms "$floor" read "$folder")
    mb=$(awk -v b="$(stat -c %s "$work/imported.inf")" 'BEGIN { printf "%.1f", b / 1048576 }')
    r=$(ratio "$import_ms" "$sort_ms")
    import_rows+=("| $written | $mb | $read_ms | $sort_ms | $import_ms | $(per_file "$import_ms" "$written") | $r | $(verdict "$r" 2) |")
    note "  $summary"

    prepare() { rm -rf "$work/out"; mkdir "$work/out"; }
    export_ms=$(best_ms "$kivdb" export-cheats "$work/imported.inf" --all --format duckstation --to "$work/out")
    copy_ms=$(best_ms "$floor" copy "$folder" "$work/out")
    plain_ms=$(best_ms "$floor" write "$folder" "$work/out")
    re=$(ratio "$export_ms" "$sort_ms")
    export_rows+=("| $written | $plain_ms | $copy_ms | $sort_ms | $export_ms | $(per_file "$export_ms" "$written") | $(ratio "$export_ms" "$copy_ms") | $re | $(verdict "$re" 2) |")
    read -r export_ms floor_ms < <(export_against_floor "$work/imported.inf" "$folder")
    floor_rows+=("$(floor_row "$written" "$export_ms" "$floor_ms")")
    rm -rf "$work/out" "$folder" "$db"
done

cat <<EOF
# Measured figures: other emulators' cheat files

Run of $(date -u '+%Y-%m-%d %H:%M') UTC on $(nproc) cores, $(uname -sr), commit
$(git -C "$root" rev-parse --short HEAD). Reproduce with
\`taskset -c 11-14 bench/cheat_files_figures.sh > bench/CHEAT_FILES_RESULTS.md\`.
Times are the best of $runs runs of a Release build, in ms. Each folder holds one DuckStation file per
game of \`kiv-generate-db database --games N --cheats-per-game 12\`, written by \`kivdb export-cheats\`
(jokers are not exported and values become options or one cheat each, so the files hold about 12
cheats each). The floors are \`kiv-files-floor read DIR\` (listing and reading every file, nothing
else), \`kiv-files-floor copy DIR OUT\` (reading them and writing them all by the core's batch of durable
replaces) and \`kiv-files-floor write DIR OUT\` (a plain write of each, nothing flushed: what creating
that many files costs at all).

## Import: \`kivdb import-cheats EMPTY DIR -o OUT\` against \`kivdb sort OUT\` (target 2x)

| files | database MiB | read floor ms | kivdb sort ms | import ms | us per file | ratio to sort | within |
|---|---|---|---|---|---|---|---|
$(printf '%s\n' "${import_rows[@]}")

## Export: \`kivdb export-cheats DB --all --format duckstation --to DIR\` (target 2x sort)

| files | plain write floor ms | durable copy floor ms | kivdb sort ms | export ms | us per file | ratio to durable floor | ratio to sort | within |
|---|---|---|---|---|---|---|---|---|
$(printf '%s\n' "${export_rows[@]}")

## Export against the writing floor: \`kiv-write-floor DIR OUT\` (target 1.5x)

Medians of $pairs pairs taking turns, each into an empty folder: the export of every game and
\`kiv-write-floor\` creating and writing the same files with plain calls, then one \`syncfs\`.

| files | writing floor ms | export ms | us per file | ratio | within |
|---|---|---|---|---|---|
$(printf '%s\n' "${floor_rows[@]}" "${large_rows[@]}")
EOF
