#!/usr/bin/env bash
# The Windows packages as a user meets them, under wine in a fresh prefix of their own (its own
# private Xvfb and wineserver, in a folder outside the source and build trees):
#  - the setup program's silent install (/S) puts every file of the portable zip, the uninstaller,
#    the Start menu shortcut and the uninstall key (read with `reg query`) in place, for this user;
#  - the installed program, started from its folder with the source and build trees hidden behind
#    empty mounts (root only; said otherwise), shows its window, and its first save (Options >
#    Program options, then Return, as real X input) goes to %APPDATA%\Blorp Zibbo, not into the
#    setup's folder;
#  - the registered QuietUninstallString removes the files, the folder, the shortcut and the key,
#    and leaves the user's settings file (as the installed program saved it) and the log planted
#    before the install as they were;
#  - the zip unpacked into a fresh folder starts, shows its window, and its first save writes
#    Fenwright.ini beside the program.
# With ZIBBO_SCREENSHOT_DIR set it saves win32-installed.png (the installed program) and
# win32-setup.png (the setup's first page, from a run without /S) there.
# Usage: windows-setup-test.sh SOURCE_DIR BUILD_DIR VERSION SETUP.exe PORTABLE.zip window-probe.exe
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
version=$3
setup=$(realpath "$4")
zip=$(realpath "$5")
probe_exe=$(realpath "$6")
session=$source_dir/tools/wine-session.sh
title="Blorp Zibbo ${version%.*} - Pogo Version"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\BlorpZibbo'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BlorpZibbo'

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
die() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v xdotool >/dev/null || die "xdotool is missing (scripts/deps.sh test)"

work=$(mktemp -d /tmp/zibbo-setup-test.XXXXXX)
# A test killed at its time limit runs no trap, and the test runner kills its child processes with
# it: a watcher that is no child of the test (setsid -f) then ends the wine session (its Xvfb and
# wineserver, which outlive the test otherwise) and removes the folder.
# shellcheck disable=SC2016  # the watcher's own arguments
setsid -f sh -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done
    "$2" stop "$3"
    rm -rf "$3"' sh $$ "$session" "$work" </dev/null >/dev/null 2>&1
program_pid=""
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    "$session" stop "$work" || true
    rm -rf "$work"
}
trap cleanup EXIT
# What the test runs, copied out of the build tree, which is hidden while the program runs.
mkdir -p "$work/files"
cp "$setup" "$zip" "$probe_exe" "$work/files/"
setup=$work/files/$(basename "$setup")
zip=$work/files/$(basename "$zip")
probe_exe=$work/files/$(basename "$probe_exe")
# The wine session of this test's own folder, for the shared window helpers.
build=$work probe=$probe_exe
# shellcheck source=tests/win32/wine_x11_helpers.sh
. "$source_dir/tests/win32/wine_x11_helpers.sh"

echo "== a fresh wine prefix (at ${SECONDS} s)"
wine_x11_start
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine() { "$session" run "$work" "$@" </dev/null; }
# The Linux path of a Windows folder named by an environment variable.
folder_of() {
    local windows
    windows=$(wine cmd /c echo "%$1%" | tr -d '\r')
    wine winepath -u "$windows" | tr -d '\r'
}
appdata=$(folder_of APPDATA)
localappdata=$(folder_of LOCALAPPDATA)
install_dir="$localappdata/Programs/Blorp Zibbo"
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/Blorp Zibbo.lnk"
[ -d "$appdata" ] && [ -d "$localappdata" ] || die "no user folders in the prefix"

# The user's own files, there before the install and kept after the uninstall. The news address
# goes nowhere, so that no run needs the network.
settings="$appdata/Blorp Zibbo/Fenwright.ini"
log="$localappdata/Blorp Zibbo/blorp-zibbo.log"
mkdir -p "$(dirname "$settings")" "$(dirname "$log")"
printf '[TICKER]\r\nTickerAddress:=https://127.0.0.1:9/tickertext/ticker.txt\r\n' >"$settings"
echo "2026-12-14 12:00:00 an earlier run" >"$log"
cp "$settings" "$work/settings-before"
cp "$log" "$work/log-before"

