#!/usr/bin/env bash
# Runs a command on a private X display (Xvfb with the openbox window manager)
# and tears the display down afterwards, so tests never touch the user's display.
# Usage: tools/with-xvfb.sh [--size WxH] [--depth N] [--no-wm] -- command args...
set -euo pipefail

size=1920x1080
depth=24
wm=1
while (($#)); do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --depth) depth=$2; shift 2 ;;
        --no-wm) wm=0; shift ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if (($# == 0)); then
    echo "usage: $0 [--size WxH] [--depth N] [--no-wm] -- command args..." >&2
    exit 2
fi
for tool in Xvfb xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-xvfb: $tool is not installed (scripts/deps.sh test installs it)" >&2
        exit 2
    fi
done

workdir=$(mktemp -d /tmp/zibbo-x.XXXXXX)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

# -displayfd lets the server pick a free display number, so parallel tests never collide.
Xvfb -displayfd 3 -screen 0 "${size}x${depth}" -nolisten tcp -noreset 3>"$workdir/display" \
    >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
done
if [ ! -s "$workdir/display" ]; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 2
fi
export DISPLAY=":$(head -n1 "$workdir/display")"
# Tests that end the X server under a program (a lost session) kill this one.
export ZIBBO_XVFB_PID=${pids[0]}
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=x11

if ((wm)); then
    if ! command -v openbox >/dev/null; then
        echo "with-xvfb: openbox is not installed (scripts/deps.sh test installs it)" >&2
        exit 2
    fi
    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
    pids+=($!)
    # openbox advertises itself on the root window a moment before it manages windows, and a
    # window mapped in that gap is never managed. So wait until it has taken a probe window into
    # its client list, then until the probe is gone again so tests start on an empty desktop.
    for _ in $(seq 1 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
        sleep 0.05
    done
    if command -v xmessage >/dev/null; then
        xmessage -name zibbo-probe -geometry 40x20+0+0 probe >/dev/null 2>&1 &
        probe=$!
        for _ in $(seq 1 200); do
            if xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; then break; fi
            sleep 0.05
        done
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
        for _ in $(seq 1 200); do
            if ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; then break; fi
            sleep 0.05
        done
    fi
fi

set +e
"$@"
status=$?
set -e
exit $status
