#!/usr/bin/env bash
# blorp-zibbo.exe plays a recorded game by its own AutoPlay under wine. fixture-table.exe --replay
# shows the recorded game (tests/fixtures/replay), screen by screen, going on only when a press
# lands inside the recorded target. A portable copy of the program, with the settings a user
# would set for a quick quiet run beside it (fastest play, no sound, no news), starts; a real X
# click on its AutoPlay button switches AutoPlay on; the program must play to the recorded game's
# last screen without a press outside its target, and its counters (the last ones its log shows)
# must equal the recorded game's. A second real click on AutoPlay stops it and a real Escape ends
# the program.
# Usage: replay_test.sh WINE_SESSION BUILD_DIR blorp-zibbo.exe window-probe.exe fixture-table.exe
#        MANIFEST
set -euo pipefail
session=$1 build=$2 program=$3 probe=$4 table=$5 manifest=$6
title="Blorp Zibbo 2.4 - Pogo Version"
# The table's place on the 1920 x 1080 screen: clear of the program's window.
table_x=640 table_y=300
# shellcheck source=tests/win32/wine_x11_helpers.sh
. "$(dirname "$0")/wine_x11_helpers.sh"
wine_x11_start

work=$build/replay-test
table_out=$work/table.txt
fail() {
    echo "FAIL: $*"
    echo "--- the replay table said:"
    table_said | tail -n 20
    exit 1
}

# What the replay table has said so far (wine's console writes CR LF).
table_said() { tr -d '\r' <"$table_out" 2>/dev/null || true; }

pid="" table_pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$table_pid" ] || kill "$table_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A portable copy: the settings file lies beside the executable.
rm -rf "$work"
mkdir -p "$work"
cp "$program" "$work/"
printf '%s\r\n' '[SPEED]' 'PlaySpeed:=1' '[SOUND]' 'PlaySoundOnStart2:=0' '[AUTO-PLAY]' \
    'AlwaysPlayAgain:=1' 'PlayTime:=6' '[TICKER]' 'TickerAddress:=' >"$work/Fenwright.ini"

manifest_win="Z:$(cd "$(dirname "$manifest")" && pwd)/$(basename "$manifest")"
"$session" run "$build" "$table" --replay "$manifest_win" "$table_x" "$table_y" \
    >"$table_out" 2>&1 &
table_pid=$!
for _ in $(seq 1 100); do
    table_said | grep -q '^shown 0 ' && break
    kill -0 "$table_pid" 2>/dev/null || fail "the replay table ended at its start"
    sleep 0.1
done
table_said | grep -q '^shown 0 ' || fail "the replay table showed nothing"
screens=$(grep -c '\.png ' "$manifest")
read -r games tokens best < <(sed -n 's/^counters games=\([0-9]*\) tokens=\([0-9]*\) best=\([0-9]*\).*/\1 \2 \3/p' "$manifest")
echo "recorded: $screens screens, games=$games tokens=$tokens best=$best"

"$session" run "$build" "$work/$(basename "$program")" >"$work/program.txt" 2>&1 &
pid=$!
wait_for_program_window "$title" "$pid" "$work/program.txt"
read -r x y width height _ <<<"$info"
echo "program window: client ${width}x${height} at $x,$y; table at $table_x,$table_y"

# The program's log, in the prefix's local application data.
log=""
# Prints the lines this run of the program has logged so far.
run_log() {
    [ -n "$log" ] || log=$(find "$build/wineprefix/drive_c/users" -ipath '*blorp*zibbo*' \
        -iname '*.log' -newer "$work/Fenwright.ini" | head -n1)
    [ -n "$log" ] || return 0
    tr -d '\r' <"$log" | awk '/ started; window / { n = 0 } { lines[n++] = $0 }
        END { for (i = 0; i < n; ++i) print lines[i] }'
}
# As a user would, AutoPlay is pressed once the program shows that it sees the game.
for _ in $(seq 1 150); do
    run_log | grep -q ' monitor board=' && break
    sleep 0.2
done
run_log | grep -q ' monitor board=' || fail "blorp-zibbo.exe did not find the replay table"

# AutoPlay: the button's middle, 117 + 50 across and 240 + 14 down in the client area.
click_client "$x" "$y" 167 254
started=$(date +%s)
while ! table_said | grep -q '^end '; do
    kill -0 "$pid" 2>/dev/null || fail "blorp-zibbo.exe ended during the game"
    ! table_said | grep -q ' miss ' || fail "a press landed outside its target"
    (($(date +%s) - started < 150)) || fail "the game did not reach its last screen in 150 s"
    sleep 0.2
done
played=$(($(date +%s) - started))
end_line=$(table_said | grep '^end ')
echo "table: $end_line after ${played} s"
misses=$(sed -n 's/^end presses=[0-9]* misses=\([0-9]*\)$/\1/p' <<<"$end_line")
last=$(table_said | grep '^shown ' | tail -n1 | cut -d' ' -f2)
[ "$last" = $((screens - 1)) ] || fail "the table ended on screen $last of $screens"
[ "$misses" = 0 ] || fail "$misses presses landed outside their targets"

# The program's counters: the last ones it logged after the game's end.
counters=""
for _ in $(seq 1 100); do
    counters=$(run_log | awk '/ game end: / { ended = 1 }
        ended && / games=[0-9]+ tokens=[0-9]+ best=[0-9]+$/ { last = $0 }
        END { if (last != "") { sub(/.* games=/, "games=", last); print last } }')
    [ -n "$counters" ] && break
    sleep 0.1
done
echo "program: $counters"
[ "$counters" = "games=$games tokens=$tokens best=$best" ] ||
    fail "the program counted '$counters', the recorded game 'games=$games tokens=$tokens best=$best'"

# AutoPlay off with a second real click, then a real Escape to the focused window ends the run.
click_client "$x" "$y" 167 254
sleep 0.3
xdotool key Escape
wait_for_exit "$pid" || fail "Escape did not end blorp-zibbo.exe"
wait "$pid" || fail "blorp-zibbo.exe ended with an error"
pid=""
echo "played the recorded game to its end in ${played} s, every press inside its target"
