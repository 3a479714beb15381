#!/usr/bin/env bash
# Takes the README's screenshot from the real program under Xvfb, so that it shows what users see.
# Usage: tools/screenshot.sh [path/to/longwire] [output.png]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
program=$(readlink -f "${1:-build/app/longwire}")
out=${2:-docs/screenshot.png}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
"$program" 2>/dev/null &
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Long wire lengths to avoid$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$win")"
# Point at a length in a gap, so the readout shows a reading.
xdotool mousemove $((X + 8 + 350)) $((Y + 8 + 25))
sleep 0.7
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "wrote $out (${WIDTH}x${HEIGHT})"
