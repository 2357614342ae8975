#!/usr/bin/env bash
# Builds the packages a user installs, from this checkout, into dist/:
#   dist/blorp-zibbo_<version>-<revision>_<arch>.deb   the Debian package (CPack, DEB generator)
# Installs what is missing (scripts/deps.sh package), configures a build tree of its own
# (build/package) with Debian's build flags (dpkg-buildflags: optimised, hardened), builds only
# what the package holds and lets CPack make the package; the programs are stripped in it.
# Set CMAKE_CXX_COMPILER_LAUNCHER=ccache (and CMAKE_C_COMPILER_LAUNCHER) to use a compiler cache.
# Usage: scripts/package.sh [-jN]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:--j$(nproc)}

scripts/deps.sh package
rm -rf dist
mkdir -p dist

# --- Linux: the Debian package -------------------------------------------------------------
build=build/package
# Every hardening Debian has (also -z now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DZIBBO_BENCH=OFF -DZIBBO_WERROR=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" --target zibbo_packaged -- "$jobs"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/cpack"
mv "$build"/cpack/*.deb dist/

# --- Windows: the setup program and the portable zip ----------------------------------------
# They plug in here once the Windows program is built: configure the `windows` preset, build its
# install targets, then `cpack --config build/windows/CPackConfig.cmake -G "NSIS;ZIP"` (makensis
# from Debian's nsis) and move blorp-zibbo-<version>-setup.exe and
# blorp-zibbo-<version>-windows-x64.zip into dist/.

echo "packages in dist/:"
ls -l dist/
