#!/usr/bin/env bash
# Builds the fuzz harnesses (tests/fuzz, clang's libFuzzer with the address and undefined-behaviour
# sanitizers) and runs each for SECONDS from its seed corpus, printing per target the executions, the
# corpus size and the crashes. Exits non-zero on any finding; a finding's input is kept in
# BUILD/findings/<target>/ (add it to tests/fuzz/corpus/<target>/ with its fix).
# usage: fuzz_run.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -euo pipefail
src=$(readlink -f "$1")
build=$(readlink -m "$2")
seconds=${3:-60}
targets=(decimal band options config fragment nec row touchstone)
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$src/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1 \
        || { cat "$build/configure.log"; echo "FAIL: cannot configure the fuzz harnesses"; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 \
    || { tail -50 "$build/build.log"; echo "FAIL: cannot build the fuzz harnesses"; exit 1; }
status=0
printf "%-10s %12s %8s %8s\n" target executions corpus crashes
for t in "${targets[@]}"; do
    work="$build/corpus/$t" findings="$build/findings/$t"
    mkdir -p "$work" "$findings"
    log="$build/fuzz_$t.log"
    rc=0
    # The seeds are read, new inputs go to the work corpus; one input may take at most 10 s.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -artifact_prefix="$findings/" "$work" "$src/tests/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    corpus=$(find "$work" "$src/tests/fuzz/corpus/$t" -type f | wc -l)
    crashes=$(find "$findings" -type f | wc -l)
    printf "%-10s %12s %8s %8s\n" "$t" "${runs:-?}" "$corpus" "$crashes"
    if [ $rc -ne 0 ] || [ "$crashes" -ne 0 ]; then
        status=1
        grep -E "property broken|ERROR|SUMMARY|Test unit written" "$log" | head -20
    fi
done
[ $status -eq 0 ] && echo "PASS: ${#targets[@]} targets, $seconds s each, 0 crashes"
exit $status
