#!/usr/bin/env bash
# Measures kivdb lint and search on generated databases of growing size: lint against kivdb check, and
# search against ripgrep on the same single file (`rg -i -F -c`, and for a code value also `rg -F -c`,
# which compares letter case and so has less to do), all commands of a size in turns; then the core's
# lint and search on hostile shapes. Prints the Markdown section of bench/RESULTS.md (figures.sh appends
# it to its own tables):
#
#   taskset -c 11-14 bench/health_figures.sh >> bench/RESULTS.md
#
# Each time is the median of KIV_BENCH_RUNS runs (default 7), the commands taking turns, so that a
# busy machine slows each of them alike. KIV_BENCH_BUILD is the build folder, KIV_HEALTH_SIZES the game
# counts. ripgrep (Debian's package ripgrep) is needed. Progress goes to stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KIV_BENCH_BUILD:-$root/build-bench}
runs=${KIV_BENCH_RUNS:-7}
jobs=${KIV_BENCH_JOBS:-6}
sizes=${KIV_HEALTH_SIZES:-"12500 50000 200000"}

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-health.XXXXXX")
trap 'rm -rf "$work"' EXIT

note() { printf '%s\n' "$*" >&2; }

command -v rg >/dev/null || { note "health_figures.sh needs ripgrep (apt-get install ripgrep)"; exit 2; }

note "building in $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_WINDOW=OFF -DKIV_BUILD_TESTS=OFF >"$work/cmake.log" ||
    { cat "$work/cmake.log" >&2; exit 2; }
make -C "$build" -j"$jobs" kivdb kiv-generate-db kivhealth_bench >"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; exit 2; }
kivdb=$build/src/cli/kivdb

micros() { local t=${EPOCHREALTIME/./}; printf '%s' "$((10#$t))"; }
median_ms() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Each command of the table beside what it is measured against.
pairs=(lint search-word search-none codes-address codes-address-case codes-value codes-value-case)
declare -A measured=([lint]=lint [search-word]=search-word [search-none]=search-none
    [codes-address]=codes-address [codes-address-case]=codes-address [codes-value]=codes-value
    [codes-value-case]=codes-value)
declare -A against=([lint]=check [search-word]=rg-word [search-none]=rg-none [codes-address]=rg-address
    [codes-address-case]=rg-address-case [codes-value]=rg-value [codes-value-case]=rg-value-case)
declare -A cells=() lastLine=()
header="" rule=""
for games in $sizes; do
    db=$work/db-$games.inf
    note "generating $games games"
    "$build/bench/kiv-generate-db" database --games "$games" --seed 1 "$db"
    declare -A command=(
        [check]="$kivdb check $db" [lint]="$kivdb lint $db"
        [search-word]="$kivdb search $db infinite" [rg-word]="rg -i -F -c infinite $db"
        [search-none]="$kivdb search $db zq" [rg-none]="rg -i -F -c zq $db"
        [codes-address]="$kivdb search $db 800A1234 --codes" [rg-address]="rg -i -F -c 800A1234 $db"
        [rg-address-case]="rg -F -c 800A1234 $db"
        [codes-value]="$kivdb search $db 03E7 --codes" [rg-value]="rg -i -F -c 03E7 $db"
        [rg-value-case]="rg -F -c 03E7 $db"
    )
    declare -A times=()
    for ((run = 0; run < runs; run++)); do
        note "  run $((run + 1)) of $runs"
        for name in "${!command[@]}"; do
            status=0
            start=$(micros)
            ${command[$name]} >"$work/$name.txt" || status=$?
            elapsed=$(($(micros) - start))
            if ((status > 1)); then
                note "failed ($status): ${command[$name]}"
                exit 1
            fi
            times[$name]+="$elapsed "
        done
    done
    for name in "${pairs[@]}"; do
        ms=$(median_ms "${times[${measured[$name]}]}") floor=$(median_ms "${times[${against[$name]}]}")
        cells[$name]+=" $ms / $floor = $(ratio "$ms" "$floor")x |"
        lastLine[$name]=$(tail -n 1 "$work/${measured[$name]}.txt")
    done
    mb=$(awk -v b="$(stat -c %s "$db")" 'BEGIN { printf "%.0f", b / 1048576 }')
    header+=" $games games ($mb MiB) |"
    rule+="---|"
    rm -f "$db"
    unset command times
done

cat <<EOF

## Lint against check, search against ripgrep, in ms (medians of $runs runs taking turns)

