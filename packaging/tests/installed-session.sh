#!/usr/bin/env bash
# The installed program's run, on the private display tools/with-xvfb.sh started: the menu entry's
# Exec line is run as the user nobody, from /, with the source and build trees hidden behind
# empty, unreadable mounts in a mount namespace of its own, so that the program can find its
# files only where the package put them. Help > Instructions and Help > Practice table are chosen
# with real clicks and keys; a stand-in xdg-open records the pages they open, which must be
# the package's under /usr/share/blorp-zibbo. Escape ends the program.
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
mkdir -p "$work/bin"
opened=$work/opened
: >"$opened"
chmod 666 "$opened"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$work/bin/xdg-open"
chmod 755 "$work/bin" "$work/bin/xdg-open"

desktop=/usr/share/applications/blorp-zibbo.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuUick]//g')
echo "Exec=$exec_line"

# Deeper paths are hidden first, so that a build tree inside the source tree is hidden too.
hide=$(printf '%s\n' "$build_dir" "$source_dir" | awk '{print length, $0}' | sort -rn | cut -d' ' -f2-)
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
    PATH="$work/bin:/usr/local/bin:/usr/bin:/bin" sh -c "cd / && exec $exec_line" \
    >"$work/program.out" 2>&1 &
program=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n1) || true
if [ -z "$window" ]; then
    cat "$work/program.out" >&2
    kill "$program" 2>/dev/null || true
    echo "FAIL: no window \"$title\" within 30 s" >&2
    exit 1
fi
sleep 2
"$shot_tool" "$screenshot" && echo "screenshot: $screenshot"

# Help is the third menu of the bar: open the first with a click, move right twice, then down to
# the item (About, Website, Instructions, Practice table; separators are skipped).
choose_help_item() {
    local downs=$1
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool mousemove --window "$window" 14 10 click 1
    sleep 0.5
    xdotool key Right Right
    for ((i = 0; i < downs; i++)); do xdotool key Down; done
    xdotool key Return
    sleep 1
}
choose_help_item 3
choose_help_item 4
for _ in $(seq 1 20); do
    [ "$(wc -l <"$opened")" -ge 2 ] && break
    sleep 0.25
done
echo "opened:"
cat "$opened"
for page in help/index.html practice/index.html; do
    url=$(grep -m1 "$page\$" "$opened" || true)
    path=${url#file://}
    if [ -z "$url" ]; then
        fail "no page $page was opened"
    elif [ "$(realpath -m "$path")" != "/usr/share/blorp-zibbo/$page" ]; then
        fail "$page was opened from $path, not from /usr/share/blorp-zibbo"
    fi
done

xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Escape
for _ in $(seq 1 40); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.25
done
if kill -0 "$program" 2>/dev/null; then
    fail "the program did not end on Escape"
    kill "$program" 2>/dev/null || true
fi
wait "$program" || fail "the program ended with status $?"
if [ -s "$work/program.out" ]; then
    echo "the program's output:"
    cat "$work/program.out"
fi
exit $failed
