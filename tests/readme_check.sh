#!/usr/bin/env bash
# README's example answers are the program's: each "$ longwire-cli ..." block of README.md is run
# (no configuration file, an answer cache of its own) and must print exactly what the block shows.
# usage: readme_check.sh SOURCE_DIR CLI
set -uo pipefail
src=$(readlink -f "$1") cli=$(readlink -f "$2")
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
n=0 failed=0
while IFS= read -r -d '' block; do
    command=${block%%$'\n'*}
    expected=${block#*$'\n'}
    read -r -a words <<<"${command#\$ longwire-cli }"
    got=$("$cli" "${words[@]}" 2>&1)
    n=$((n + 1))
    if [ "$got" != "${expected%$'\n'}" ]; then
        echo "FAIL: README's \"${command#\$ }\" prints otherwise:" >&2
        diff <(printf '%s\n' "${expected%$'\n'}") <(printf '%s\n' "$got") >&2
        failed=1
    fi
done < <(awk '/^```$/ { if (inblock) { printf "%s", text; printf "%c", 0 } inblock = 0; text = ""; next }
              /^\$ longwire-cli / && !inblock { inblock = 1 }
              inblock { text = text $0 "\n" }' "$src/README.md")
[ "$n" -ge 3 ] || { echo "FAIL: found $n examples in README.md, expected its three answers" >&2; exit 1; }
[ "$failed" -eq 0 ] && echo "PASS: README's $n example answers are what longwire-cli prints"
exit "$failed"
