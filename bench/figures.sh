#!/usr/bin/env bash
# Measures kivdb on generated databases of 12,500 to 200,000 games against the floors of the same run
# (grep of the header lines, a durable dd copy, and kiv-floor: reading the files into fresh memory and
# writing the result's size durably) and prints the Markdown tables of bench/RESULTS.md:
#
#   bench/figures.sh > bench/RESULTS.md
#
# Each time is the median of KIV_BENCH_RUNS runs (default 5); a command and its floors run in turns, one
# run of each per round, so that the load of the machine falls on all of them alike. Peak memory is that
# of one extra run under /usr/bin/time. KIV_BENCH_SIZES overrides the game counts, KIV_BENCH_BUILD the
# build folder. Progress goes to stderr. On a shared machine, pin it to cores of its own:
# `taskset -c 11-14 bench/figures.sh`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KIV_BENCH_BUILD:-$root/build-bench}
sizes=${KIV_BENCH_SIZES:-"12500 25000 50000 100000 200000"}
runs=${KIV_BENCH_RUNS:-5}
jobs=${KIV_BENCH_JOBS:-6}

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-figures.XXXXXX")
trap 'rm -rf "$work"' EXIT

note() { printf '%s\n' "$*" >&2; }

[[ -x /usr/bin/time ]] || { note "figures.sh needs GNU time (apt-get install time)"; exit 2; }

note "building in $build (Release)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_WINDOW=OFF -DKIV_BUILD_TESTS=OFF >"$work/cmake.log" ||
    { cat "$work/cmake.log" >&2; exit 2; }
make -C "$build" -j"$jobs" kivdb kiv-generate-db kiv-floor kivcore_bench >"$work/make.log" 2>&1 ||
    { cat "$work/make.log" >&2; exit 2; }
kivdb=$build/src/cli/kivdb
generate=$build/bench/kiv-generate-db
floor=$build/bench/kiv-floor
core_bench=$build/bench/kivcore_bench

micros() { local t=${EPOCHREALTIME/./}; printf '%s' "$((10#$t))"; }

# timed OUTPUT COMMAND...: one run, printing into OUTPUT; its wall time in microseconds. The files a run
# writes (listed in `clean`) are removed first and pending writes are flushed, so every run starts alike.
# Exit status 1 (problems found, as check reports them) is a result too.
clean=()
timed() {
    local output=$1 start elapsed status=0
    shift
    rm -f "${clean[@]}"
    sync
    start=$(micros)
    "$@" >"$output" || status=$?
    elapsed=$(($(micros) - start))
    if ((status > 1)); then
        note "failed ($status): $*"
        exit 1
    fi
    printf '%s' "$elapsed"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }

# median_ms OUTPUT COMMAND...: the median wall time in ms of $runs runs.
median_ms() {
    local -a times=()
    for ((run = 0; run < runs; run++)); do times+=("$(timed "$@")"); done
    median "${times[@]}"
}

# interleaved NAME... : runs the commands of the arrays cmd_NAME (output in out_NAME) in turns, $runs
# rounds, and sets ms_NAME to the median of each.
interleaved() {
    local name round
    declare -A times=()
    for ((round = 0; round < runs; round++)); do
        for name in "$@"; do
            local -n command=cmd_$name output=out_$name
            times[$name]+=" $(timed "$output" "${command[@]}")"
        done
    done
    for name in "$@"; do
        # shellcheck disable=SC2086 # the times are words
        printf -v "ms_$name" '%s' "$(median ${times[$name]})"
    done
}

# peak_mb COMMAND...: the peak resident memory of one run, in MiB.
peak_mb() {
    rm -f "${clean[@]}"
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null || (($? == 1))
    # The last line: GNU time puts "Command exited with non-zero status 1" before it.
    awk 'END { printf "%.1f", $1 / 1024 }' "$work/peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
megabytes() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; } # MiB
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { print (r <= limit ? "yes" : "**no**") }'; }
has_command() { "$kivdb" --help | grep -q "kivdb $1 "; }

database() { # database GAMES: generates (once) the open database and its merge partner
    local games=$1
    if [[ ! -f $work/open-$games.inf ]]; then
        note "generating $games games"
        "$generate" database --games "$games" --seed 1 "$work/open-$games.inf"
        "$generate" database --games "$games" --seed 2 --shared-with 1 "$work/merged-$games.inf"
    fi
}

