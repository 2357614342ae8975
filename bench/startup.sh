#!/usr/bin/env bash
# Start-up of the assistant: milliseconds from starting blorp-zibbo to its window being shown
# (mapped and found by title), and its resident memory one second later; the median of several
# runs, beside xmessage measured the same way as a peer (a minimal X program), so a slow machine
# shows as a higher peer time. Runs on a private Xvfb display with openbox.
# Usage: bench/startup.sh [runs]      (targets: at most 300 ms, at most 80 MB)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != "--inside" ]; then
    exec "$here/tools/with-xvfb.sh" -- "$0" --inside "${1:-7}"
fi
runs=$2
app=${ZIBBO_BUILD_DIR:-$here/build/default}/app/blorp-zibbo
state=$(mktemp -d /tmp/zibbo-bench.XXXXXX)
trap 'rm -rf "$state"' EXIT

now_ms() { date +%s%3N; }

# Prints "<ms> <rss kB>" for one start of "$@" whose window is titled $title.
measure() {
    local title=$1
    shift
    local start end pid rss
    start=$(now_ms)
    XDG_STATE_HOME=$state "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    end=$(now_ms)
    sleep 1
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Let the window manager forget the window before the next start.
    while xdotool search --name "$title" >/dev/null 2>&1; do sleep 0.02; done
    echo "$((end - start)) $rss"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

: >"$state/app"
: >"$state/peer"
for _ in $(seq 1 "$runs"); do
    measure '^Blorp Zibbo 2.4 - Pogo Version$' "$app" >>"$state/app"
    measure '^zibbo-peer$' xmessage -title zibbo-peer peer >>"$state/peer"
done
app_ms=$(cut -d' ' -f1 "$state/app" | median)
app_kb=$(cut -d' ' -f2 "$state/app" | median)
peer_ms=$(cut -d' ' -f1 "$state/peer" | median)
echo "blorp-zibbo: window shown after ${app_ms} ms (median of ${runs}; target <= 300 ms)," \
    "resident memory $((app_kb / 1024)) MB (target <= 80 MB)"
echo "xmessage (peer): window shown after ${peer_ms} ms; ratio $(awk -v a="$app_ms" \
    -v p="$peer_ms" 'BEGIN {printf "%.1f", (p > 0 ? a / p : 0)}')"
