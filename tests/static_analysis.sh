#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy, every finding an error) and cppcheck over the project's own
# sources. Usage: static_analysis.sh SOURCE_DIR BUILD_DIR (the build's compile_commands.json).
set -euo pipefail
src=$(readlink -f "$1")
build=$(readlink -f "$2")
cd "$src"
mapfile -t sources < <(ls numbers/*.h numbers/*.cpp lengths/*.h lengths/*.cpp antenna/*.cpp chart/*.cpp widgets/*.cpp app/*.cpp native/*.cpp cli/*.cpp tests/*.cpp bench/*.cpp)

# Lines stop at 120 columns (.clang-format).
long=$(awk 'length > 120 {print FILENAME ":" FNR}' "${sources[@]}" numbers/*.h chart/*.h antenna/*.h widgets/*.h app/*.h native/*.h cli/*.h tests/*.h)
[ -z "$long" ] || { echo "$long"; echo "FAIL: lines longer than 120 columns (clang-format --lines fixes them)" >&2; exit 1; }

# Qt's test macros expand to an empty variadic argument list, which clang's -Wpedantic names.
printf "%s\n" "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --header-filter="^$src/(numbers|lengths|antenna|chart|widgets|app|native|cli|tests|bench)/" --extra-arg=-Wno-gnu-zero-variadic-macro-arguments \
    >"$build/clang-tidy.log" 2>&1 || { cat "$build/clang-tidy.log"; echo "FAIL: clang-tidy found problems" >&2; exit 1; }
echo "PASS: clang-tidy, ${#sources[@]} files, no finding"

cppcheck --library=qt --enable=warning,performance,portability --std=c++17 --inline-suppr --quiet \
    --error-exitcode=1 --suppress=missingIncludeSystem -i tests/web -I numbers -I lengths -I antenna -I chart -I widgets -I app -I native -I cli numbers lengths antenna chart widgets app native cli tests bench
echo "PASS: cppcheck, no finding"
