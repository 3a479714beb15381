#!/usr/bin/env bash
# The same strokes on every target: builds lengths_digest for the portable extended type forced on
# x86-64, for long double of 64 bits (what MSVC and Apple silicon give), for arm64 (run under
# qemu-user) and for WebAssembly (run in node), and compares each output with the x87 build's.
# usage: cross_check.sh SOURCE_DIR BUILD_DIR NATIVE_LENGTHS_DIGEST
set -euo pipefail
src=$(readlink -f "$1")
out=$(readlink -f "$2")/cross
native=$3
mkdir -p "$out/include"
# The cross compilers have sysroots of their own; Boost.Multiprecision is header-only, so its
# headers alone are put on their include path (all of /usr/include would bring the host's libc).
ln -sfn /usr/include/boost "$out/include/boost"
sources=("$src/tests/lengths_digest.cpp" "$src/numbers/decimal.cpp")
flags=(-O2 -std=c++17 -Wall -Wextra -Werror -I"$src/numbers" -I"$src/lengths" -I"$src/tests" -isystem "$out/include")

"$native" >"$out/x87.txt"
grep -q '^path=x87$' "$out/x87.txt" || { echo "FAIL: the native build does not use the x87 path"; cat "$out/x87.txt"; exit 1; }
echo "x87 (native):"; sed 's/^/  /' "$out/x87.txt"

status=0
# compare NAME FILE COMMAND...: runs the build for a target and compares its output
compare() {
    local name=$1 file=$2; shift 2
    local rc=0
    "$@" >"$file" || rc=$?
    echo "$name:"; sed 's/^/  /' "$file"
    if [ $rc -ne 0 ]; then
        echo "FAIL: $name exits with status $rc"; status=1
    elif ! grep -q '^path=portable$' "$file"; then
        echo "FAIL: $name does not use the portable path"; status=1
    elif ! diff <(grep -v '^path=' "$out/x87.txt") <(grep -v '^path=' "$file"); then
        echo "FAIL: $name gives other strokes than x87"; status=1
    fi
}

g++ "${flags[@]}" -DLONGWIRE_PORTABLE_EXTENDED "${sources[@]}" -o "$out/forced"
compare "x86-64, portable type forced" "$out/forced.txt" "$out/forced"

g++ "${flags[@]}" -mlong-double-64 "${sources[@]}" -o "$out/ld64"
compare "x86-64, -mlong-double-64" "$out/ld64.txt" "$out/ld64"

aarch64-linux-gnu-g++ "${flags[@]}" -static "${sources[@]}" -o "$out/arm64"
file "$out/arm64" | grep -q 'ARM aarch64' || { echo "FAIL: not an arm64 program"; exit 1; }
compare "arm64 (qemu-user)" "$out/arm64.txt" qemu-aarch64 "$out/arm64"

# Debian's emscripten runs its JavaScript helpers with node and finds them through Debian's module
# folder; the single-file build needs no fetch of a .wasm beside it.
NODE_PATH=/usr/share/nodejs em++ "${flags[@]}" -sENVIRONMENT=node -sSINGLE_FILE=1 "${sources[@]}" -o "$out/wasm.js"
compare "WebAssembly (node)" "$out/wasm.txt" node "$out/wasm.js"

[ $status -eq 0 ] && echo "PASS: every target gives the x87 strokes"
exit $status
