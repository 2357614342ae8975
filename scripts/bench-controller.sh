#!/usr/bin/env bash
# The play controller's running costs, against their targets: memory growth (at most 1 MB) and
# open file descriptors (no growth) over 10,000 autoplay steps on the fake desktop, and the CPU
# share (at most 1 % of one core) while it watches the practice table in Chromium for 60 s on a
# private Xvfb display. Usage: scripts/bench-controller.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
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
    grep -o "\"$1\": [-0-9.e+]*" "$out" | head -1 | awk '{print $2}'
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
if ((ok)); then echo "all targets met"; else echo "some targets missed"; exit 1; fi