listing_rows=() sort_rows=() merge_rows=() memory_rows=()
for games in $sizes; do
    database "$games"
    db=$work/open-$games.inf other=$work/merged-$games.inf out=$work/out.inf copy=$work/copy.inf
    mb=$(megabytes "$db")
    note "measuring $games games ($mb MiB)"

    clean=()
    cmd_grep=(grep -a '^#' "$db") out_grep=$work/grep.txt
    cmd_read=("$floor" "$db") out_read=/dev/null
    cmd_games=("$kivdb" games "$db") out_games=$work/games.txt
    interleaved grep read games
    cmp -s <(iconv -f UTF-8 -t WINDOWS-1252 "$work/games.txt" | tr '\t' '#') <(cut -c2- "$work/grep.txt" | tr -d '\r') ||
        { note "kivdb games and grep disagree on $db"; exit 1; }
    r=$(ratio "$ms_games" "$ms_grep")
    listing_rows+=("| $games | $mb | $ms_grep | $ms_read | $ms_games | $r | $(verdict "$r" 1.5) |")

    # The floors write as many bytes as the commands do.
    clean=("$out" "$copy")
    "$kivdb" sort "$db" -o "$out"
    sorted_size=$(stat -c %s "$out")
    "$kivdb" merge "$db" "$other" -o "$out"
    merged_size=$(stat -c %s "$out")
    cmd_dd=(dd if="$db" of="$copy" bs=4M conv=fsync status=none) out_dd=/dev/null
    cmd_sortfloor=("$floor" -o "$out" --size "$sorted_size" "$db") out_sortfloor=/dev/null
    cmd_sort=("$kivdb" sort "$db" -o "$out") out_sort=/dev/null
    cmd_mergefloor=("$floor" -o "$out" --size "$merged_size" "$db" "$other") out_mergefloor=/dev/null
    cmd_merge=("$kivdb" merge "$db" "$other" -o "$out") out_merge=/dev/null
    cmd_plan=("$kivdb" merge "$db" "$other" --plan) out_plan=$work/plan.txt
    interleaved dd sortfloor sort mergefloor merge plan
    rs=$(ratio "$ms_sort" "$ms_sortfloor") rm_=$(ratio "$ms_merge" "$ms_mergefloor") rp=$(ratio "$ms_plan" "$ms_merge")
    sort_rows+=("| $games | $mb | $ms_dd | $ms_sortfloor | $ms_sort | $rs | $(ratio "$ms_sort" "$ms_dd") | $(verdict "$rs" 1.3) |")
    merge_rows+=("| $games | $mb | $ms_dd | $ms_mergefloor | $ms_merge | $rm_ | $(ratio "$ms_merge" "$ms_dd") | $(verdict "$rm_" 1.3) | $ms_plan | $rp | $(verdict "$rp" 1) |")

    limit=$(awk -v mb="$mb" 'BEGIN { printf "%.1f", 4 * mb + 20 }')
    sort_peak=$(peak_mb "$kivdb" sort "$db" -o "$out")
    merge_peak=$(peak_mb "$kivdb" merge "$db" "$other" -o "$out")
    memory_rows+=("| $games | $mb | $limit | $sort_peak | $(verdict "$sort_peak" "$limit") | $merge_peak | $(verdict "$merge_peak" "$limit") |")
done

