#!/usr/bin/env bash
# Measures the real main window (offscreen) on generated databases of 12,500 to 100,000 games against
# the kivdb commands of the same run and prints the Markdown tables of bench/WINDOW_RESULTS.md:
#
#   bench/window_figures.sh > bench/WINDOW_RESULTS.md
#
# Each time is the best of KIV_BENCH_RUNS runs (default 3). KIV_BENCH_SIZES overrides the game counts,
# KIV_BENCH_BUILD the build folder. Progress goes to stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KIV_BENCH_BUILD:-$root/build-window-bench}
sizes=${KIV_BENCH_SIZES:-"12500 25000 50000 100000"}
runs=${KIV_BENCH_RUNS:-3}
jobs=${KIV_BENCH_JOBS:-6}

note() { printf '%s\n' "$*" >&2; }

note "building in $build (Release)"
log=$(mktemp "${TMPDIR:-/tmp}/kiv-window-figures.XXXXXX")
trap 'rm -f "$log"' EXIT
{ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_WINDOW=ON -DKIV_BUILD_TESTS=OFF &&
    make -C "$build" -j"$jobs" kiv-window-bench; } >"$log" 2>&1 || { cat "$log" >&2; exit 2; }

cpu=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)
cat <<HEADER
# Measured figures of the window

Run of $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores ($cpu), $(uname -sr), Qt offscreen,
commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown). Reproduce with \`bench/window_figures.sh > bench/WINDOW_RESULTS.md\`,
one size alone with \`kiv-window-bench GAMES [RUNS]\`.

The real main window opens a database written like \`kiv-generate-db database --games N\` (the merged one
like \`--seed 2 --shared-with 1\`) and goes through its steps; each kivdb figure is the command run in a
child process on the same file in the same run (kivdb sort and merge include their durable save). A
step ends when the window has painted what it changed. Scrolling pages through the whole game list,
painting the list after every page. Peak memory is the window process's own: the databases are
generated and the kivdb commands run in child processes.
HEADER
for games in $sizes; do
    note "measuring $games games"
    echo
    QT_QPA_PLATFORM=offscreen "$build/bench/kiv-window-bench" "$games" "$runs" 2>/dev/null
done
