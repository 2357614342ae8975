#!/usr/bin/env bash
# The Windows program under wine against the Linux program, measured in the same run: the
# milliseconds from starting each to its main window being shown (found by its title), the
# median of several starts, and its CPU share of one core while it monitors for 30 s with no game
# on the screen (the status timer looking for the game every 500 ms). Both run on private Xvfb
# displays without a browser. Wine's figures describe wine on this machine, not Windows: a
# process start there goes through wineserver, and drawing goes through wine's X11 driver.
# Usage: bench/win32/startup-idle.sh [runs]
#   ZIBBO_WINDOWS_BUILD (default build/windows), ZIBBO_LINUX_BUILD (default build/default)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=$(cd "${ZIBBO_WINDOWS_BUILD:-$here/build/windows}" && pwd)
linux_build=${ZIBBO_LINUX_BUILD:-$here/build/default}
exe=$windows_build/shell/win32/app/blorp-zibbo.exe
linux_app=$linux_build/app/blorp-zibbo
idle_seconds=${ZIBBO_IDLE_SECONDS:-30}

if [ "${1:-}" = "--linux" ]; then
    # On the private display with-xvfb.sh made: "ms" lines, then "cpu PERCENT".
    runs=$2
    state=$(mktemp -d /tmp/zibbo-bench.XXXXXX)
    pid=""
    trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$state"' EXIT
    for i in $(seq 1 "$runs"); do
        start=$(date +%s%3N)
        XDG_STATE_HOME=$state XDG_CONFIG_HOME=$state "$linux_app" >/dev/null 2>&1 &
        pid=$!
        until xdotool search --onlyvisible --name '^Blorp Zibbo 2.4 - Pogo Version$' \
            >/dev/null 2>&1; do sleep 0.005; done
        echo "ms $(($(date +%s%3N) - start))"
        if [ "$i" -lt "$runs" ]; then
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            pid=""
            while xdotool search --name '^Blorp Zibbo' >/dev/null 2>&1; do sleep 0.02; done
        fi
    done
    sleep 3  # settled
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep "$idle_seconds"
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    awk -v d=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$idle_seconds" \
        'BEGIN {printf "cpu %.3f\n", 100 * d / hz / s}'
    exit 0
fi

runs=${1:-5}
for f in "$exe" "$linux_app"; do
    [ -x "$f" ] || { echo "startup-idle: $f is missing (build both presets)" >&2; exit 2; }
done
session=$here/tools/wine-session.sh
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# --- Windows under wine: a portable copy, so the build folder's settings stay as they are ---
"$session" start "$windows_build"
export DISPLAY=":$(head -n1 "$windows_build/wine-session/display")"
work=$(mktemp -d "$windows_build/bench-startup.XXXXXX")
cp "$exe" "$work/"
wine_pid=""
trap '[ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null; rm -rf "$work"' EXIT
title='^Blorp Zibbo 2.4 - Pogo Version$'
wine_ms=()
for i in $(seq 1 "$runs"); do
    start=$(date +%s%3N)
    "$session" run "$windows_build" "$work/blorp-zibbo.exe" >/dev/null 2>&1 &
    wine_pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    wine_ms+=($(($(date +%s%3N) - start)))
    if [ "$i" -lt "$runs" ]; then
        xdotool key --window "$(xdotool search --name "$title" | head -n1)" Escape
        wait "$wine_pid" 2>/dev/null || true
        wine_pid=""
        while xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.02; done
    fi
done
sleep 3  # settled
# The Windows process is a Linux process under wine; wineserver serves every wine process, so
# its share is shown apart.
exe_pid=$(pgrep -n -f "$work/blorp-zibbo.exe" || true)
server_pid=$(pgrep -n -x wineserver || pgrep -n -x wineserver64 || true)
[ -n "$exe_pid" ] || { echo "startup-idle: the wine process was not found" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
e0=$(ticks "$exe_pid")
s0=$( [ -n "$server_pid" ] && ticks "$server_pid" || echo 0)
sleep "$idle_seconds"
e1=$(ticks "$exe_pid")
s1=$( [ -n "$server_pid" ] && ticks "$server_pid" || echo 0)
hz=$(getconf CLK_TCK)
wine_cpu=$(awk -v d=$((e1 - e0)) -v hz="$hz" -v s="$idle_seconds" 'BEGIN {printf "%.3f", 100 * d / hz / s}')
server_cpu=$(awk -v d=$((s1 - s0)) -v hz="$hz" -v s="$idle_seconds" 'BEGIN {printf "%.3f", 100 * d / hz / s}')
kill "$wine_pid" 2>/dev/null || true
xdotool key --window "$(xdotool search --name "$title" | head -n1)" Escape 2>/dev/null || true
wait "$wine_pid" 2>/dev/null || true
wine_pid=""

# --- Linux, on its own private display ---
linux=$("$here/tools/with-xvfb.sh" -- "$0" --linux "$runs")
linux_start=$(awk '$1 == "ms" {print $2}' <<<"$linux" | median)
linux_cpu=$(awk '$1 == "cpu" {print $2}' <<<"$linux")
wine_start=$(printf '%s\n' "${wine_ms[@]}" | median)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.1f", a / b; else print "n/a"}'; }
echo "start-up to the window shown (median of $runs):"
echo "  blorp-zibbo.exe under wine  ${wine_start} ms"
echo "  blorp-zibbo on Linux        ${linux_start} ms"
echo "  ratio wine / Linux          $(ratio "$wine_start" "$linux_start")"
echo "idle CPU while monitoring without a game, ${idle_seconds} s, % of one core:"
echo "  blorp-zibbo.exe under wine  ${wine_cpu} (wineserver meanwhile: ${server_cpu})"
echo "  blorp-zibbo on Linux        ${linux_cpu}"
echo "  ratio wine / Linux          $(ratio "$wine_cpu" "$linux_cpu")"
echo "Wine's figures describe wine on this machine, not Windows."
