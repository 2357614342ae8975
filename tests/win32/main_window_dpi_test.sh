#!/usr/bin/env bash
# The main window under wine on screens of other DPIs, as a user meets it there: in a wine prefix
# of the test's own, with the logical DPI a user sets in winecfg (LogPixels under
# HKCU\Control Panel\Desktop, where winecfg writes it and wine 8 reads it) at each DPI given,
# blorp-zibbo.exe starts, its client area is the 96-DPI window's 227 x 328 times DPI/96, a real X
# click at the scaled middle of Collapse takes the board view's rows off (96 rows times the scale
# remain) and one at Expand's scaled place puts them back, the options dialog, the about box and
# "Send Bug Report" open from the menu bar with real clicks, and a real Escape ends the run.
# Then, when 144 is among the DPIs, the window dragged to another monitor: started at 96 DPI, it
# gets the WM_DPICHANGED Windows sends for a move to a monitor of 144 DPI (from window-probe.exe,
# as wine shows no monitors of different DPIs) and must then be the window started at 144 DPI:
# its client area 341 x 492, the same pixels, real clicks working at the 144-DPI places; the
# messages for moves on to the other DPIs and back to 96 make it each time the window started at
# that DPI, and a move of the collapsed window keeps it collapsed at the new scale. With
# ZIBBO_SCREENSHOT_DIR set, pictures are saved there as win32-main-DPI.png,
# win32-collapsed-DPI.png, win32-options-DPI.png, win32-about-DPI.png, win32-bug-report-DPI.png
# and win32-main-96-to-144.png.
# Usage: main_window_dpi_test.sh WINE_SESSION BUILD_DIR blorp-zibbo.exe window-probe.exe DPI...
set -euo pipefail
session=$1 build=$2 program=$3 probe=$4
shift 4
dpis=("$@")
title="Blorp Zibbo 2.4 - Pogo Version"
# A session of its own: the DPI set here must not reach the other wine tests' prefix. The window
# helpers work in the session of the folder $build, so that is this one.
build=$(cd "$build" && pwd)/wine-dpi
mkdir -p "$build"
# shellcheck source=tests/win32/wine_x11_helpers.sh
. "$(dirname "$0")/wine_x11_helpers.sh"

fail() {
    echo "FAIL: $*"
    exit 1
}

pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    "$session" stop "$build" || true
}
trap cleanup EXIT

# Sets the logical DPI and restarts the session, so that every wine process starts with it.
use_dpi() {
    "$session" start "$build"
    "$session" run "$build" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$1" /f >/dev/null 2>&1 || fail "could not set LogPixels"
    "$session" stop "$build"
    wine_x11_start
    "$session" run "$build" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null |
        tr -d '\r' | grep -qi "0x$(printf '%x' "$1")" || fail "LogPixels is not $1 after a restart"
}

# Saves the picture of the window titled $2 (the main window when not given) as $1, unless $1 is
# empty.
shot() { [ -z "$1" ] || save_picture "${2:-$title}" "$1" 0.5 || fail "no picture $1"; }

# Waits until the client height is $1.
wait_height() {
    wait_client_height "$title" "$1" || fail "client height $height after the click, expected $1"
}

# Waits for the dialog titled $1 ($3 says how it was opened), saves its picture as $2 and closes
# it with a real Escape.
shoot_and_close() {
    local shown
    shown=$(wait_for_window "$1" 5) || fail "'$1' did not open $3 at $dpi DPI"
    echo "$1: $shown"
    shot "$2" "$1"
    close_with_escape "$1" || fail "Escape did not close '$1'"
}

# Opens a dialog from the menu bar with real clicks on the title at $1 and its first item at $2
# (96-DPI pixels from the client's left edge, scaled here), checks that the window titled $3
# opened, saves its picture as $4 and closes it with a real Escape.
dialog_from_menu() {
    click_menu_item "$x" "$y" "$1" "$2" "$dpi"
    shoot_and_close "$3" "$4" "from the menu"
    kill -0 "$pid" 2>/dev/null || fail "closing '$3' ended the program"
}

# Starts blorp-zibbo.exe with the pointer out of its way (a button under it would be drawn hot)
# and sets x, y, width, height and topmost.
start_program() {
    xdotool mousemove 1900 1060
    "$session" run "$build" "$program" >"$build/program-$dpi.log" 2>&1 &
    pid=$!
    wait_for_program_window "$title" "$pid" "$build/program-$dpi.log"
    read -r x y width height topmost <<<"$info"
}

# Prints a hash of the client area's pixels as the screen shows them, with the pointer away, once
# two pictures 0.2 s apart are the same (the status line may still change just after the start).
client_hash() {
    local hash last=""
    xdotool mousemove 1900 1060
    for _ in $(seq 1 15); do
        sleep 0.2
        hash=$(probe_window "$title" --pixels 0 0 "$width" "$height" | sed -n 2p | cut -d' ' -f1)
        if [ -n "$hash" ] && [ "$hash" = "$last" ]; then
            echo "$hash"
            return 0
        fi
        last=$hash
    done
    echo "FAIL: no steady picture of the client area at $dpi DPI" >&2
    exit 1
}