Each cell: the command / what it is measured against = the ratio. The search prints every cheat it
finds (key, listed name and line); ripgrep only counts the lines that hold the text. With \`-i\`
ripgrep ignores letter case as the search does; without it, it compares letter case and has less to do.

| command | against |$header target | last line at the largest size |
|---|---|$rule---|---|
| \`kivdb lint DB\` | \`kivdb check DB\` |${cells[lint]} ≤ 1.2x | ${lastLine[lint]} |
| \`kivdb search DB infinite\` (a word in most games) | \`rg -i -F -c infinite DB\` |${cells[search-word]} ≤ 1x | ${lastLine[search-word]} |
| \`kivdb search DB zq\` (found nowhere) | \`rg -i -F -c zq DB\` |${cells[search-none]} ≤ 1x | ${lastLine[search-none]} |
| \`kivdb search DB 800A1234 --codes\` (a rare value) | \`rg -i -F -c 800A1234 DB\` |${cells[codes-address]} ≤ 1x | ${lastLine[codes-address]} |
| the same | \`rg -F -c 800A1234 DB\` |${cells[codes-address-case]} ≤ 1x | |
| \`kivdb search DB 03E7 --codes\` (a value in most games) | \`rg -i -F -c 03E7 DB\` |${cells[codes-value]} | ${lastLine[codes-value]} |
| the same | \`rg -F -c 03E7 DB\` |${cells[codes-value-case]} | |
EOF

note "running the core benchmarks"
"$build/bench/kivhealth_bench" --benchmark_format=csv 2>/dev/null >"$work/core.csv"
# real_time in ms of a benchmark (the csv gives it in the benchmark's unit, ms here)
core_ms() { awk -F, -v n="\"$1\"" '$1 == n { printf "%.1f", $3 }' "$work/core.csv"; }

cat <<EOF

The core as a window calls it on the text it holds (Google Benchmark, \`kivhealth_bench\`), ms:

| what | 12,500 games | 50,000 games | 200,000 games |
|---|---|---|---|
| lint | $(core_ms BM_Lint/12500) | $(core_ms BM_Lint/50000) | $(core_ms BM_Lint/200000) |
| search "infinite" | $(core_ms BM_SearchNames/12500) | $(core_ms BM_SearchNames/50000) | $(core_ms BM_SearchNames/200000) |
| search --codes 800A1234 | $(core_ms BM_SearchCodes/12500) | $(core_ms BM_SearchCodes/50000) | $(core_ms BM_SearchCodes/200000) |

Hostile shapes (the core; N games, cheats or bytes growing 4x a step), ms:

| shape | smallest N | ms | largest N | ms | growth per 4x step |
|---|---|---|---|---|---|
EOF
hostile() { # hostile BENCHMARK LABEL
    local first last
    first=$(awk -F, -v n="\"$1/" 'index($1, n) == 1 && $1 !~ /_(BigO|RMS)"$/ { print; exit }' "$work/core.csv")
    last=$(awk -F, -v n="\"$1/" 'index($1, n) == 1 && $1 !~ /_(BigO|RMS)"$/ { l = $0 } END { print l }' "$work/core.csv")
    awk -F, -v label="$2" -v first="$first" -v last="$last" 'BEGIN {
        split(first, f, ","); split(last, l, ",");
        nf = f[1]; sub(/.*\//, "", nf); sub(/"/, "", nf); nl = l[1]; sub(/.*\//, "", nl); sub(/"/, "", nl);
        steps = log(nl / nf) / log(4);
        printf "| %s | %s | %.2f | %s | %.1f | %.1fx |\n", label, nf, f[3], nl, l[3], exp(log(l[3] / f[3]) / steps) }'
}
hostile lintHostile/HostileOneId "lint: every game under one ID"
hostile lintHostile/HostileNestedIds "lint: IDs that begin each other (SLUS-1, SLUS-10, ...)"
hostile lintHostile/HostileOneKey "lint: every game under one key"
hostile lintHostile/HostileHashHeader "lint: a header line of N \"#\""
hostile lintHostile/HostileHugeBlock "lint: one game of N cheats, one name, one address"
hostile searchHostile/HostileSearchHugeBlock "search: the text in every code line of a huge game"
hostile searchHostile/HostileSearchHugeBlockCodes "search --codes: a hit in every cheat of a huge game"
hostile searchHostile/HostileSearchHugeLine "search: one line of N bytes"
echo
echo "A growth of 4x a step is linear; a quadratic shape would grow 16x a step."