# The portable copy, unpacked as a user would; its files are what the setup must install.
portable=$work/portable
mkdir -p "$portable"
(cd "$portable" && cmake -E tar xf "$zip") || die "the zip does not unpack"
[ -f "$portable/Blorp Zibbo/blorp-zibbo.exe" ] || die "no Blorp Zibbo/blorp-zibbo.exe in the zip"
(cd "$portable/Blorp Zibbo" && find . -type f | sort) >"$work/zip-files"
echo "the zip holds $(wc -l <"$work/zip-files") files"

# Waits up to 60 s for the window titled $1; prints the probe's "x y width height topmost".
wait_window() { wait_for_window "$1" 60; }
shot() { save_picture "$1" "$2" 1 || fail "no picture $2"; }
# The first save as a user makes it, with real X input: Options > Program options from the menu
# bar right above the client area (x y), then Return, the dialog's OK.
save_options() {
    click_menu_item "$1" "$2" 22 47
    wait_window "Program options" >/dev/null || {
        fail "Options > Program options did not open"
        return 1
    }
    xdotool key Return
    sleep 1
}
# Ends the program with a real click into its window and a real Escape (x y of its client area).
end_program() {
    click_client "$1" "$2" 100 150
    xdotool key Escape
    if ! wait_for_exit "$program_pid"; then
        fail "Escape did not end the program"
        kill "$program_pid" 2>/dev/null || true
    fi
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

echo "== silent install: $(basename "$setup") /S (at ${SECONDS} s)"
wine "$setup" /S || die "the silent install failed with status $?"
(cd "$install_dir" 2>/dev/null && find . -type f | sort) >"$work/installed-files" ||
    die "nothing installed in $install_dir"
(cat "$work/zip-files" && echo ./uninstall.exe) | sort >"$work/expected-files"
diff "$work/expected-files" "$work/installed-files" >"$work/files-diff" ||
    fail "the installed files are not the zip's and the uninstaller ('<' missing, '>' extra):"$'\n'"$(
        cat "$work/files-diff")"
diff -r -x uninstall.exe "$portable/Blorp Zibbo" "$install_dir" >/dev/null ||
    fail "the installed files differ from the zip's"
[ -f "$shortcut" ] || fail "no Start menu shortcut $shortcut"
grep -qa 'blorp-zibbo\.exe' "$shortcut" 2>/dev/null || fail "the shortcut does not name blorp-zibbo.exe"

declare -A want=(
    [DisplayName]="Blorp Zibbo"
    [DisplayVersion]="$version"
    [Publisher]="Fenwright Software"
    [InstallLocation]="$(wine winepath -w "$install_dir" | tr -d '\r')"
    [NoModify]=0x1
    [NoRepair]=0x1
)
wine reg query "$key" | tr -d '\r' >"$work/key" || fail "no uninstall key $key"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" "$work/key"; }
for name in "${!want[@]}"; do
    [ "$(value "$name")" = "${want[$name]}" ] ||
        fail "$name is '$(value "$name")', expected '${want[$name]}'"
done
uninstall_string=$(value QuietUninstallString)
[[ "$uninstall_string" == '"'*'\uninstall.exe" /S' ]] ||
    fail "QuietUninstallString is '$uninstall_string'"
[[ "$(value UninstallString)" == '"'*'\uninstall.exe"' ]] || fail "no UninstallString"
[[ "$(value DisplayIcon)" == *'\blorp-zibbo.exe,0' ]] || fail "DisplayIcon is '$(value DisplayIcon)'"
size=$(value EstimatedSize)
((size > 500)) || fail "EstimatedSize is '$size' KiB"
wine reg query "$machine_key" >/dev/null 2>&1 && fail "a per-user install wrote $machine_key"

