#!/usr/bin/env bash
# lintian finds no error in the package; its warnings and notes are printed for the record.
# Usage: lintian.sh PACKAGE.deb
set -euo pipefail
deb=$1
if ! command -v lintian >/dev/null; then
    echo "lintian is not installed (scripts/deps.sh test installs it)" >&2
    exit 1
fi
# lintian refuses to run as root without this.
report=$(lintian --allow-root --display-info --pedantic "$deb" 2>&1) || true
echo "$report"
if grep -q '^E: ' <<<"$report"; then
    echo "FAIL: lintian reports errors" >&2
    exit 1
fi
echo "lintian: no errors ($(grep -c '^W: ' <<<"$report" || true) warnings)"
