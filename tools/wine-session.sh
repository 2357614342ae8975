#!/usr/bin/env bash
# One wine session for a Windows build's test run: a wine prefix inside the build folder, a
# private Xvfb of depth 24 (no window manager, so window rectangles are the ones wine reports)
# and one persistent wineserver, so each test process starts warm (0.06 s instead of 2.4 s).
# A CTest run stops it with its last test (wine.session-end).
# Usage: tools/wine-session.sh start|stop BUILD_DIR
#        tools/wine-session.sh run BUILD_DIR program.exe args...   (starts the session if needed)
set -euo pipefail

if (($# < 2)); then
    echo "usage: $0 start|stop|run BUILD_DIR [program args...]" >&2
    exit 2
fi
command=$1
if ! build=$(cd "$2" 2>/dev/null && pwd); then
    [ "$command" = stop ] && exit 0  # nothing was ever started there
    echo "wine-session: no build folder $2" >&2
    exit 2
fi
shift 2
state=$build/wine-session
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY

wine=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine || true)
wineserver=$(command -v /usr/lib/wine/wineserver64 || command -v wineserver || true)
if [ -z "$wine" ] || [ -z "$wineserver" ]; then
    echo "wine-session: wine is not installed (scripts/deps.sh test installs it)" >&2
    exit 2
fi

alive() { [ -s "$state/$1.pid" ] && kill -0 "$(cat "$state/$1.pid")" 2>/dev/null; }

start() {
    mkdir -p "$state"
    if ! alive xvfb; then
        rm -f "$state/display"
        Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$state/display" 9>&- \
            >"$state/xvfb.log" 2>&1 &
        echo $! >"$state/xvfb.pid"
        for _ in $(seq 1 100); do
            [ -s "$state/display" ] && break
            sleep 0.05
        done
        if [ ! -s "$state/display" ]; then
            echo "wine-session: Xvfb did not start:" >&2
            cat "$state/xvfb.log" >&2
            exit 2
        fi
    fi
    export DISPLAY=":$(head -n1 "$state/display")"
    if [ ! -f "$WINEPREFIX/.zibbo-prefix-v2" ]; then
        "$wineserver" -k 2>/dev/null || true
        "$wine" wineboot --init >"$state/wineboot.log" 2>&1 9>&- || {
            echo "wine-session: creating the wine prefix failed:" >&2
            cat "$state/wineboot.log" >&2
            exit 2
        }
        # Without a window manager, wine's managed windows wait 2 s for one at every map and
        # unmap; unmanaged windows map at once and keep the rectangles the program set.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            >>"$state/wineboot.log" 2>&1 9>&-
        "$wineserver" -w  # the prefix is complete once wineboot's server has finished
        touch "$WINEPREFIX/.zibbo-prefix-v2"
    fi
    if [ ! -f "$state/warm" ]; then
        # -p keeps one server alive until stop.
        "$wineserver" -p 2>/dev/null 9>&- || true
        # The first program of a session starts wine's services and desktop process, which live
        # as long as the server and keep the standard output of whoever started them open. Start
        # them here, writing to a log, so a test runner that reads a test's output through a
        # pipe sees it end when the test ends.
        "$wine" cmd /c exit </dev/null >>"$state/services.log" 2>&1 9>&-
        touch "$state/warm"
    fi
}

case "$command" in
    start)
        exec 9>"$build/.wine-session.lock"
        flock 9
        start
        ;;
    run)
        (
            flock 9
            start
        ) 9>"$build/.wine-session.lock"
        export DISPLAY=":$(head -n1 "$state/display")"
        exec "$wine" "$@"
        ;;
    stop)
        "$wineserver" -k 2>/dev/null || true
        if alive xvfb; then
            kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
        fi
        rm -rf "$state"
        ;;
    *)
        echo "wine-session: unknown command '$command'" >&2
        exit 2
        ;;
esac
