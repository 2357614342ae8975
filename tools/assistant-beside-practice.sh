#!/usr/bin/env bash
# Opens the practice table in Chromium and the assistant beside it, on the current DISPLAY: never
# over the game area, since the assistant reads what the screen shows. The user presses AutoPlay.
# Usage: tools/assistant-beside-practice.sh [--screenshot FILE.png]
#   --screenshot: once both are up, save the whole screen to FILE.png and close both.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZIBBO_BUILD_DIR:-$here/build/default}
shot=""
if [ "${1:-}" = "--screenshot" ]; then shot=$2; fi

browser=$("$here/tools/practice-browser.sh" --size 1400x1000 --pos 0,0 "seed=1")
"$build/app/blorp-zibbo" &
app=$!
cleanup() {
    kill "$app" 2>/dev/null || true
    kill "$browser" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# Put the assistant to the right of the table once its window is there.
wid=""
for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name '^Blorp Zibbo 2.4 - Pogo Version$' 2>/dev/null |
        head -n1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
done
if [ -z "$wid" ]; then
    echo "assistant-beside-practice: the assistant's window did not appear" >&2
    exit 1
fi
xdotool windowmove "$wid" 1420 40

if [ -n "$shot" ]; then
    # Give the table time to draw its first game.
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name 'Blorp' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 3
    "$build/tools/zibbo-shot" "$shot"
    echo "saved the screen as $shot"
    exit 0
fi
echo "The practice table and the assistant are up: press AutoPlay in the assistant's window."
wait "$app"
