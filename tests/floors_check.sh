#!/usr/bin/env bash
# No include climbs a floor: each folder includes only its own headers and those of the floors it
# stands on (FOLDER:HEADER allows that one header only), and below widgets/ nothing includes Qt. Usage: floors_check.sh SOURCE_DIR
set -euo pipefail
cd "$1"
declare -A allowed=(
    [numbers]="numbers"
    [words]="words"  # the catalogues and the language chosen
    [lengths]="numbers words lengths"
    [antenna]="numbers words lengths antenna"
    [chart]="numbers words lengths chart"
    [widgets]="numbers chart widgets"
    [native]="numbers words lengths antenna chart native"  # the one request reader and the nec2c runner
    [app]="numbers words lengths antenna chart widgets native app"
    [cli]="numbers words lengths antenna chart widgets native cli"
    [web]="numbers words lengths antenna chart web"
)
qtfree="numbers words lengths antenna chart web"
# Which folder a project header lives in.
declare -A home=()
for folder in "${!allowed[@]}"; do
    for h in "$folder"/*.h; do
        [ -e "$h" ] || continue
        name=${h#"$folder"/}
        [ -z "${home[$name]:-}" ] || { echo "FAIL: $name is in both ${home[$name]}/ and $folder/"; exit 1; }
        home[$name]=$folder
    done
done
status=0
checked=0
for folder in "${!allowed[@]}"; do
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        checked=$((checked + 1))
        while IFS= read -r line; do
            if [[ $line =~ ^#include\ \"([^\"]+)\" ]]; then
                name=${BASH_REMATCH[1]}
                where=${home[$name]:-}
                [ -n "$where" ] || continue  # generated (ui_*.h) or a test helper
                if [[ " ${allowed[$folder]} " != *" $where "* && " ${allowed[$folder]} " != *" $where:$name "* ]]; then
                    echo "FAIL: $file includes $where/$name; $folder/ may use ${allowed[$folder]}"
                    status=1
                fi
            elif [[ $line =~ ^#include\ \<(Q[A-Za-z]*)\> ]] && [[ " $qtfree " == *" $folder "* ]]; then
                echo "FAIL: $file includes <${BASH_REMATCH[1]}>; $folder/ is Qt-free"
                status=1
            fi
        done <"$file"
    done
done
# Every folder of C++ is on a floor above, or one of the folders that only use them.
for dir in */; do
    dir=${dir%/}
    case $dir in build* | tests | bench | tools | docs) continue ;; esac
    compgen -G "$dir/*.cpp" >/dev/null || compgen -G "$dir/*.h" >/dev/null || continue
    [ -n "${allowed[$dir]:-}" ] || { echo "FAIL: $dir/ holds C++ but has no floor here"; status=1; }
done
# No circle between units (a header and its source): A uses B uses ... uses A.
edges=$(for folder in "${!allowed[@]}"; do
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        unit=${file%.*}
        echo "$unit $unit"
        sed -n 's/^#include "\([^"]*\)\.h".*/\1/p' "$file" | while read -r name; do
            where=${home[$name.h]:-}
            [ -n "$where" ] && [ "$where/$name" != "$unit" ] && echo "$unit $where/$name"
        done
    done
done)
if ! loop=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loop" ]; then
    echo "FAIL: includes go round in a circle:"
    echo "$loop"
    status=1
fi
[ $checked -gt 20 ] || { echo "FAIL: only $checked files found: run from the source folder"; exit 1; }
[ $status -eq 0 ] && echo "PASS: $checked files, no include climbs a floor"
exit $status
