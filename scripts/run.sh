#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant beside the practice table (a local
# stand-in for the game, in practice/).
#  - On an X display: Chromium opens the table and the assistant's window opens beside it, ready
#    for you to press AutoPlay.
#  - Without one: on a private Xvfb display the script presses AutoPlay itself, lets the assistant
#    play one whole game while it prints the assistant's log, prints its counters at the end and
#    saves a screenshot of the whole screen with both windows as zibbo-run.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" != "--one-game" ]; then
    scripts/deps.sh run
    cmake --preset default >/dev/null
    cmake --build --preset default
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        exec tools/assistant-beside-practice.sh "$@"
    fi
    echo "No usable X display here; playing one game on a private Xvfb display."
    exec tools/with-xvfb.sh -- "$0" --one-game
fi

# --- On the private display (tools/with-xvfb.sh): one whole game, driven by AutoPlay ---
work=$(mktemp -d /tmp/zibbo-run.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

browser=$(tools/practice-browser.sh --size 1560x1000 'seed=1')
pids+=("$browser")
# The assistant runs from a folder of its own, so its settings (fastest play) and its log are
# this run's and not yours.
cp build/default/app/blorp-zibbo "$work/"
printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$work/Fenwright.ini"
log=$work/state/blorp-zibbo/blorp-zibbo.log
XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config "$work/blorp-zibbo" 2>/dev/null &
pids+=("$!")

window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^Blorp Zibbo" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "run: the assistant's window did not open" >&2
    exit 1
fi
xdotool windowmove --sync "$window" 1600 40
sleep 0.5
info=$(xwininfo -id "$window")
X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
# The AutoPlay button's centre: the dialog fills the window below the menu bar (227 x 328 at
# 96 DPI) and the button lies at (117, 240), 100 x 28, in it.
# The pointer comes from one pixel aside, as a hand brings it: "mousemove --sync" to where it
# already rests (as after the first press) waits until the assistant takes it for a click, and
# the click would land there.
press_autoplay() {
    local x=$((X + 167)) y=$((Y + HEIGHT - 328 + 254))
    xdotool mousemove $((x - 1)) "$y" mousemove --sync "$x" "$y" click 1
}

touch "$log" 2>/dev/null || { mkdir -p "$(dirname "$log")"; touch "$log"; }
tail -n +1 -F "$log" 2>/dev/null &
pids+=("$!")
seen() { grep -c -- "$1" "$log" 2>/dev/null || true; }
wait_for() {  # wait_for PATTERN COUNT SECONDS
    for _ in $(seq $(($3 * 5))); do
        (($(seen "$1") >= $2)) && return 0
        sleep 0.2
    done
    return 1
}

if ! wait_for "monitor board=" 1 30; then
    echo "run: the assistant did not find the game" >&2
    exit 1
fi
press_autoplay
status=0
if ! wait_for "game end" 1 300; then
    echo "run: the game did not end within 5 minutes" >&2
    status=1
fi
press_autoplay
wait_for "autoplay off" 1 10 || true
sleep 0.5
build/default/tools/zibbo-shot "$root/zibbo-run.png" && echo "screenshot saved to zibbo-run.png"
counters=$(grep -- " games=" "$log" | tail -1 | grep -o 'games=[0-9]* tokens=[0-9]* best=[0-9]*' || true)
echo "assistant's counters: ${counters:-none}"
exit $status
