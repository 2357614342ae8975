#!/usr/bin/env bash
# Reads every practice-table fixture with the Linux zibbo-read and with the Windows
# zibbo-read.exe under wine, and fails unless both print the same lines (Windows ends its lines
# with CR LF; the line ends aside, the text must be identical).
# Usage: tools/compare-read.sh LINUX_ZIBBO_READ WINDOWS_ZIBBO_READ_EXE WINDOWS_BUILD_DIR
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 LINUX_ZIBBO_READ WINDOWS_ZIBBO_READ_EXE WINDOWS_BUILD_DIR" >&2
    exit 2
fi
linux=$1
windows=$2
build=$3
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -x "$linux" ]; then
    echo "compare-read: no Linux zibbo-read at $linux: build the ci preset first" >&2
    exit 2
fi
work=$(mktemp -d /tmp/zibbo-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

cd "$root/tests/fixtures"
fixtures=(practice-*.png)
"$linux" "${fixtures[@]}" >"$work/linux.txt"
"$root/tools/wine-session.sh" run "$build" "$windows" "${fixtures[@]}" | tr -d '\r' \
    >"$work/windows.txt"
if ! diff -u "$work/linux.txt" "$work/windows.txt"; then
    echo "compare-read: zibbo-read.exe reads the fixtures differently (- Linux, + Windows)" >&2
    exit 1
fi
echo "compare-read: ${#fixtures[@]} fixtures read alike on Linux and Windows"
