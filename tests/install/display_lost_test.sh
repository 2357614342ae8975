#!/usr/bin/env bash
# The X server ends under the running assistant (the session closes): the process ends with
# status 1 and its log says why. Runs under tools/with-xvfb.sh, whose Xvfb it kills.
# Usage: display_lost_test.sh BLORP_ZIBBO
set -u
app=$1
state=$(mktemp -d /tmp/zibbo-lost.XXXXXX)
trap 'rm -rf "$state"' EXIT
log=$state/state/blorp-zibbo/blorp-zibbo.log

XDG_STATE_HOME=$state/state XDG_CONFIG_HOME=$state/config "$app" >"$state/out" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
    grep -q "started" "$log" 2>/dev/null && break
    sleep 0.05
done
if ! grep -q "started" "$log" 2>/dev/null; then
    echo "FAIL: the assistant did not start"; cat "$state/out"; kill "$pid"; exit 1
fi
sleep 0.5
kill "$ZIBBO_XVFB_PID"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the assistant still runs 5 s after its X server ended"; kill -9 "$pid"; exit 1
fi
wait "$pid"
status=$?
fail=0
if [ "$status" -ne 1 ]; then
    echo "FAIL: exit status $status, expected 1"; fail=1
fi
if ! grep -q "the X display was closed" "$log"; then
    echo "FAIL: the log does not say the X display was closed:"; cat "$log"; fail=1
fi
echo "--- program output"; cat "$state/out"
exit $fail
