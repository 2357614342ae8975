#!/usr/bin/env bash
# The user's session of install_test.sh, inside its own mount namespace on the private display.
# Usage: installed_session.sh WORK PREFIX SOURCE_DIR BUILD_DIR OPENER_DIR
set -u
work=$1
prefix=$2
source=$3
build=$4
opener=$5
fail=0
failed() {
    echo "FAIL: $*"
    fail=1
}

# Out of reach: an empty folder over each tree. A user starts the program from elsewhere, and a
# working directory inside a covered tree would be gone.
cd "$work" || exit 1
mount -t tmpfs -o size=1m,mode=0755 none "$source"
case "$build/" in
    "$source"/*) ;;
    *) mount -t tmpfs -o size=1m,mode=0755 none "$build" ;;
esac
if [ -e "$source/CMakeLists.txt" ] || [ -e "$build/CMakeCache.txt" ]; then
    echo "FAIL: the source or build tree is still reachable"; exit 1
fi

export PATH="$opener:$PATH"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" HOME="$work"
unset BROWSER DEFAULT_BROWSER XDG_CURRENT_DESKTOP
"$prefix/bin/blorp-zibbo" >"$work/program.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null' EXIT

win=""
for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name '^Blorp Zibbo 2\.4' 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    sleep 0.1
done
if [ -z "$win" ]; then
    echo "FAIL: the installed program shows no window"; cat "$work/program.log"; exit 1
fi
sleep 1
# The window shown is the one the program made at start: a window replaced at its first show
# leaves anyone who found it by its title (a test, a window rule) holding a dead id.
started=$(grep -o 'started; window 0x[0-9a-f]*' "$work/state/blorp-zibbo/blorp-zibbo.log" \
    2>/dev/null | head -n1 | sed 's/.* //')
[ "$started" = "$(printf '0x%x' "$win")" ] ||
    failed "the program started on window '$started' but shows $(printf '0x%x' "$win")"

# Opens Help and picks its item `n` (1: About, 2: Website, 3: Instructions, 4: Practice table,
# 5: Submit a bug report): a click on the first menu of the bar, then the arrow keys to Help.
help_item() {
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    xdotool mousemove --window "$win" 12 10 click 1
    sleep 0.4
    xdotool key Right Right
    sleep 0.2
    # Opened from the keyboard, the menu shows its first item selected.
    for _ in $(seq 2 "$1"); do xdotool key Down; done
    xdotool key Return
}

# Waits for the stand-in browser's line `n` and prints it decoded to a local path.
opened_path() {
    for _ in $(seq 1 50); do
        [ -f "$work/opened" ] && [ "$(wc -l <"$work/opened")" -ge "$1" ] && break
        sleep 0.1
    done
    local url
    url=$(sed -n "${1}p" "$work/opened" 2>/dev/null)
    python3 -c 'import sys, urllib.parse as u
p = u.urlparse(sys.argv[1])
print(u.unquote(p.path) if p.scheme == "file" else "not a file address: " + sys.argv[1])' "$url"
}

help_item 3
got=$(opened_path 1)
want="$prefix/share/blorp-zibbo/help/index.html"
[ "$got" = "$want" ] || failed "Instructions opened '$got', expected '$want'"
[ -f "$got" ] || failed "the instructions page '$got' does not exist"

help_item 4
got=$(opened_path 2)
want="$prefix/share/blorp-zibbo/practice/index.html"
[ "$got" = "$want" ] || failed "Practice table opened '$got', expected '$want'"
[ -f "$got" ] || failed "the practice table '$got' does not exist"

help_item 5
report=""
for _ in $(seq 1 50); do
    report=$(xdotool search --onlyvisible --name '^Send Bug Report$' 2>/dev/null | head -n1)
    [ -n "$report" ] && break
    sleep 0.1
done
if [ -z "$report" ]; then
    failed "Submit a bug report opened no window"
else
    xdotool windowactivate --sync "$report" >/dev/null 2>&1 || true
    xdotool type --delay 20 "installed test"
    # Alt+S presses "Save report...", which opens the folder dialog.
    xdotool key alt+s
    sleep 1
    xdotool type --delay 10 "$work/reports"
    xdotool key Return
    saved=""
    for _ in $(seq 1 50); do
        saved=$(find "$work/reports" -name report.txt 2>/dev/null | head -n1)
        [ -n "$saved" ] && break
        sleep 0.1
    done
    if [ -z "$saved" ]; then
        failed "the bug report was not saved"
        [ -n "${ZIBBO_SHOT:-}" ] && "$ZIBBO_SHOT" "$work/../zibbo-install-shot.png" 2>/dev/null
    else
        grep -q "asked from: hlpmenu" "$saved" || failed "report.txt lacks its facts"
        grep -q "installed test" "$saved" || failed "report.txt lacks the description"
    fi
fi

if [ "$fail" -ne 0 ]; then
    echo "--- program output"; cat "$work/program.log"
    echo "--- opened"; cat "$work/opened" 2>/dev/null
fi
exit $fail
