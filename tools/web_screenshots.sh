#!/usr/bin/env bash
# Screenshots of the built page in Debian's Chromium, at desktop and at phone width, for the README.
# usage: tools/web_screenshots.sh [build-web/longwire.html]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
page=$(readlink -f "${1:-build-web/longwire.html}")
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
shot() {  # OUT WIDTHxHEIGHT SCALE FRAGMENT
    chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
        --window-size="${2/x/,}" --force-device-scale-factor="$3" --virtual-time-budget=5000 \
        --screenshot="$1" "file://$page$4" >/dev/null 2>&1
    echo "wrote $1"
}
shot docs/web-desktop.png 940x560 1 ""
shot docs/web-phone.png 375x900 2 "#bands=80,40,20,15,10&region=2"
