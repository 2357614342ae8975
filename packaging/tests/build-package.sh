#!/usr/bin/env bash
# Makes the Debian package from a configured and built build tree into OUT_DIR, as
# scripts/package.sh does, for the package checks that follow.
# Usage: build-package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
# CPack leaves its staging directory beside the package.
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
