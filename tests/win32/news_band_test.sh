#!/usr/bin/env bash
# The news band as a user meets it under wine: blorp-zibbo.exe, its settings pointing at the
# local HTTPS test server (started by with-news-server.sh, its authority trusted in the wine
# prefix for this run only), downloads a news file and shows its message in the red band at the
# bottom right of the window; the message is too long for the band, so the band's pixels change
# as it scrolls. With ZIBBO_SCREENSHOT_DIR set, a picture of the window is saved there as
# win32-news.png.
# Usage: with-news-server.sh --trust news_band_test.sh WINE_SESSION BUILD_DIR blorp-zibbo.exe \
#            window-probe.exe trust-authority.exe
set -euo pipefail
session=$1 build=$2 program=$3 probe=$4 trust=$5
title="Blorp Zibbo 2.4 - Pogo Version"
: "${ZIBBO_NEWS_SERVER:?runs beside the test server: tests/win32/with-news-server.sh --trust}"
: "${ZIBBO_NEWS_CA:?the test authority is needed: with-news-server.sh --trust}"

fail() {
    echo "FAIL: $*"
    exit 1
}

# shellcheck source=tests/win32/wine_x11_helpers.sh
. "$(dirname "$0")/wine_x11_helpers.sh"
wine_session_start
read -r port _ <<<"$ZIBBO_NEWS_SERVER"
ca=${ZIBBO_NEWS_CA#Z:}
ca=${ca//\\//}
www=$(dirname "$ca")/www

# A portable copy of the program whose settings file names the test server; the build's own
# folder keeps its settings.
dir=$(mktemp -d "$build/news-band-test.XXXXXX")
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    "$session" run "$build" "$trust" remove "$ZIBBO_NEWS_CA" >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap cleanup EXIT
cp "$program" "$dir/"
printf '[TICKER]\r\nTickerAddress:=https://localhost:%s/ticker.txt\r\n' "$port" >"$dir/Fenwright.ini"
printf '1/1/2020 1:00 AM\r\n1/1/2099 1:00 PM\r\n600\r\nALL\r\n%s\r\n' \
    "Tonight's tournament starts at nine - good luck at the tables" >"$www/ticker.txt"
"$session" run "$build" "$trust" add "$ZIBBO_NEWS_CA" || fail "cannot trust the test authority"

"$session" run "$build" "$dir/$(basename "$program")" >"$build/news-band-test.log" 2>&1 &
pid=$!

# The band's place: 71 x 14 pixels at 75 from the client's right and 17 from its bottom.
band() {
    probe_window "$title" --pixels 152 311 71 14 | sed -n 2p
}
first=""
for _ in $(seq 1 150); do
    first=$(band) || true
    read -r _ red <<<"${first:-x 0}"
    [ "${red:-0}" -gt 100 ] && break
    kill -0 "$pid" 2>/dev/null || fail "blorp-zibbo.exe ended before the band showed"
    first=""
    sleep 0.2
done
[ -n "$first" ] || fail "no red news band at the band's place"
echo "band shown: $first"
save_picture "$title" win32-news.png 0 || fail "no picture win32-news.png"
# Several scroll steps of 150 ms later the band shows another part of the message.
moved=""
for _ in $(seq 1 10); do
    sleep 0.5
    now=$(band) || true
    if [ -n "$now" ] && [ "${now%% *}" != "${first%% *}" ]; then
        moved=$now
        break
    fi
done
[ -n "$moved" ] || fail "the band's pixels did not change: it does not scroll"
echo "band scrolled: $moved"
