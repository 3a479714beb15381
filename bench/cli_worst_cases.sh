#!/usr/bin/env bash
# The slowest inputs of longwire-cli that we know of, each timed (median of 3 runs, wall clock):
# every one the CLI accepts must answer in well under a second.
# usage: [REPEAT=3] [LIMIT=120] bench/cli_worst_cases.sh [path/to/longwire-cli]   (LIMIT: seconds before a run is cut off)
set -uo pipefail
cli=$(readlink -f "${1:-build/cli/longwire-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cases=(
    "gaps --band 0.000001-1"
    "explain 50 --band 0.0001-0.0002"
    "plot x.svg --band 0.0001-0.0002"
    "gaps --band 0.001-30 --multiples 100"
    "gaps --bands all --multiples 100 --max-length 100000"
    "explain 1000 --bands all --multiples 100"
    "plot x.png --bands all --multiples 100 --max-length 1000"
    "plot x.png --bands all --size 3162x3162"
    "plot x.svg --bands all --size 3162x3162"
    "plot x.svg --bands all --multiples 100"
    "plot x.png --size 4000x4000 --scale 8"
)
printf '| %-60s | %8s | %s |\n' "input" "time" "exit"
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..62})" "----------" "------"
for c in "${cases[@]}"; do
    times=()
    for _ in $(seq "${REPEAT:-3}"); do
        start=$(date +%s%N)
        # shellcheck disable=SC2086  # the case is a word list on purpose
        timeout "${LIMIT:-120}" "$cli" $c >/dev/null 2>&1
        status=$?
        times+=($(( ($(date +%s%N) - start) / 1000000 )))
    done
    median=$(printf "%s\n" "${times[@]}" | sort -n | sed -n "$(( (${#times[@]} + 1) / 2 ))p")
    printf '| %-60s | %5s ms | %4s |\n' "longwire-cli $c" "$median" "$status"
done
