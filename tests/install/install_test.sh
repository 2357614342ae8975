#!/usr/bin/env bash
# An installed program finds everything relative to itself. `cmake --install` into a fresh prefix
# whose path holds a blank, '#' and '%'; the program then runs on a private Xvfb in a mount
# namespace where the source and build trees are covered by empty folders, and a user opens
# Help -> Instructions, Help -> Practice table and Help -> Submit a bug report with real clicks and
# key presses. The desktop's browser is a stand-in xdg-open that writes down what it was given.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

work=$(mktemp -d "/tmp/zibbo install #%.XXXXXX")
# The stand-in browser sits where a real one does, on a PATH entry without blanks: Qt starts
# the desktop's opener from a command line it splits at blanks.
fakebin=$(mktemp -d /tmp/zibbo-opener.XXXXXX)
trap 'rm -rf "$work" "$fakebin"' EXIT
prefix="$work/opt/blorp zibbo #2 100%"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1
fi
mkdir -p "$work/reports"
cat >"$fakebin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
EOF
chmod +x "$fakebin/xdg-open"
cp "$source/tests/install/installed_session.sh" "$work/session.sh"

# The namespace hides the trees from the program only; the display helper stays outside.
"$source/tools/with-xvfb.sh" -- unshare --mount --propagation private \
    bash "$work/session.sh" "$work" "$prefix" "$source" "$build" "$fakebin"
