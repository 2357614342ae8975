#!/usr/bin/env bash
# The Debian package as a user meets it: `apt-get install ./PACKAGE.deb` on this machine, the
# program started from its menu entry's Exec line on a private Xvfb display by an ordinary user
# (installed-session.sh), then `apt-get remove`, after which nothing of the package may be left
# but the user's own settings and log.
#
# It installs a package, so it needs root and is skipped otherwise; it is also skipped when the
# package is already installed, which it would otherwise take away. Whatever happens, the package
# is removed again at the end.
#
# Usage: install-test.sh PACKAGE.deb SOURCE_DIR BUILD_DIR SHOT_TOOL [SCREENSHOT.png]
set -euo pipefail
deb=$(realpath "$1")
source_dir=$(realpath "$2")
build_dir=$(realpath "$3")
shot_tool=$(realpath "$4")
screenshot=${5:-}
here=$(dirname "$(realpath "$0")")
package=blorp-zibbo
skip=77

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the install test installs a package and needs root (CI runs it as root)"
    exit $skip
fi
if dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^[ih]'; then
    echo "SKIPPED: $package is already installed here; the test would remove it"
    exit $skip
fi
for tool in apt-get unshare setpriv xdotool; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is not installed (scripts/deps.sh test installs it)" >&2
        exit 1
    }
done

work=$(mktemp -d /tmp/zibbo-install-test.XXXXXX)
chmod 755 "$work"
removed=0
cleanup() {
    if ((!removed)) && dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null |
        grep -q '^[ih]'; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=300 "$package" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# What could hold the package's files, before it is installed (the package manager's own records
# aside).
snapshot() {
    find /usr /etc /opt /var -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o \
        -path /var/cache -o -path /var/log -o -path /var/tmp \) -prune -o -print 2>/dev/null |
        sort
}
snapshot >"$work/before"

echo "== apt-get install $deb"
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt-install.log" 2>&1; then
    cat "$work/apt-install.log" >&2
    echo "FAIL: apt-get install failed" >&2
    exit 1
fi
dpkg -L "$package" | sort >"$work/listed"
echo "installed $(wc -l <"$work/listed") paths"

# The program carries build-tree paths as a fallback for running from the build directory. With
# the trees out of reach below they must not matter; say so if they are there.
if grep -qaF "$source_dir" /usr/bin/blorp-zibbo; then
    echo "NOTE: /usr/bin/blorp-zibbo names the source tree $source_dir"
fi

# The user: an ordinary account with a home of its own that already holds its settings.
home=$work/home
mkdir -p "$home/.config/Fenwright"
# The news address goes nowhere, so that the run needs no network.
printf '[TICKER]\nTickerAddress:=https://127.0.0.1:9/tickertext/ticker.txt\n' \
    >"$home/.config/Fenwright/Fenwright.ini"
cp "$home/.config/Fenwright/Fenwright.ini" "$work/settings-before"
chown -R nobody:nogroup "$home"

echo "== start from the menu entry on a private display"
if ! "$source_dir/tools/with-xvfb.sh" -- "$here/installed-session.sh" "$home" "$work" \
    "$shot_tool" "$screenshot" "$source_dir" "$build_dir"; then
    fail "the installed program did not run as it should"
fi

echo "== apt-get remove $package"
if ! DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=300 "$package" >"$work/apt-remove.log" 2>&1; then
    cat "$work/apt-remove.log" >&2
    fail "apt-get remove failed"
fi
removed=1
status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
case "$status" in
    "" | un*) ;;
    *) fail "after apt-get remove the package is still known to dpkg as '$status'" ;;
esac

snapshot >"$work/after"
comm -13 "$work/before" "$work/after" >"$work/new"
# Left behind: a path the package listed, or anything new that bears its names.
leftovers=$( (
    comm -12 "$work/new" "$work/listed"
    grep -iE 'blorp|zibbo|fenwright' "$work/new" || true
) | sort -u)
if [ -n "$leftovers" ]; then
    fail "left behind after apt-get remove:"$'\n'"$leftovers"
fi

# The user's own files stay: the settings as they were, and the log the run wrote.
cmp -s "$work/settings-before" "$home/.config/Fenwright/Fenwright.ini" ||
    fail "the user's settings file changed or vanished"
[ -s "$home/.local/state/blorp-zibbo/blorp-zibbo.log" ] || fail "the user's log is missing"

((failed)) && exit 1
echo "installed, started from the menu entry and removed without leftovers"
