#!/usr/bin/env bash
# The installed program's runs, on the private display tools/with-xvfb.sh started. The menu entry's
# Exec line is run as the user nobody from /, in a mount namespace of its own where the source
# and build trees are hidden behind empty, unreadable mounts, so that the program can find its
# files only where the package put them. Help > Instructions and Help > Practice table are chosen
# with real clicks and keys; a stand-in xdg-open records the pages they open, which must be the
# package's under /usr/share/blorp-zibbo. Alt+F4 ends the program. A second run with the trees in
# reach shows whether the installed program would rather take the trees' files than its own.
# Usage: installed-session.sh HOME WORK_DIR SHOT_TOOL SCREENSHOT SOURCE_DIR BUILD_DIR
set -euo pipefail
home=$1
work=$2
shot_tool=$3
screenshot=${4:-$2/installed-window.png}
source_dir=$5
build_dir=$6
title="Blorp Zibbo 2.4 - Pogo Version"
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# xdg-open as the program will find it first on its PATH: it writes down what it was asked to open.
mkdir -p "$work/bin" "$work/runtime"
opened=$work/opened
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$work/bin/xdg-open"
chmod 755 "$work/bin" "$work/bin/xdg-open"
chown nobody:nogroup "$work/runtime"
chmod 700 "$work/runtime"

desktop=/usr/share/applications/blorp-zibbo.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuUick]//g')
echo "Exec=$exec_line"

# Help is the third menu of the bar: open the first with a click and move right twice, which
# opens Help with its first item (About) active; then down to the item (Website, Instructions,
# Practice table: separators are skipped). Tried again when nothing was opened, as a click that
# lands while the window is still settling opens no menu.
choose_help_item() {
    local window=$1 downs=$2 before
    before=$(wc -l <"$opened")
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
        xdotool mousemove --window "$window" 14 10 click 1
        sleep 0.5
        xdotool key Right Right
        for ((i = 0; i < downs; i++)); do xdotool key Down; done
        xdotool key Return
        for _ in $(seq 1 20); do
            [ "$(wc -l <"$opened")" -gt "$before" ] && return 0
            sleep 0.1
        done
        xdotool key Escape Escape
    done
}

# One run: start from the Exec line with HIDE's directories hidden, optionally take the
# screenshot, open both pages, close. The pages opened are left in $opened.
run_installed() {
    local hide=$1 shot=$2 program window
    : >"$opened"
    chmod 666 "$opened"
    cd /
    # shellcheck disable=SC2016
    unshare --mount --propagation private -- sh -c '
        set -e
        hide=$1; shift
        for dir in $hide; do
            [ -d "$dir" ] && mount -t tmpfs -o ro,mode=0,size=4k zibbo-out-of-reach "$dir"
        done
        exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    ' sh "$hide" env -i HOME="$home" DISPLAY="$DISPLAY" XDG_SESSION_TYPE=x11 LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:/usr/local/bin:/usr/bin:/bin" \
        sh -c "cd / && exec $exec_line" >"$work/program.out" 2>&1 &
    program=$!

    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null |
        head -n1) || true
    if [ -z "$window" ]; then
        cat "$work/program.out" >&2
        kill "$program" 2>/dev/null || true
        fail "no window \"$title\" within 30 s"
        return
    fi
    sleep 2
    if [ -n "$shot" ]; then
        "$shot_tool" "$shot" && echo "screenshot: $shot"
    fi
    choose_help_item "$window" 2
    choose_help_item "$window" 3
    echo "opened:"
    cat "$opened"

    # Closed as a user closes a window, with the window manager's Alt+F4.
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key alt+F4
    for _ in $(seq 1 40); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.25
    done
    if kill -0 "$program" 2>/dev/null; then
        fail "the program did not end on Alt+F4"
        kill "$program" 2>/dev/null || true
    fi
    local status=0
    wait "$program" || status=$?
    ((status == 0)) || fail "the program ended with status $status"
    grep -v 'XDG_RUNTIME_DIR\|^$' "$work/program.out" || true
}

# Where each page was opened from; fails unless it is the package's.
check_pages_from_package() {
    local why=$1 page url path
    for page in help/index.html practice/index.html; do
        url=$(grep -m1 "$page\$" "$opened" || true)
        path=${url#file://}
        if [ -z "$url" ]; then
            fail "$why: no page $page was opened"
        elif [ "$(realpath -m "$path")" != "/usr/share/blorp-zibbo/$page" ]; then
            fail "$why: $page was opened from $path, not from /usr/share/blorp-zibbo"
        fi
    done
}

# Deeper paths are hidden first, so that a build tree inside the source tree is hidden too.
trees=$(printf '%s\n' "$build_dir" "$source_dir" | awk '{print length, $0}' | sort -rn |
    cut -d' ' -f2-)
echo "-- the source and build trees out of reach"
run_installed "$trees" "$screenshot"
check_pages_from_package "trees out of reach"
echo "-- the source and build trees in reach"
run_installed "" ""
check_pages_from_package "trees in reach"
exit $failed
