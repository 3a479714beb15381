#!/usr/bin/env bash
# End-to-end: the real longwire in a real X server (Xvfb), driven from outside as a user would,
# with xdotool for pointer and keys and ImageMagick's import for screenshots.
# Usage: e2e_longwire.sh path/to/longwire path/to/the.desktop path/to/longwire-cli
set -euo pipefail

program=$(readlink -f "$1")
desktop_file=$(readlink -f "$2")
cli=$(readlink -f "$3")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }
# Runs a check until it holds, for up to 5 seconds: the program repaints in its own time.
eventually() { for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done; return 1; }

for tool in Xvfb xdotool xprop import convert tesseract; do
    command -v "$tool" >/dev/null || fail "$tool is missing: ./dev test installs it"
done
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# Starts longwire with the given environment (and after "--", arguments), waits for its window;
# sets app and win.
start() {
    local environment=() arguments=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
    [ $# -gt 0 ] && shift && arguments=("$@")
    env "${environment[@]}" "$program" "${arguments[@]}" >"$work/out.log" 2>&1 &
    app=$!
    pids+=("$app")
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Long wire lengths to avoid$' | head -n1) \
        || fail "no window titled 'Long wire lengths to avoid' appeared"
    sleep 0.5  # let the first paint land
}

# Waits for longwire to end and checks its exit status.
expect_exit() {
    local status=0
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "longwire is still running after $1"
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "longwire exited with status $status after $1"
    pass "$1 ends the program with status 0"
}

shot() { import -window root "$work/$1.png"; }
# Colour of one screen pixel as r,g,b.
pixel() { convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# A digest of the readout's value box (nlLengde at 319,110; the box 100 px in, 80 x 23) on screen.
readout() {
    shot "$1"
    convert "$work/$1.png" -crop "76x19+$((X + 319 + 102))+$((Y + 110 + 2))" +repage rgb:- | md5sum | cut -d' ' -f1
}
readout_is() { [ "$(readout probe)" = "$1" ]; }
readout_is_not() { [ "$(readout probe)" != "$1" ]; }
colour_is() { shot probe; [ "$(pixel probe "$1" "$2")" = "$3" ]; }
# Moves the pointer to a pixel of the chart (control at 8,8).
over_chart() { xdotool mousemove --window "$win" $((8 + $1)) $((8 + $2)); }

geometry() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    echo "$X $Y $WIDTH $HEIGHT"
}

# --- The window as it opens, and a click on a band box --------------------------------------------
start
read -r X Y W H < <(geometry)
[ "$W" -eq 921 ] && [ "$H" -eq 258 ] || fail "client area is ${W}x${H}, not 921x258"
[ $(( (2560 - W) / 2 - X )) -le 1 ] && [ $(( X - (2560 - W) / 2 )) -le 1 ] \
    && [ $(( (1440 - H) / 2 - Y )) -le 1 ] && [ $(( Y - (1440 - H) / 2 )) -le 1 ] \
    || fail "window at $X,$Y is not centred on the 2560x1440 screen"
pass "window 'Long wire lengths to avoid', ${W}x${H}, centred at $X,$Y"
# The window carries the application icon for the taskbar, at several sizes.
icons=$(xprop -id "$win" -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 16 32 48 128; do
    [[ "$icons" == *"Icon ($size x $size)"* ]] || fail "the window has no ${size}x${size} icon: $icons"
done
pass "the window shows the application icon: $icons"

# Chart pixels (control at 8,8; a row inside the plotting area): 39.9 m is red (80 m ticked),
# 2.95 m white until 6 m is ticked; the face around the chart is neither.
row=$((Y + 8 + 25))
col_80m=$((X + 8 + 362))
col_6m=$((X + 8 + 31))
eventually colour_is "$col_80m" "$row" 255,0,0 || fail "39.9 m is not red"
shot before
[ "$(pixel before "$col_6m" "$row")" = "255,255,255" ] || fail "2.95 m is not white before the click"
[ "$(pixel before $((X + 2)) "$row")" != "255,255,255" ] || fail "the chart's margin is white"
pass "the chart shows the initial bands in red on white"

# cb6 sits at 160,107 in the group box at 8,95.
xdotool mousemove --window "$win" $((8 + 160 + 7)) $((95 + 107 + 8)) click 1
eventually colour_is "$col_6m" "$row" 255,0,0 || fail "ticking 6 m did not draw 2.95 m red"
shot after
cmp -s "$work/before.png" "$work/after.png" && fail "the screen did not change after the click"
pass "ticking 6 m redraws the chart at once"

# The readout: the box shows 0.00 at start; over column 100 of the chart another number (10.61);
# back to 0.00 over the scale; column 101 shows yet another (10.73); leaving keeps the last value.
zero=$(readout r0)
over_chart 100 30; eventually readout_is_not "$zero" || fail "the readout does not follow the pointer"
at100=$(readout r1)
over_chart 100 60; eventually readout_is "$zero" || fail "over the scale the readout does not show 0.00 again"
over_chart 101 30; eventually readout_is_not "$zero" || fail "the readout does not follow the pointer"
at101=$(readout r3)
over_chart 100 30; eventually readout_is "$at100" || fail "column 100 does not show the same reading twice"
[ "$at101" != "$at100" ] || fail "columns 100 and 101 show the same reading"
xdotool mousemove --window "$win" 600 200; sleep 0.5
[ "$(readout r5)" = "$at100" ] || fail "the readout changed when the pointer left the chart"
pass "the readout follows the pointer, shows 0.00 off the plotting area, keeps its value when it leaves"

# The Exit button (838,221, 75x25).
xdotool mousemove --window "$win" $((838 + 37)) $((221 + 12)) click 1
expect_exit "a click on Exit"

# --- Enter straight after start-up: the Exit button has the focus ---------------------------------
start
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers Return
expect_exit "Enter at start-up"

# --- A comma-decimal locale shows the same reading, with a point --------------------------------
for loc in de_DE.UTF-8 nb_NO.UTF-8; do
    locale -a 2>/dev/null | grep -qi "^${loc%%.*}.utf-\?8$" || fail "locale $loc is not installed (./dev test sets it up)"
    start LC_ALL="$loc" LANG="$loc"
    read -r X Y W H < <(geometry)
    over_chart 100 30
    eventually readout_is "$at100" || fail "under $loc column 100 does not read as under C (a comma?)"
    pass "under $loc the readout at column 100 is the same picture as under C"
    xdotool mousemove --window "$win" $((838 + 37)) $((221 + 12)) click 1
    expect_exit "a click on Exit under $loc"
done

# --- Screen scaling: the physical size, the strokes and the readout scale with QT_SCALE_FACTOR -------
# Reads the readout's value box with OCR, enlarged; prints the text.
read_readout() {
    local s=$1
    local box
    box=$(awk -v s="$s" -v x="$X" -v y="$Y" 'BEGIN { printf "%dx%d+%d+%d", int(76*s+0.5), int(19*s+0.5), x+int(421*s+0.5), y+int(112*s+0.5) }')
    import -window root -crop "$box" +repage "$work/ocr.png"
    convert "$work/ocr.png" -resize 400% -colorspace Gray "$work/ocr-big.png"
    tesseract "$work/ocr-big.png" - --psm 7 -c tessedit_char_whitelist=0123456789.,*- 2>/dev/null | tr -d ' \n'
}
# Logical pixel -> the physical pixel at its middle, to read its colour.
phys() { awk -v s="$1" -v v="$2" 'BEGIN { printf "%d", int((v + 0.5) * s) }'; }
# Logical pixel -> the physical pixel that Qt reports as that logical pixel: Qt rounds pointer
# positions to whole logical pixels, so the one at its start.
pointer() { awk -v s="$1" -v v="$2" 'BEGIN { printf "%d", int(v * s + 0.5) }'; }

for s in 1 1.25 1.5 2; do
    start QT_SCALE_FACTOR="$s"
    read -r X Y W H < <(geometry)
    read -r ew eh < <(awk -v s="$s" 'BEGIN { printf "%d %d\n", int(921*s+0.5), int(258*s+0.5) }')
    [ "$W" -eq "$ew" ] && [ "$H" -eq "$eh" ] || fail "at scale $s the window is ${W}x${H}, not ${ew}x${eh}"
    eventually colour_is $((X + $(phys "$s" $((8 + 362))))) $((Y + $(phys "$s" $((8 + 25))))) 255,0,0 \
        || fail "at scale $s, 39.9 m is not red at its scaled position"
    shot "scaled-$s"
    [ "$(pixel "scaled-$s" $((X + $(phys "$s" $((8 + 31))))) $((Y + $(phys "$s" $((8 + 25))))))" = "255,255,255" ] \
        || fail "at scale $s, 2.95 m is not white at its scaled position"
    xdotool mousemove --window "$win" "$(pointer "$s" $((8 + 100)))" "$(pointer "$s" $((8 + 30)))"
    reads_1061() { reading=$(read_readout "$s"); [ "$reading" = "10.61" ]; }
    eventually reads_1061 || fail "at scale $s chart column 100 reads '$reading', not 10.61"
    pass "QT_SCALE_FACTOR=$s: window ${W}x${H}, strokes at the scaled positions, column 100 reads $reading"
    xdotool mousemove --window "$win" "$(pointer "$s" $((838 + 37)))" "$(pointer "$s" $((221 + 12)))" click 1
    expect_exit "a click on Exit at scale $s"
done

# --- The launcher's actions: each opens the window with its IARU region's band edges ---------------
# 37.99 m (chart column 345) is red only where 80 m reaches 3.95 MHz (Region 2); 38.77 m (column
# 352) where it reaches 3.87 MHz (Regions 2 and 3); Region 1 and the standard table have neither.
declare -A expect345=([1]=255,255,255 [2]=255,0,0 [3]=255,255,255)
declare -A expect352=([1]=255,255,255 [2]=255,0,0 [3]=255,0,0)
actions=0
while IFS= read -r exec_line; do
    read -r -a words <<<"${exec_line#Exec=}"
    [ "${words[0]}" = longwire ] || fail "an action runs ${words[0]}, not longwire"
    [ "${words[1]}" = --region ] || continue
    region=${words[2]}
    start -- "${words[@]:1}"
    read -r X Y W H < <(geometry)
    eventually colour_is $((X + 8 + 352)) $((Y + 8 + 25)) "${expect352[$region]}" \
        || fail "the Region $region action: 38.77 m is not ${expect352[$region]}"
    shot "region-$region"
    [ "$(pixel "region-$region" $((X + 8 + 345)) $((Y + 8 + 25)))" = "${expect345[$region]}" ] \
        || fail "the Region $region action: 37.99 m is not ${expect345[$region]}"
    xdotool mousemove --window "$win" $((838 + 37)) $((221 + 12)) click 1
    expect_exit "a click on Exit in the Region $region window"
    actions=$((actions + 1))
done < <(grep '^Exec=' "$desktop_file" | tail -n +2)
[ "$actions" -eq 3 ] || fail "the launcher offers $actions region actions, not 3"
pass "the launcher's three actions open the window with the band edges of IARU Regions 1, 2 and 3"
model_action=$(sed -n '/^\[Desktop Action model\]/,/^$/p' "$desktop_file")
grep -qx 'Name=Antenna model' <<<"$model_action" || fail "the launcher has no action named 'Antenna model'"
read -r -a words <<<"$(grep '^Exec=' <<<"$model_action" | cut -d= -f2-)"
start -- "${words[@]:1}"
timeout 20 xdotool search --sync --onlyvisible --name '^Antenna model$' >/dev/null \
    || fail "the launcher's 'Antenna model' opened no window titled 'Antenna model'"
xdotool mousemove --window "$win" $((838 + 37)) $((221 + 12)) click 1
expect_exit "a click on Exit with the model window the launcher opened"
pass "the launcher's action 'Antenna model' opens the model window"

# --- The model window from the command line --------------------------------------------------------
# It opens beside the main window and runs nec2c; Exit ends the program at once, and no nec2c it
# started outlives it.
if command -v nec2c >/dev/null; then
    mkdir -p "$work/tmp"  # the runs' decks go here: every nec2c it starts names this folder
    start XDG_CACHE_HOME="$work/cache" TMPDIR="$work/tmp" -- --model 20.5 --bands 40,20,15,10 --counterpoise 5
    timeout 20 xdotool search --sync --onlyvisible --name '^Antenna model$' >/dev/null \
        || fail "longwire --model opened no window titled 'Antenna model'"
    running_nec() { pgrep -f "nec2c -i$work/tmp/" >/dev/null; }
    eventually running_nec || fail "the model window runs no nec2c"
    xdotool mousemove --window "$win" $((838 + 37)) $((221 + 12)) click 1
    expect_exit "a click on Exit while the model window runs nec2c"
    ! running_nec || fail "nec2c still runs after longwire ended: $(pgrep -af "nec2c -i$work/tmp/")"
    ! ls -d "$work"/tmp/longwire-nec.* >/dev/null 2>&1 || fail "longwire left run folders behind: $(ls "$work/tmp")"
    pass "longwire --model opens 'Antenna model' beside the chart; Exit stops its runs"

    # --suggest: Suggest runs at once for the question typed; once it is done, longwire-cli suggest
    # answers the same question from the runs it left in the cache alone (its nec2c here fails).
    request=(--bands 40,20 --counterpoise 2.5 --height 8 --min-length 10 --max-length 25)
    start XDG_CACHE_HOME="$work/suggest-cache" TMPDIR="$work/tmp" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 -- \
        --model 14 "${request[@]}" --suggest
    from_cache() {
        XDG_CACHE_HOME="$work/suggest-cache" LONGWIRE_NEC2C=/bin/false \
            "$cli" suggest "${request[@]}" --no-config >"$work/suggested.txt" 2>/dev/null
    }
    for _ in $(seq 120); do from_cache && break; sleep 1; done
    from_cache || fail "the window's Suggest left longwire-cli suggest's runs undone: $(cat "$work/suggested.txt")"
    grep -q "a 2.5 m counterpoise" "$work/suggested.txt" || fail "not the counterpoise typed: $(head -n1 "$work/suggested.txt")"
    xdotool mousemove --window "$win" $((838 + 37)) $((221 + 12)) click 1
    expect_exit "a click on Exit after Suggest"
    pass "longwire --model ... --suggest asks Suggest longwire-cli suggest's question, under a German locale"
fi

# --- No display -----------------------------------------------------------------------------------
for case in "unset" ":$(( $(head -n1 "$work/display") + 37 ))"; do
    status=0
    if [ "$case" = "unset" ]; then
        env -u DISPLAY "$program" >"$work/nd.out" 2>"$work/nd.err" || status=$?
    else
        DISPLAY="$case" "$program" >"$work/nd.out" 2>"$work/nd.err" || status=$?
    fi
    [ "$status" -eq 1 ] || fail "without a display ($case) the exit status is $status, not 1"
    [ "$(wc -l <"$work/nd.err")" -eq 1 ] || fail "without a display ($case) stderr is not one line: $(cat "$work/nd.err")"
    # the command it gives names this very program, wherever it was started from
    suggested=$(grep -o 'xvfb-run /[^ ]*' "$work/nd.err" | head -n1 | cut -d' ' -f2)
    [ -n "$suggested" ] && [ "$suggested" -ef "$program" ] \
        || fail "the message does not say how to run this program: $(cat "$work/nd.err")"
    pass "display $case: one line, status 1: $(cat "$work/nd.err")"
done
