#!/usr/bin/env bash
# How fast longwire-cli model and suggest answer, with nec2c on this machine's cores: one length on
# all eleven bands, a 2-60 m scan of one band every 0.25 m, and the same scan again from the cache;
# one length on the default bands; suggest over 10 m, cold and cached, and how good its first answer
# is; a 2020-point analyser file fitted on six bands. Medians of five runs (three for the slower
# ones); a benchmark, not a test.
# usage: bench/model_bench.sh [build/cli/longwire-cli]
set -euo pipefail
cli=$(readlink -f "${1:-build/cli/longwire-cli}")
cache=$(mktemp -d)
trap 'rm -rf "$cache" "$cache.ferrite.s1p" "$cache.shack.s1p"' EXIT
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
timed() {  # prints the seconds one run takes
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
fresh() { rm -rf "$cache"/*; XDG_CACHE_HOME=$cache timed "$@"; }
echo "cores: $(nproc)"
for _ in 1 2 3 4 5; do fresh "$cli" model 20.5 --bands all; done | median | xargs printf "one length, all eleven bands (11 decks, each band sampled edge to edge): %.3f s\n"
for _ in 1 2 3 4 5; do fresh "$cli" model --scan 2-60 --step 0.25 --bands 40; done | median | xargs printf "scan 2-60 m every 0.25 m, 40 m (233 decks): %.3f s\n"
XDG_CACHE_HOME=$cache "$cli" model --scan 2-60 --step 0.25 --bands 40 >/dev/null
for _ in 1 2 3 4 5; do XDG_CACHE_HOME=$cache timed "$cli" model --scan 2-60 --step 0.25 --bands 40; done | median \
    | xargs printf "the same scan again, from the cache: %.3f s\n"
for _ in 1 2 3; do fresh "$cli" model 20.5 --counterpoise 5; done | median \
    | xargs printf "model 20.5 --counterpoise 5, the default bands, nothing kept: %.3f s\n"
for _ in 1 2 3; do fresh "$cli" suggest --bands 40,20,15,10 --min-length 15 --max-length 25; done | median \
    | xargs printf "suggest, 4 bands over 15-25 m, one counterpoise, nothing kept: %.3f s\n"
XDG_CACHE_HOME=$cache "$cli" suggest --bands 40,20,15,10 --min-length 15 --max-length 25 >/dev/null
for _ in 1 2 3; do XDG_CACHE_HOME=$cache timed "$cli" suggest --bands 40,20,15,10 --min-length 15 --max-length 25; done \
    | median | xargs printf "the same suggest again, from the cache: %.3f s\n"
# How good the first answer is: its SWR against the best of a 0.1 m scan of the same range.
first=$(XDG_CACHE_HOME=$cache "$cli" suggest --bands 40,20,15,10 --min-length 15 --max-length 25 --format json \
    | python3 -c 'import json,sys; print(json.load(sys.stdin)["suggestions"][0]["worstSwr"])')
best=$(XDG_CACHE_HOME=$cache "$cli" model --scan 15-25 --step 0.1 --bands 40,20,15,10 --format json \
    | python3 -c 'import json,sys; print(min(max(b["worstSwr"] for b in r["bands"]) for r in json.load(sys.stdin)["scan"]))')
printf "suggest's first answer: SWR %.2f; the best of a 0.1 m scan: %.2f\n" "$first" "$best"
# A real analyser file's size: 2020 points from 50 kHz to 200 MHz of a ferrite core (|S11| 0.7, its
# phase turning), fitted on six bands: it must be answered (here: flagged) within 10 s.
python3 -c '
import cmath
print("# kHz S RI R 50")
for i in range(2020):
    g = cmath.rect(0.7, (50 + i * 99) * 1e-3)
    print(50 + i * 99, round(g.real, 9), round(g.imag, 9))' >"$cache.ferrite.s1p"
for _ in 1 2 3; do fresh "$cli" model 20.5 --bands 80,40,20,15,10,6 --measured "$cache.ferrite.s1p"; done | median \
    | xargs printf "a 2020-point ferrite sweep fitted on 6 bands, nothing kept: %.3f s\n"
rm -f "$cache.ferrite.s1p"
# A sweep taken in the shack: a 27 m wire behind 10 m of thin coax, written by hand
# (tools/hand_sweep.py), the line read from the sweep with the wire, on three bands.
python3 "$(dirname "$0")/../tools/hand_sweep.py" 27 6.9 21.5 0.1 "$cache.shack.s1p" --counterpoise 5 \
    --line 10,4.6,0.66 >/dev/null
for _ in 1 2 3; do fresh "$cli" model 29 --bands 40,20,15 --counterpoise 5 --measured "$cache.shack.s1p"; done \
    | median | xargs printf "a sweep behind 10 m of coax, its line read with the wire, 3 bands, nothing kept: %.3f s\n"
rm -f "$cache.shack.s1p"