note "running the core benchmarks of check-out and check-in"
filter='BM_(SearchHeaderNearEnd|CheckOutNearEnd|CheckInAfterEdit)/'
"$core_bench" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null >"$work/core.csv"
core_rows=()
for games in $sizes; do
    grep -q "NearEnd/$games/" "$work/core.csv" || continue # kivcore_bench stops at 100,000 games
    # real_time, in ms, of each benchmark at this size
    read -r search checkout checkin < <(awk -F, -v n="$games" '
        $1 ~ "SearchHeaderNearEnd/" n "/" { s = $3 } $1 ~ "CheckOutNearEnd/" n "/" { o = $3 }
        $1 ~ "CheckInAfterEdit/" n "/" { i = $3 } END { print s * 1000, o * 1000, i * 1000 }' "$work/core.csv")
    core_rows+=("| $games | $(printf '%.0f' "$search") | $(printf '%.0f' "$checkout") | $(ratio "$checkout" "$search") | $(printf '%.0f' "$checkin") | $(ratio "$checkin" "$search") |")
done

# The cheat commands come later; each table is measured once kivdb offers its command.
check_section() {
    has_command check || { echo "Not measured yet: this kivdb has no \`check\` command."; return; }
    database 50000
    local db=$work/open-50000.inf big=$work/big.inf small=$work/small.inf
    "$generate" database --games 1 --cheats-per-game 5000 --seed 3 "$big"
    "$generate" database --games 500 --cheats-per-game 10 --seed 3 "$small"
    clean=("$work/out.inf")
    local sort_ms check_ms big_ms small_ms
    sort_ms=$(median_ms /dev/null "$kivdb" sort "$db" -o "$work/out.inf")
    clean=()
    check_ms=$(median_ms "$work/check.txt" "$kivdb" check "$db")
    big_ms=$(median_ms "$work/check.txt" "$kivdb" check "$big")
    small_ms=$(median_ms "$work/check.txt" "$kivdb" check "$small")
    local r
    r=$(ratio "$check_ms" "$sort_ms")
    echo "| database | kivdb sort ms | kivdb check ms | ratio | within 5x |"
    echo "|---|---|---|---|---|"
    echo "| 50,000 games | $sort_ms | $check_ms | $r | $(verdict "$r" 5) |"
    echo
    echo "| 5,000 cheats | one game | 500 games of 10 |"
    echo "|---|---|---|"
    echo "| kivdb check ms | $big_ms | $small_ms |"
    echo "| us per cheat | $(awk -v t="$big_ms" 'BEGIN { printf "%.2f", t * 1000 / 5000 }') | $(awk -v t="$small_ms" 'BEGIN { printf "%.2f", t * 1000 / 5000 }') |"
}

check_memory_section() {
    has_command check || { echo "Not measured yet: this kivdb has no \`check\` command."; return; }
    echo "| database | MiB | invalid cheats | limit MiB | kivdb check peak MiB | within |"
    echo "|---|---|---|---|---|---|"
    # 18 and 200 MiB of games of 20 cheats, each with a "/" in its description, which the check refuses:
    # what the check holds beside the text must stay small beside a small database too.
    local db=$work/invalid.inf size mb limit peak
    for size in 18 200; do
        awk -v size="$size" 'BEGIN {
            limit = size * 1048576
            for (g = 0; bytes < limit; g++) {
                line = sprintf("#Game %d#SLUS-%05d\r\n", g, g % 100000); printf "%s", line; bytes += length(line)
                for (c = 0; c < 20; c++) {
                    line = sprintf("\"Cheat %d/%d\r\n80%06X 0001\r\n", g, c, c); printf "%s", line; bytes += length(line)
                }
            }
            printf ".end\r\n"
        }' >"$db"
        mb=$(megabytes "$db")
        limit=$(awk -v mb="$mb" 'BEGIN { printf "%.1f", 2 * mb + 40 }')
        peak=$(peak_mb "$kivdb" check "$db")
        echo "| every cheat invalid | $mb | $("$kivdb" check "$db" | tail -1 | awk '{ print $(NF - 1) }') | $limit | $peak | $(verdict "$peak" "$limit") |"
    done
    rm -f "$db"
}

add_section() {
    has_command add || { echo "Not measured yet: this kivdb has no \`add\` command."; return; }
    local big=$work/big-in-50000.inf add_ms
    "$generate" database --games 50000 --big-game 5000 --seed 1 "$big"
    clean=("$work/out.inf")
    add_ms=$(median_ms /dev/null "$kivdb" add "$big" --name "Monster Codes Collection" --id SLUS-99999 \
        --description "Bench\\Stored Cheat" --code "80012345 0001" -o "$work/out.inf")
    echo "| database | kivdb add ms |"
    echo "|---|---|"
    echo "| 50,000 games and one of 5,000 cheats ($(megabytes "$big") MiB) | $add_ms |"
}

