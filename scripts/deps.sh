#!/usr/bin/env bash
# Installs the Debian packages that are missing for a purpose and says which.
# Usage: scripts/deps.sh build|test|run|bench|fuzz|windows|package ...
set -euo pipefail

build=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
       libx11-dev libxtst-dev libxext-dev libx11-xcb-dev libxcb-shm0-dev libpng-dev zlib1g-dev
       clang-format
       qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libcurl4-openssl-dev
       fonts-liberation)
# x11-xserver-utils: xrandr, which resizes the test display; util-linux: unshare, which hides the
# source and build trees from the installed program in the install test.
desktop=(xvfb xfonts-base openbox x11-utils x11-xserver-utils xdotool chromium fonts-dejavu-core
         fonts-liberation trayer util-linux)
# The Windows build: cross-compiled with mingw-w64 (the -posix g++ has std::thread), GoogleTest
# built from Debian's source package, tests run under 64-bit wine; its setup program is made by
# makensis (nsis).
windows=(g++-mingw-w64-x86-64-posix googletest wine wine64 nsis)
# The news ticker's tests serve HTTPS locally with a certificate made at run time.
https=(python3 openssl)
# The Debian package: CPack asks dpkg-shlibdeps (dpkg-dev) for the dependencies and file(1) which
# files are programs; the package's checks validate it with lintian, desktop-file-validate and
# appstreamcli.
package=(dpkg-dev file)
package_checks=(lintian desktop-file-utils appstream)
# The Windows setup program and portable zip: the cross compiler, GoogleTest's source (the build
# configures its tests), makensis and python3 (the zip).
windows_package=(g++-mingw-w64-x86-64-posix googletest nsis python3)

want=()
for purpose in "$@"; do
    case "$purpose" in
        build) want+=("${build[@]}") ;;
        test) want+=("${build[@]}" "${desktop[@]}" "${https[@]}" "${windows[@]}" "${package[@]}"
                     "${package_checks[@]}") ;;
        run) want+=("${build[@]}" "${desktop[@]}") ;;
        windows) want+=("${windows[@]}" xvfb) ;;
        bench) want+=("${build[@]}" "${desktop[@]}" libopencv-dev) ;;
        package) want+=("${build[@]}" "${package[@]}" "${windows_package[@]}") ;;
        fuzz) want+=("${build[@]}" clang-14 libclang-rt-14-dev) ;;
        *) echo "deps.sh: unknown purpose '$purpose'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# Deduplicate while keeping order.
if ((${#missing[@]})); then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
fi

if ((${#missing[@]} == 0)); then
    echo "deps: everything needed is installed"
    exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
echo "deps: installed ${missing[*]}"
