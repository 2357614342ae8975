#!/usr/bin/env bash
# Runs a command on a private X display (Xvfb with the openbox window manager)
# and tears the display down afterwards, so tests never touch the user's display.
# Usage: tools/with-xvfb.sh [--size WxH] [--no-wm] -- command args...
set -euo pipefail

size=1920x1080
wm=1
while (($#)); do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --no-wm) wm=0; shift ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if (($# == 0)); then
    echo "usage: $0 [--size WxH] [--no-wm] -- command args..." >&2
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
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$workdir/display" \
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
unset WAYLAND_DISPLAY
export XDG_SESSION_TYPE=x11

if ((wm)); then
    if ! command -v openbox >/dev/null; then
        echo "with-xvfb: openbox is not installed (scripts/deps.sh test installs it)" >&2
        exit 2
    fi
    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
    pids+=($!)
    # The window manager is ready once it advertises itself on the root window.
    for _ in $(seq 1 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
        sleep 0.05
    done
fi

set +e
"$@"
status=$?
set -e
exit $status
