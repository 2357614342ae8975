# shellcheck shell=bash disable=SC2154,SC2034
# (SC2154: session, build and probe are the sourcing script's; SC2034: info, x, y, width, height
# and topmost are set for it.)
# Sourced by the tests that work a Windows program's windows under wine with real X input
# (xdotool on the wine session's private display): starting the session, finding a window by its
# title with window-probe.exe, clicking at a point of its client area or its menu bar, waiting for
# a window, a client height or a process to come or go, and saving a window's picture.
# The sourcing script sets: session (tools/wine-session.sh), build (the session's folder, as given
# to wine-session.sh) and probe (window-probe.exe), and defines fail (prints its words and exits).

# Starts the wine session (or joins the one running) and points DISPLAY at its display.
wine_session_start() {
    "$session" start "$build"
    DISPLAY=":$(head -n1 "$build/wine-session/display")"
    export DISPLAY
}

# wine_session_start, for a test that sends real X input with xdotool.
wine_x11_start() {
    wine_session_start
    command -v xdotool >/dev/null || {
        echo "xdotool is missing (scripts/deps.sh test)"
        exit 1
    }
}

# Prints the probe's "x y width height topmost" of the client area of the window titled $1 (more
# arguments go to the probe: a picture to save, --pixels); status 1 when there is no such window.
probe_window() {
    local title=$1 out
    shift
    out=$("$session" run "$build" "$probe" "$title" "$@" </dev/null 2>/dev/null | tr -d '\r') ||
        return 1
    [ -n "$out" ] || return 1
    echo "$out"
}

# With ZIBBO_SCREENSHOT_DIR set, saves a picture of the window titled $1 there as $2, after $3
# seconds that let it finish painting; status 1 when no picture was saved.
save_picture() {
    [ -n "${ZIBBO_SCREENSHOT_DIR:-}" ] || return 0
    mkdir -p "$ZIBBO_SCREENSHOT_DIR"
    sleep "$3"
    probe_window "$1" "Z:$(cd "$ZIBBO_SCREENSHOT_DIR" && pwd)/$2" >/dev/null
}

# Waits up to $2 seconds for the window titled $1 and prints the probe's line; status 1 when it
# did not show, 2 when process $3 (if given) ended first.
wait_for_window() {
    local title=$1 pid=${3:-} deadline=$((SECONDS + $2))
    while :; do
        probe_window "$title" && return 0
        [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 2
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Waits up to 30 s for the window titled $1 of blorp-zibbo.exe, running as process $2 with its
# output in file $3, and sets info to the probe's line; fails when the program ended first or no
# window showed, with the program's exit status and the end of its output.
wait_for_program_window() {
    local status=0 code=0
    info=$(wait_for_window "$1" 30 "$2") || status=$?
    ((status != 0)) || return 0
    if ((status == 2)); then
        wait "$2" || code=$?
        echo "blorp-zibbo.exe ended with status $code; the end of its output:"
    else
        echo "the end of blorp-zibbo.exe's output:"
    fi
    tr -d '\r' <"$3" 2>/dev/null | tail -n 30 || true
    ((status != 2)) || fail "blorp-zibbo.exe ended before its window showed"
    fail "no window titled '$1'"
}

# Waits up to $2 seconds until no window is titled $1; status 1 when one still is.
wait_for_no_window() {
    local deadline=$((SECONDS + $2))
    while probe_window "$1" >/dev/null; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Waits up to 5 s until the client area of the window titled $1 is $2 pixels high; sets x, y,
# width, height and topmost from the probe's last line; status 1 when it did not become so.
wait_client_height() {
    for _ in $(seq 1 50); do
        read -r x y width height topmost <<<"$(probe_window "$1")"
        [ "$height" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# The 96-DPI length $1 at DPI $2 (96 when not given), rounded half up as the windows round it.
scaled() {
    echo $((($1 * ${2:-96} + 48) / 96))
}

# A real left click at $3,$4 in the client area whose top-left corner is $1,$2.
click_client() {
    xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1
}

# A real click on the title of a menu of the menu bar, which lies right above the client area at
# $1,$2: the title's middle is $3 96-DPI pixels from the client area's left edge and 10 above it,
# both scaled to DPI $4 (96 when not given).
click_menu() {
    click_client "$1" "$2" "$(scaled "$3" "${4:-96}")" "-$(scaled 10 "${4:-96}")"
}

# Real clicks on a menu's title at $3 (as click_menu) and, once it is open, on its first item at
# $4 96-DPI pixels from the client area's left edge and 12 below its top, scaled to DPI $5 (96
# when not given).
click_menu_item() {
    click_menu "$1" "$2" "$3" "${5:-96}"
    sleep 0.5
    click_client "$1" "$2" "$(scaled "$4" "${5:-96}")" "$(scaled 12 "${5:-96}")"
}

# A real Escape key to the focused window, then waits up to 5 s until no window is titled $1;
# status 1 when one still is.
close_with_escape() {
    xdotool key Escape
    wait_for_no_window "$1" 5
}

# Waits up to 10 s for process $1 to end; status 1 when it still runs.
wait_for_exit() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$1" 2>/dev/null
}