import_section() {
    has_command import || { echo "Not measured yet: this kivdb has no \`import\` command."; return; }
    database 50000
    local db=$work/open-50000.inf sort_ms import_ms empty_ms rows page
    clean=("$work/out.inf")
    sort_ms=$(median_ms /dev/null "$kivdb" sort "$db" -o "$work/out.inf")
    import_page() { # import_page ROWS: the best time of importing a page of ROWS code rows
        page=$work/page-$1.htm
        "$generate" page --rows "$1" "$page"
        median_ms "$work/import.txt" "$kivdb" import "$db" "$page" --id SLUS-99998 --title "Imported Codes" \
            -o "$work/out.inf"
    }
    # A page without code rows still loads and saves the database: the rows' own cost is what lies above.
    empty_ms=$(import_page 0)
    echo "| code rows | page MiB | kivdb import ms | us per row above a page of no rows ($empty_ms ms) | ratio to sort ($sort_ms ms) | within 2x |"
    echo "|---|---|---|---|---|---|"
    for rows in 5000 10000 20000 40000; do
        import_ms=$(import_page "$rows")
        local r
        r=$(ratio "$import_ms" "$sort_ms")
        echo "| $rows | $(megabytes "$work/page-$rows.htm") | $import_ms | $(awk -v t="$import_ms" -v e="$empty_ms" -v n="$rows" 'BEGIN { printf "%.2f", (t - e) * 1000 / n }') | $r | $(verdict "$r" 2) |"
    done
}

cpu=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)
cat <<EOF
# Measured figures

Run of $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores ($cpu), $(uname -sr), commit
$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown). Reproduce with \`bench/figures.sh > bench/RESULTS.md\`.
Times are medians of $runs runs of a Release build, in ms, each command run in turns with its floors on
the same file; the databases are written by \`kiv-generate-db database --games N\` (the merged one with
\`--seed 2 --shared-with 1\`: half its games are those of the open one).
The floors: "read alone" is \`kiv-floor DB\`, the file read with plain read calls into freshly
allocated memory; the sort floor is \`kiv-floor -o OUT --size S DB\`, that read and a durable write
(new file, fsync, rename, fsync of the folder) of as many bytes as the sort writes; the merge floor reads
both files and writes as many bytes as the merge writes. They are what the machine sets for a command
that holds whole files and saves its result, with no work in between.

## Listing all games: \`kivdb games DB > file\` against \`grep -a '^#' DB > file\` (target 1.5x)

| games | MiB | grep ms | read alone ms | kivdb games ms | ratio to grep | within |
|---|---|---|---|---|---|---|
$(printf '%s\n' "${listing_rows[@]}")

## Sort against its floor and a durable copy \`dd if=DB of=OUT bs=4M conv=fsync\` (target 1.3x the floor)

| games | MiB | dd ms | sort floor ms | kivdb sort ms | ratio to floor | ratio to dd | within |
|---|---|---|---|---|---|---|---|
$(printf '%s\n' "${sort_rows[@]}")

## Merge (half shared) against its floor and dd (target 1.3x the floor); its plan against the merge (target 1x)

| games | MiB | dd ms | merge floor ms | kivdb merge ms | ratio to floor | ratio to dd | within | kivdb merge --plan ms | ratio to merge | within |
|---|---|---|---|---|---|---|---|---|---|---|
$(printf '%s\n' "${merge_rows[@]}")

## Peak memory (target 4x the open database's size + 20 MiB)

| games | MiB | limit MiB | sort MiB | within | merge MiB | within |
|---|---|---|---|---|---|---|
$(printf '%s\n' "${memory_rows[@]}")

## Check-out and check-in of a game at 95 % of the text (core, against one search of the text)

| games | one search us | check-out + listing us | ratio | check-in after an edit us | ratio |
|---|---|---|---|---|---|
$(printf '%s\n' "${core_rows[@]}")

## kivdb check (target 5x kivdb sort; linear in the number of cheats)

$(check_section)

## Peak memory of kivdb check when every cheat is invalid (target 2x the file's size + 40 MiB)

$(check_memory_section)

## kivdb add into a game of 5,000 cheats

$(add_section)

## kivdb import of a saved code page into a new game (target 2x kivdb sort; linear in the page)

$(import_section)
EOF

# Lint and search, from their own script on the same build.
KIV_BENCH_BUILD=$build KIV_BENCH_JOBS=$jobs "$root/bench/health_figures.sh"
