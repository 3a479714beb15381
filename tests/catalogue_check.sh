#!/usr/bin/env bash
# Every catalogue is one msgfmt --check accepts and translates every sentence the editions look up
# (the C++, the model window's layout, the page and its script, as words/extract.sh lists them):
# msgcmp names any untranslated or missing one. Usage: catalogue_check.sh SOURCE_DIR
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$src/words/extract.sh" "$src" "$tmp/longwire.pot" 2>"$tmp/extract.log" || { cat "$tmp/extract.log"; exit 1; }
status=0
for po in "$src"/words/po/*.po; do
    if ! msgfmt --check -o /dev/null "$po"; then
        echo "FAIL: $po: msgfmt --check"
        status=1
    fi
    if ! LC_ALL=C.UTF-8 msgcmp "$po" "$tmp/longwire.pot" 2>"$tmp/cmp.log"; then
        echo "FAIL: $(basename "$po") lacks these sentences (untranslated, fuzzy or missing):"
        # each named by its msgid, from the file and line msgcmp gives
        grep -E "this message is (untranslated|used but not defined)" "$tmp/cmp.log" | head -40 |
            while IFS=: read -r file line _; do
                [ -f "$file" ] && sed -n "$((line > 1 ? line - 1 : 1)),${line}p" "$file" | grep -m1 '^msgid'
            done || true
        grep -q "this message" "$tmp/cmp.log" || cat "$tmp/cmp.log"
        status=1
    fi
done
[ $status -eq 0 ] && echo "PASS: $(grep -c '^msgid' "$tmp/longwire.pot") sentences, every catalogue translates them all"
exit $status
