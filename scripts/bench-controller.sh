#!/usr/bin/env bash
# The play controller's running costs, against their targets: memory growth (at most 1 MB) and
# open file descriptors (no growth) over 10,000 autoplay steps on the fake desktop, and the CPU
# share (at most 1 % of one core) while it watches the practice table in Chromium for 60 s on a
# private Xvfb display, measured twice: the controller alone (headless driver) and the real
# blorp-zibbo window with it. Usage: scripts/bench-controller.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

# --- On a private display: the real executable's CPU while it monitors the table for 60 s ---
if [ "${1:-}" = "--window-cpu" ]; then
    build=$2
    work=$(mktemp -d /tmp/zibbo-bench.XXXXXX)
    browser=$(tools/practice-browser.sh --size 1560x1000 'seed=7')
    cp "$build/app/blorp-zibbo" "$work/"
    XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config "$work/blorp-zibbo" 2>/dev/null &
    assistant=$!
    trap 'kill $assistant $browser 2>/dev/null || true; rm -rf "$work"' EXIT
    sleep 15  # found and settled
    ticks() { awk '{print $14 + $15}' "/proc/$assistant/stat"; }
    hz=$(getconf CLK_TCK)
    t0=$(ticks)
    sleep 60
    t1=$(ticks)
    awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN {
        printf "window_cpu_percent %.3g\nwindow_cpu_ms_per_step %.3g\n",
               100 * d / hz / 60, 1000 * d / hz / 120 }'
    exit 0
fi

build=${1:-build/default}
bench=$build/bench/controller_bench
if [ ! -x "$bench" ]; then
    echo "bench-controller: $bench is missing (cmake --build --preset default)" >&2
    exit 2
fi
out=$(mktemp /tmp/zibbo-controller-bench.XXXXXX.json)
trap 'rm -f "$out"' EXIT
tools/with-xvfb.sh -- "$bench" --benchmark_out="$out" --benchmark_out_format=json >&2

value() {  # value NAME: the first "NAME": number in the report
    grep -o "\"$1\": [-0-9.e+]*" "$out" | head -1 | awk '{printf "%.4g", $2}'
}
steps=$(value steps)
rss=$(value rss_growth_kb)
fd0=$(value fds_before)
fd1=$(value fds_after)
ms=$(value ms_per_step)
cpu=$(value cpu_percent)
per=$(value cpu_ms_per_step)
n=$(value monitor_steps)
if [ -z "$steps" ] || [ -z "$cpu" ]; then
    echo "bench-controller: the report has no figures (see the output above)" >&2
    exit 1
fi
ok=1
check() {  # check LABEL VALUE LIMIT: VALUE <= LIMIT
    if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then
        printf '%-44s %10s  (target <= %s)  ok\n' "$1" "$2" "$3"
    else
        printf '%-44s %10s  (target <= %s)  MISSED\n' "$1" "$2" "$3"
        ok=0
    fi
}
echo "autoplay steps on the fake desktop: $steps, $ms ms each"
check "resident memory growth (kB)" "$rss" 1024
check "open file descriptors after (before: $fd0)" "$fd1" "$fd0"
echo "monitoring the practice table for 60 s: $n monitor steps, $per ms CPU each"
check "CPU share of one core (%)" "$cpu" 1
if [ -x "$build/app/blorp-zibbo" ]; then
    window=$(tools/with-xvfb.sh -- "$0" --window-cpu "$build")
    wcpu=$(awk '$1 == "window_cpu_percent" {print $2}' <<<"$window")
    wper=$(awk '$1 == "window_cpu_ms_per_step" {print $2}' <<<"$window")
    echo "the blorp-zibbo window monitoring the table for 60 s: $wper ms CPU per status tick"
    check "CPU share of one core, whole window (%)" "${wcpu:-999}" 1
fi
if ((ok)); then echo "all targets met"; else echo "some targets missed"; exit 1; fi
