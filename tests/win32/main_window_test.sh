#!/usr/bin/env bash
# The main window as a user meets it under wine: blorp-zibbo.exe starts, its window is found by
# its title, its client area has the template size and stays on top; a real X click on Collapse
# takes the board view's rows off the window and a second one (now Expand) puts them back; real X
# clicks on the menu bar's "Options" and its "Program options" open the options dialog, which a
# real Escape closes again, and the same for "Help" and its about box; "Send Bug Report" saves a
# report typed and placed with real keys; a real X Escape key on the main window ends the process, and so does a
# real click on the close box of a second run. With
# ZIBBO_SCREENSHOT_DIR set, pictures of the window expanded and collapsed and of the options
# dialog, the about box and the bug report window are saved there as win32-main.png,
# win32-collapsed.png, win32-options.png, win32-about.png and win32-bug-report.png.
# Usage: main_window_test.sh WINE_SESSION BUILD_DIR blorp-zibbo.exe window-probe.exe
set -euo pipefail
session=$1 build=$2 program=$3 probe=$4
title="Blorp Zibbo 2.4 - Pogo Version"
# shellcheck source=tests/win32/wine_x11_helpers.sh
. "$(dirname "$0")/wine_x11_helpers.sh"
wine_x11_start

fail() {
    echo "FAIL: $*"
    exit 1
}

pid=""
cleanup() { [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT
start_program() {
    "$session" run "$build" "$program" >"$build/main-window-test.log" 2>&1 &
    pid=$!
}

# Waits until the program has ended, successfully, after "$1".
wait_end() {
    wait_for_exit "$pid" || fail "$1 did not end blorp-zibbo.exe"
    wait "$pid" || fail "blorp-zibbo.exe ended with an error after $1"
    pid=""
    echo "$1 ended the run"
}


start_program
wait_for_program_window "$title" "$pid" "$build/main-window-test.log"

read -r x y width height topmost <<<"$info"
echo "shown: client ${width}x${height} at $x,$y, on top $topmost"
[ "$width" = 227 ] && [ "$height" = 328 ] || fail "client ${width}x${height}, expected 227x328"
[ "$topmost" = 1 ] || fail "not always on top"
xdotool search --name "^$title\$" >/dev/null || fail "no X window titled '$title'"

shot() { save_picture "${2:-$title}" "$1" 0.5 || fail "no picture $1"; }
shot win32-main.png

# Waits until the client height is $1.
wait_height() {
    wait_client_height "$title" "$1" || fail "client height $height after the click, expected $1"
}

# Collapse: the button's middle, 117 + 50 across and 274 + 14 down in the client area.
click_client "$x" "$y" 167 288
wait_height 96
echo "collapsed: client ${width}x${height}"
shot win32-collapsed.png
# The same button, moved up by the collapse, is now Expand.
click_client "$x" "$y" 167 $((288 - 232))
wait_height 328
echo "expanded again: client ${width}x${height}"

# Opens a dialog from the menu bar, which lies right above the client area, with real clicks on
# the title at $1 and its first item at $2 pixels from the client's left edge; checks that the
# window titled $3 opened, saves its picture as $4 and closes it with a real Escape.
dialog_from_menu() {
    click_menu_item "$x" "$y" "$1" "$2"
    local shown
    shown=$(wait_for_window "$3" 5) || fail "'$3' did not open from the menu"
    echo "$3: $shown"
    shot "$4" "$3"
    close_with_escape "$3" || fail "Escape did not close '$3'"
    kill -0 "$pid" 2>/dev/null || fail "closing '$3' ended the program"
}
dialog_from_menu 22 47 "Program options" win32-options.png  # Options -> Program options
dialog_from_menu 107 127 "About Blorp Zibbo" win32-about.png  # Help -> About Blorp Zibbo

# "Send Bug Report" from a real click on "Help" and its item's mnemonic key; the description and
# the folder are typed with real keys (Alt+F moves to the folder box and selects its text), Alt+S
# saves, and the report's files are then in the folder the test chose.
reports=$(mktemp -d "$(cd "$build" && pwd)/bug-report-test.XXXXXX")
click_menu "$x" "$y" 107
sleep 0.5
xdotool key s
shown=$(wait_for_window "Send Bug Report" 5) || fail "'Send Bug Report' did not open from the menu"
echo "Send Bug Report: $shown"
xdotool type --delay 20 "The board froze"
xdotool key alt+f
xdotool type --delay 20 "Z:${reports//\//\\}"
shot win32-bug-report.png "Send Bug Report"
xdotool key alt+s
report=""
for _ in $(seq 1 50); do
    report=$(ls -d "$reports"/blorp-zibbo-report-* 2>/dev/null | head -n1) && [ -n "$report" ] && break
    sleep 0.1
done
[ -n "$report" ] || fail "no report folder in $reports after Save"
for file in report.txt log.txt; do
    [ -s "$report/$file" ] || fail "the report has no $file"
done
grep -q "The board froze" "$report/report.txt" || fail "report.txt lacks the typed description"
echo "report saved: $(ls "$report" | tr '\n' ' ')"
close_with_escape "Send Bug Report" || fail "Escape did not close 'Send Bug Report'"
rm -rf "$reports"

# Escape as a real key to the focused window (the clicks gave it the focus) ends the run.
click_client "$x" "$y" 100 150
xdotool key Escape
wait_end "Escape"

# The close box: wine draws the frame here (no window manager), its close box at the caption's
# right end.
start_program
wait_for_program_window "$title" "$pid" "$build/main-window-test.log"
window=$(xdotool search --name "^$title\$" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 9)) $((Y + 11)) click 1
wait_end "the close box"
trap - EXIT
