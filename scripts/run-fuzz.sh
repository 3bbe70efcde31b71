#!/usr/bin/env bash
# Builds the fuzz targets with clang (address + undefined-behaviour sanitizers) in build-fuzz/ and runs
# each for a bounded time on a copy of its seed corpus: KIV_FUZZ_SECONDS per target, 30 by default.
# Fails on any finding; the inputs that broke a target are kept in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
KIV_PACKAGES+=("${KIV_FUZZ_PACKAGES[@]}")
kiv_install_packages

seconds=${KIV_FUZZ_SECONDS:-30}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKIV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCH=OFF -DKIV_BUILD_WINDOW=OFF
cmake --build "$build" -j "$(kiv_jobs)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for seeds in tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    target="$build/tests/fuzz/fuzz_$name"
    if [ ! -x "$target" ]; then
        echo "fuzz_$name: no such target for the seed corpus $seeds"
        failed=1
        continue
    fi
    mkdir -p "$work/$name/corpus" "$work/$name/findings"
    cp "$seeds"* "$work/$name/corpus/"
    echo "fuzz_$name: running for ${seconds}s"
    if "$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$name/findings/" "$work/$name/corpus" >"$work/$name/log" 2>&1 &&
        [ -z "$(ls -A "$work/$name/findings")" ]; then
        echo "fuzz_$name: clean, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name/log" |
            grep -o '[0-9]*$' || echo '?') runs"
    else
        tail -n 60 "$work/$name/log"
        mkdir -p "$build/findings/$name"
        cp "$work/$name/findings/"* "$build/findings/$name/" 2>/dev/null || true
        echo "fuzz_$name: FINDING, inputs kept in $build/findings/$name/"
        failed=1
    fi
done
exit "$failed"