echo "== the installed program, with the source and build trees out of reach (at ${SECONDS} s)"
wine cmd /c exit  # the session's services are up before the namespace is made
hide="$source_dir $build_dir"
if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
    echo "NOTE: not root: the source and build trees stay in reach of the installed program"
    hide=""
fi
wine_binary=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
(
    cd "$install_dir"
    # shellcheck disable=SC2016
    exec unshare --mount --propagation private -- sh -c '
        for dir in $1; do
            mount -t tmpfs -o ro,mode=0,size=4k zibbo-out-of-reach "$dir"
        done
        shift
        exec "$@"
    ' sh "$hide" "$wine_binary" "$(wine winepath -w "$install_dir/blorp-zibbo.exe" | tr -d '\r')"
) </dev/null >"$work/installed-program.out" 2>&1 &
program_pid=$!
if info=$(wait_window "$title"); then
    echo "installed program's window: $info"
    shot "$title" win32-installed.png
    read -r x y _ <<<"$info"
    # Its folder may be written, but it is the setup's: the save goes to the user's settings.
    if save_options "$x" "$y"; then
        [ -e "$install_dir/Fenwright.ini" ] && fail "the installed program saved into its folder"
        grep -q 'PlaySpeed' "$settings" && grep -q 'TickerAddress' "$settings" ||
            fail "the installed program's save did not go to %APPDATA%\Blorp Zibbo\Fenwright.ini"
    fi
    cp "$settings" "$work/settings-before"
    end_program "$x" "$y"
else
    cat "$work/installed-program.out" >&2
    fail "the installed program showed no window titled '$title'"
    kill "$program_pid" 2>/dev/null || true
    program_pid=""
fi

# The program appends to its log as it runs: what the uninstall must keep is the log as it is now,
# the planted line included.
grep -q "an earlier run" "$log" || fail "the program's run lost the log's earlier lines"
cp "$log" "$work/log-before"
echo "== silent uninstall: $uninstall_string (at ${SECONDS} s)"
# The uninstaller copies itself away and runs from there, so the command returns at once.
uninstaller=${uninstall_string%'" /S'}
wine "${uninstaller#'"'}" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 1 100); do
    [ -e "$install_dir" ] || break
    sleep 0.2
done
[ -e "$install_dir" ] && fail "left behind: $(cd "$install_dir" && find . | sort | tr '\n' ' ')"
[ -e "$shortcut" ] && fail "the Start menu shortcut is still there"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall key is still there"
cmp -s "$settings" "$work/settings-before" || fail "the user's settings changed or vanished"
cmp -s "$log" "$work/log-before" || fail "the user's log changed or vanished"

echo "== the portable copy (at ${SECONDS} s)"
"$wine_binary" "$portable/Blorp Zibbo/blorp-zibbo.exe" </dev/null >"$work/portable.out" 2>&1 &
program_pid=$!
if info=$(wait_window "$title"); then
    read -r x y _ <<<"$info"
    if save_options "$x" "$y"; then
        [ -s "$portable/Blorp Zibbo/Fenwright.ini" ] ||
            fail "the first save wrote no Fenwright.ini beside the portable program"
        cmp -s "$settings" "$work/settings-before" ||
            fail "the portable copy's save changed the user's settings in %APPDATA%"
    fi
    end_program "$x" "$y"
else
    cat "$work/portable.out" >&2
    fail "the portable copy showed no window titled '$title'"
fi

if [ -n "${ZIBBO_SCREENSHOT_DIR:-}" ]; then
    echo "== the setup's first page"
    "$wine_binary" "$setup" </dev/null >/dev/null 2>&1 &
    program_pid=$!
    # The setup's title is its caption and the page's sub-caption, a blank in the Modern UI.
    if wait_window "Blorp Zibbo $version Setup " >/dev/null; then
        shot "Blorp Zibbo $version Setup " win32-setup.png
    else
        fail "the setup showed no window"
    fi
    kill "$program_pid" 2>/dev/null || true
    program_pid=""
fi

((failed)) && exit 1
echo "installed, started, uninstalled and unpacked as a user would"
