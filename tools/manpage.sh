#!/usr/bin/env bash
# A manual page made from the program's own --help and --version with help2man, so the two cannot
# drift: the sections of a static include file, and for each command given its own --help.
# usage: tools/manpage.sh PROGRAM "DESCRIPTION" INCLUDE OUT.1.gz [COMMAND...]
set -euo pipefail
program=$1 description=$2 include=$3 out=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$include" "$work/include.h2m"
if [ $# -gt 0 ]; then
    {
        echo "[COMMANDS]"
        for command in "$@"; do
            echo ".SS $command"
            echo ".nf"
            # every line as plain text: backslashes doubled, hyphens as minus signs, no control lines
            "$program" "$command" --help | sed -e 's/\\/\\\\/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"
            echo ".fi"
        done
    } >>"$work/include.h2m"
fi
# help2man runs the program itself; under the program's own name, a wrapper spells the synopsis the
# way help2man reads one ("Usage:", then "  or:" lines), and passes everything else through.
wrapper="$work/$(basename "$program")"
cat >"$wrapper" <<WRAPPER
#!/bin/sh
if [ "\$1" = --help ]; then
    "$program" --help | sed -e '1s/^usage:/Usage:/' -e '2,/^[^ ]/s/^       \([a-z]\)/  or:  \1/'
else
    exec "$program" "\$@"
fi
WRAPPER
chmod +x "$wrapper"
# A fixed date, so that the page is the same on every build (reproducible packages).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1765756800} \
    help2man --no-info --no-discard-stderr --name="$description" --include="$work/include.h2m" \
    --output="$work/page.1" "$wrapper"
gzip -9n <"$work/page.1" >"$out.tmp"
mv "$out.tmp" "$out"
