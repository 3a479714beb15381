#!/usr/bin/env bash
# The web page in a real browser: Debian's Chromium, headless, driven by puppeteer-core (installed
# from tests/web's lockfile by ./dev test; it never downloads a browser). The red columns the page
# draws are compared with the project's own C++ rendering: longwire-cli's plot, which the CLI tests
# prove pixel-identical to the window.
# usage: web_check.sh SOURCE_DIR PAGE LONGWIRE_CLI
set -euo pipefail
src=$(readlink -f "$1")
page=$(readlink -f "$2")
cli=$(readlink -f "$3")
[ -f "$page" ] || { echo "FAIL: no page at $page: build it with ./dev web"; exit 1; }
[ -d "$src/tests/web/node_modules/puppeteer-core" ] || { echo "FAIL: npm ci --prefix tests/web has not run (./dev test runs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Row 25 of the window's chart (905 x 81), one byte per column: 1 where red.
expected() {
    "$cli" plot "$work/$1.png" "${@:2}"
    convert "$work/$1.png" -crop 905x1+0+25 +repage -depth 8 rgb:- \
        | od -An -v -tu1 -w3 | awk '{ printf "%d", ($1 == 255 && $2 == 0 && $3 == 0) ? 1 : 0 }' >"$work/$1.columns"
}
expected initial
expected all --bands all
expected sixty-six --bands 60,6
expected region2 --region 2 --bands 80,40,20,15,10
expected all-half-waves --multiples all
expected garden --max-length 25
# What the page's downloads must equal, byte for byte.
"$cli" gaps --format csv --bands 80,40,20,15,10 --unit ft --min-length 10 --max-length 90 --min-width 2 >"$work/gaps-ft.csv"
"$cli" plot "$work/chart-ft.svg" --bands 80,40,20,15,10 --unit ft --min-length 10 --max-length 90

cd "$src/tests/web"
LONGWIRE_PAGE="$page" LONGWIRE_EXPECTED="$work" LONGWIRE_CLI="$cli" XDG_CACHE_HOME="$work/cache" \
    LONGWIRE_BROWSER="${LONGWIRE_BROWSER:-chromium}" CHROMIUM="${CHROMIUM:-/usr/bin/chromium}" \
    node --test ${NODE_TEST_ARGS:-} page.test.js
