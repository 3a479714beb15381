#!/usr/bin/env bash
# Suggest in the model window against longwire-cli suggest, for one request, each cold (an empty
# answer cache): the window models its table and its strip at the same time, the CLI nothing else.
# Medians of three runs; a benchmark, not a test.
# usage: bench/suggest_bench.sh [BUILD_DIR]
set -euo pipefail
build=$(readlink -f "${1:-build}")
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "cores: $(nproc)"
for bands in 40,20 80,40,20,15,10; do
    request=(--bands "$bands" --counterpoise 2.5 --min-length 10 --max-length 25)
    echo "request: ${request[*]}"
    for _ in 1 2 3; do
        rm -rf "${cache:?}"/*
        XDG_CACHE_HOME=$cache QT_QPA_PLATFORM=offscreen "$build/bench/suggest_probe" 14 "${request[@]}" 2>/dev/null
    done | median | xargs printf "  the window's Suggest, its table and strip running too: %.2f s\n"
    for _ in 1 2 3; do
        rm -rf "${cache:?}"/*
        start=$(date +%s.%N)
        XDG_CACHE_HOME=$cache "$build/cli/longwire-cli" suggest "${request[@]}" --no-config >/dev/null
        end=$(date +%s.%N)
        echo "$end - $start" | bc -l
    done | median | xargs printf "  longwire-cli suggest: %.2f s\n"
done