# Ends the run with a click on the board view and a real Escape.
end_with_escape() {
    click_client "$x" "$y" "$(scaled 100 "$dpi")" "$(scaled 150 "$dpi")"
    xdotool key Escape
    wait_for_exit "$pid" || fail "Escape did not end blorp-zibbo.exe at $dpi DPI"
    wait "$pid" || fail "blorp-zibbo.exe ended with an error at $dpi DPI"
    pid=""
}

# Sends the WM_DPICHANGED of a move from a monitor of $dpi DPI to one of $1 and checks that the
# window is then the one started at $1: the client area the 96-DPI one scaled to $1, with the
# same pixels. Its picture is saved as $2 if given (before the check, so a failed one shows why).
# With $3, "collapsed", the window is collapsed: only its size is checked.
move_to() {
    local out moved layout=328
    [ "${3:-}" != collapsed ] || layout=96
    out=$(probe_window "$title" --dpi-changed "$dpi" "$1") || fail "no WM_DPICHANGED delivered"
    read -r x y width height topmost <<<"$(head -n1 <<<"$out")"
    echo "$dpi -> $1 DPI: $(sed -n 2p <<<"$out"), client ${width}x${height} at $x,$y"
    dpi=$1
    [ "$width" = "$(scaled 227 "$dpi")" ] && [ "$height" = "$(scaled "$layout" "$dpi")" ] ||
        fail "client ${width}x${height} after a move to $dpi DPI, expected" \
            "$(scaled 227 "$dpi")x$(scaled "$layout" "$dpi")"
    [ "$topmost" = 1 ] || fail "not always on top after a move to $dpi DPI"
    [ "$layout" = 328 ] || return 0
    moved=$(client_hash)
    shot "${2:-}"
    [ "$moved" = "${hashes[$dpi]}" ] ||
        fail "moved to $dpi DPI, the window is not drawn as when started at $dpi DPI"
}

# The client area's pixels of the window as it started at each DPI.
declare -A hashes

for dpi in "${dpis[@]}"; do
    use_dpi "$dpi"
    start_program
    echo "$dpi DPI: client ${width}x${height} at $x,$y, on top $topmost"
    [ "$width" = "$(scaled 227 "$dpi")" ] && [ "$height" = "$(scaled 328 "$dpi")" ] ||
        fail "client ${width}x${height} at $dpi DPI, expected $(scaled 227 "$dpi")x$(scaled 328 "$dpi")"
    [ "$topmost" = 1 ] || fail "not always on top"
    shot "win32-main-$dpi.png"
    hashes[$dpi]=$(client_hash)

    # Collapse's middle is 167, 288 in 96-DPI pixels; after the collapse, Expand's is 232 higher.
    click_client "$x" "$y" "$(scaled 167 "$dpi")" "$(scaled 288 "$dpi")"
    wait_height "$(scaled 96 "$dpi")"
    echo "collapsed: client ${width}x${height}"
    shot "win32-collapsed-$dpi.png"
    click_client "$x" "$y" "$(scaled 167 "$dpi")" "$(scaled 56 "$dpi")"
    wait_height "$(scaled 328 "$dpi")"
    echo "expanded again: client ${width}x${height}"

    dialog_from_menu 22 47 "Program options" "win32-options-$dpi.png"
    dialog_from_menu 107 127 "About Blorp Zibbo" "win32-about-$dpi.png"
    # "Send Bug Report": a real click on "Help" and its item's mnemonic key.
    click_menu "$x" "$y" 107 "$dpi"
    sleep 0.5
    xdotool key s
    shoot_and_close "Send Bug Report" "win32-bug-report-$dpi.png" "from the menu"

    end_with_escape
    echo "$dpi DPI: Escape ended the run"
done

# Dragged to another monitor: from 96 DPI to 144, where real clicks must meet Collapse, Expand and
# a menu at their 144-DPI places, then through the other DPIs back to 96.
[ -n "${hashes[144]:-}" ] || exit 0
dpi=96
use_dpi "$dpi"
start_program
hashes[96]=$(client_hash)
move_to 144 "win32-main-96-to-144.png"
click_client "$x" "$y" "$(scaled 167 "$dpi")" "$(scaled 288 "$dpi")"
wait_height "$(scaled 96 "$dpi")"
click_client "$x" "$y" "$(scaled 167 "$dpi")" "$(scaled 56 "$dpi")"
wait_height "$(scaled 328 "$dpi")"
echo "moved to 144 DPI: Collapse and Expand at their 144-DPI places"
dialog_from_menu 22 47 "Program options" ""
for next in "${dpis[@]}" 96; do
    [ "$next" = 144 ] || move_to "$next"
done
# Collapsed, it keeps its rows across a move, and Expand at its place on the new monitor gives the
# window started there.
click_client "$x" "$y" "$(scaled 167 "$dpi")" "$(scaled 288 "$dpi")"
wait_height "$(scaled 96 "$dpi")"
move_to 144 "" collapsed
click_client "$x" "$y" "$(scaled 167 "$dpi")" "$(scaled 56 "$dpi")"
wait_height "$(scaled 328 "$dpi")"
[ "$(client_hash)" = "${hashes[144]}" ] ||
    fail "moved collapsed to 144 DPI and expanded, the window is not drawn as when started there"
echo "moved collapsed to 144 DPI: Expand at its 144-DPI place"
end_with_escape
echo "moved to 144 DPI and on to ${dpis[*]} and 96, then collapsed to 144: Escape ended the run"
