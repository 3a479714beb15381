#!/usr/bin/env bash
# No include climbs a floor: each folder includes only its own headers and those of the floors it
# stands on, and below widgets/ nothing includes Qt. Usage: floors_check.sh SOURCE_DIR
set -euo pipefail
cd "$1"
declare -A allowed=(
    [numbers]="numbers"
    [lengths]="numbers lengths"
    [antenna]="numbers lengths antenna"
    [chart]="numbers lengths antenna chart"  # the model's pictures, from its answers
    [widgets]="numbers chart widgets"
    [native]="numbers lengths antenna chart native"  # the one request reader and the nec2c runner
    [app]="numbers lengths antenna chart widgets native app"
    [cli]="numbers lengths antenna chart widgets native cli"
    [web]="numbers lengths antenna chart web"
)
qtfree="numbers lengths antenna chart web"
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
                if [[ " ${allowed[$folder]} " != *" $where "* ]]; then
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
[ $checked -gt 20 ] || { echo "FAIL: only $checked files found: run from the source folder"; exit 1; }
[ $status -eq 0 ] && echo "PASS: $checked files, no include climbs a floor"
exit $status
