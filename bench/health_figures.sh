#!/usr/bin/env bash
# Measures kivdb lint and search on the generated database of 200,000 games against kivdb check and
# kivdb games of the same run, and the core's lint and search on hostile shapes, and prints the
# Markdown section of bench/RESULTS.md (figures.sh appends it to its own tables):
#
#   bench/health_figures.sh >> bench/RESULTS.md
#
# Each time is the median of KIV_BENCH_RUNS runs (default 5), the commands taking turns, so that a
# busy machine slows each of them alike. KIV_BENCH_BUILD is the build folder, KIV_HEALTH_GAMES the
# number of games. Progress goes to stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KIV_BENCH_BUILD:-$root/build-bench}
runs=${KIV_BENCH_RUNS:-5}
jobs=${KIV_BENCH_JOBS:-6}
games=${KIV_HEALTH_GAMES:-200000}

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-health.XXXXXX")
trap 'rm -rf "$work"' EXIT

note() { printf '%s\n' "$*" >&2; }

note "building in $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_WINDOW=OFF -DKIV_BUILD_TESTS=OFF >"$work/cmake.log" ||
    { cat "$work/cmake.log" >&2; exit 2; }
make -C "$build" -j"$jobs" kivdb kiv-generate-db kivhealth_bench >"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; exit 2; }
kivdb=$build/src/cli/kivdb

db=$work/db.inf
note "generating $games games"
"$build/bench/kiv-generate-db" database --games "$games" --seed 1 "$db"
mb=$(awk -v b="$(stat -c %s "$db")" 'BEGIN { printf "%.1f", b / 1048576 }')

micros() { local t=${EPOCHREALTIME/./}; printf '%s' "$((10#$t))"; }

# The commands to compare, by name; each run of the loop times every one of them once.
declare -A command
names=()
measure() { names+=("$1"); command[$1]=$2; }
measure check "$kivdb check $db"
measure lint "$kivdb lint $db"
measure lint-pcsx "$kivdb lint $db --target pcsx"
measure games "$kivdb games $db"
measure search-infinite "$kivdb search $db infinite"
measure search-health "$kivdb search $db health"
measure search-none "$kivdb search $db zq"
measure codes-address "$kivdb search $db 800A1234 --codes"
measure codes-value "$kivdb search $db 03E7 --codes"

declare -A times
for ((run = 0; run < runs; run++)); do
    note "run $((run + 1)) of $runs"
    for name in "${names[@]}"; do
        sync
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

median_ms() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit ? "yes" : "**no**") }'; }
last_line() { tail -n 1 "$work/$1.txt"; }

check_ms=$(median_ms check) games_ms=$(median_ms games)

note "running the core benchmarks"
"$build/bench/kivhealth_bench" --benchmark_format=csv 2>/dev/null >"$work/core.csv"
# real_time in ms of a benchmark (the csv gives it in the benchmark's unit, ms here)
core_ms() { awk -F, -v n="\"$1\"" '$1 == n { printf "%.1f", $3 }' "$work/core.csv"; }

cat <<EOF

## Lint and search of $games games ($mb MiB), median of $runs runs taking turns

| command | ms | against | ratio | target | within | last line |
|---|---|---|---|---|---|---|
EOF
row() { # row NAME FLOOR_NAME TARGET
    local ms floor r
    ms=$(median_ms "$1") floor=$(median_ms "$2")
    r=$(ratio "$ms" "$floor")
    echo "| \`${command[$1]#"$kivdb "}\` | $ms | \`kivdb $2\` $floor ms | $r | ≤ $3x | $(verdict "$r" "$3") | $(last_line "$1") |" |
        sed "s|$db|DB|g"
}
row lint check 3
row lint-pcsx check 3
row search-infinite games 2
row search-health games 2
row search-none games 2
row codes-address games 2
row codes-value games 2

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
