#!/usr/bin/env bash
# The menu entry and the AppStream metadata as the package installs them pass their validators,
# and what they name (the icon, the program, the release) is in the package.
# Usage: check-metadata.sh PACKAGE.deb
set -euo pipefail
deb=$1
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"

desktop=$tmp/usr/share/applications/blorp-zibbo.desktop
metainfo=$tmp/usr/share/metainfo/com.blorpzibbo.blorpzibbo.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects the metainfo"

exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$tmp/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not a program of the package"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$tmp/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    fail "Icon=$icon has no 48x48 picture in hicolor"
grep -q "<launchable type=\"desktop-id\">blorp-zibbo.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the menu entry"
upstream=$(dpkg-deb -f "$deb" Version)
upstream=${upstream%-*}
grep -q "<release version=\"$upstream\"" "$metainfo" ||
    fail "the metainfo's release is not the package's version $upstream"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "the metainfo has no screenshot"

exit $failed
