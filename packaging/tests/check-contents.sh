#!/usr/bin/env bash
# What the Debian package holds: every file a user needs in its place, nothing outside /usr,
# owned by root and not writable by others, stripped programs each with a manual page, and
# dependencies worked out from the shared libraries.
# Usage: check-contents.sh PACKAGE.deb
set -euo pipefail
deb=$1
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

listing=$(dpkg-deb -c "$deb")
paths=$(awk '{print $6}' <<<"$listing" | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort)

expected=(
    /usr/bin/blorp-zibbo
    /usr/bin/zibbo-read
    /usr/bin/zibbo-engine
    /usr/bin/zibbo-view
    /usr/share/blorp-zibbo/help/index.html
    /usr/share/blorp-zibbo/practice/index.html
    /usr/share/blorp-zibbo/practice/game.js
    /usr/share/blorp-zibbo/practice/table.css
    /usr/share/applications/blorp-zibbo.desktop
    /usr/share/metainfo/com.blorpzibbo.blorpzibbo.metainfo.xml
    /usr/share/icons/hicolor/16x16/apps/blorp-zibbo.png
    /usr/share/icons/hicolor/32x32/apps/blorp-zibbo.png
    /usr/share/icons/hicolor/48x48/apps/blorp-zibbo.png
    /usr/share/icons/hicolor/256x256/apps/blorp-zibbo.png
    /usr/share/icons/hicolor/scalable/apps/blorp-zibbo.svg
    /usr/share/doc/blorp-zibbo/copyright
    /usr/share/doc/blorp-zibbo/changelog.Debian.gz
)
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$paths" || fail "$path is not in the package"
done

# Every program has its manual page.
while read -r program; do
    grep -qxF "/usr/share/man/man1/$(basename "$program").1.gz" <<<"$paths" ||
        fail "$program has no manual page"
done < <(grep '^/usr/bin/' <<<"$paths")

# Only /usr; owned by root; nothing writable by group or others.
outside=$(grep -v '^/usr' <<<"$paths" | grep -v '^\.\?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
while read -r mode owner _ _ _ path _; do
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    case "$mode" in
        ?????w????* | ????????w?*) fail "$path is writable by others: $mode" ;;
    esac
done <<<"$listing"

# Programs are stripped.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
for program in "$tmp"/usr/bin/*; do
    info=$(file -b "$program")
    grep -q 'ELF' <<<"$info" || fail "$(basename "$program") is not an ELF program: $info"
    grep -q ', stripped' <<<"$info" || fail "$(basename "$program") is not stripped: $info"
done

# Dependencies: the libraries' packages found by dpkg-shlibdeps, plus what it cannot see.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 libx11-6 libxtst6 fonts-liberation; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo "Depends: $depends"

exit $failed
