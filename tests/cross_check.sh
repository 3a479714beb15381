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
# Builds lengths_digest from the project's numbers and lengths targets in build folder NAME with
# the CMake options given.
digest() {
    local name=$1; shift
    cmake -S "$src/tests/digest" -B "$out/$name" -DCMAKE_BUILD_TYPE=Release -DBOOST_INCLUDE="$out/include" "$@" >"$out/$name.log" 2>&1 \
        && cmake --build "$out/$name" -j "$(nproc)" >>"$out/$name.log" 2>&1 \
        || { cat "$out/$name.log"; echo "FAIL: cannot build lengths_digest ($name)"; exit 1; }
}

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

digest forced -DCMAKE_CXX_FLAGS=-DLONGWIRE_PORTABLE_EXTENDED
compare "x86-64, portable type forced" "$out/forced.txt" "$out/forced/lengths_digest"

digest ld64 -DCMAKE_CXX_FLAGS=-mlong-double-64
compare "x86-64, -mlong-double-64" "$out/ld64.txt" "$out/ld64/lengths_digest"

digest arm64 -DCMAKE_TOOLCHAIN_FILE="$src/tools/arm64-toolchain.cmake" -DCMAKE_EXE_LINKER_FLAGS=-static
file "$out/arm64/lengths_digest" | grep -q 'ARM aarch64' || { echo "FAIL: not an arm64 program"; exit 1; }
compare "arm64 (qemu-user)" "$out/arm64.txt" qemu-aarch64 "$out/arm64/lengths_digest"

# Debian's emscripten runs its JavaScript helpers with node and finds them through Debian's module
# folder; the single-file build needs no fetch of a .wasm beside it.
export NODE_PATH=/usr/share/nodejs
digest wasm -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_EXE_LINKER_FLAGS=-sENVIRONMENT=node -sSINGLE_FILE=1" -DCMAKE_EXECUTABLE_SUFFIX=.js
compare "WebAssembly (node)" "$out/wasm.txt" node "$out/wasm/lengths_digest.js"

[ $status -eq 0 ] && echo "PASS: every target gives the x87 strokes"
exit $status
