#!/usr/bin/env bash
# Starts Chromium on the current DISPLAY showing the practice table and prints its PID.
# Usage: tools/practice-browser.sh [--size WxH] [--pos X,Y] [--scale F] [query]
#   e.g.  seed=7&screen=pick
# --scale F draws the browser at desktop scale F (1.5: 150 %); --size is then in unscaled pixels.
# The query may also be a whole file:// address. Pair with tools/with-xvfb.sh for a private display.
# The browser profile lives in a fresh directory that is removed when the browser exits.
set -euo pipefail

size=1600,1000
pos=0,0
scale_flags=()
while (($#)); do
    case "$1" in
        --size) size=${2/x/,}; shift 2 ;;
        --pos) pos=$2; shift 2 ;;
        --scale) scale_flags=(--force-device-scale-factor="$2"); shift 2 ;;
        *) break ;;
    esac
done
query=${1:-seed=1}
here=$(cd "$(dirname "$0")/.." && pwd)
case "$query" in
    file://*) url=$query ;;
    *) url="file://$here/practice/index.html?$query" ;;
esac
if [ -z "${DISPLAY:-}" ]; then
    echo "practice-browser: DISPLAY is not set (run it under tools/with-xvfb.sh)" >&2
    exit 2
fi
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "practice-browser: chromium is not installed" >&2
    exit 2
fi

profile=$(mktemp -d /tmp/zibbo-chromium.XXXXXX)
# These flags keep the pixels exact on a software display: no GPU compositing, sRGB output,
# and none of the background traffic a first run would start. --ozone-platform=x11 keeps the
# window an X11 one (XWayland) on a Wayland desktop, where the assistant can see it.
(
    "$browser" --ozone-platform=x11 --no-sandbox --test-type --disable-gpu --disable-quic \
        --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --force-color-profile=srgb --disable-features=Translate,MediaRouter \
        --password-store=basic --no-default-browser-check --disable-default-apps \
        "${scale_flags[@]}" \
        --user-data-dir="$profile" --window-size="$size" --window-position="$pos" \
        "$url" >"$profile.log" 2>&1
    rm -rf "$profile" "$profile.log"
) </dev/null >/dev/null 2>&1 &
# The subshell's PID owns the browser; print the browser's own PID once it exists.
sub=$!
for _ in $(seq 1 100); do
    pid=$(pgrep -P "$sub" -n 2>/dev/null || true)
    [ -n "$pid" ] && break
    sleep 0.05
done
echo "${pid:-$sub}"
