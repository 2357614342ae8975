#!/usr/bin/env bash
# Builds the packages a user installs, from this checkout, into dist/:
#   dist/blorp-zibbo_<version>-<revision>_<arch>.deb   the Debian package (CPack, DEB generator)
#   dist/blorp-zibbo-<version>-setup.exe              the Windows setup program (makensis)
#   dist/blorp-zibbo-<version>-windows-x64.zip        the portable Windows copy
# Installs what is missing (scripts/deps.sh package), configures a build tree of its own
# (build/package) with Debian's build flags (dpkg-buildflags: optimised, hardened), builds only
# what the package holds and lets CPack make the package; the programs are stripped in it. The
# Windows packages come from a cross build of their own (build/package-windows, mingw-w64,
# optimised, without tests) and packaging/windows/.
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

# --- Windows: the setup program and the portable zip -----------------------------------------
build=build/package-windows
cmake -S . -B "$build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DZIBBO_GUI=OFF -DZIBBO_BENCH=OFF -DBUILD_TESTING=OFF -DZIBBO_WERROR=OFF
cmake --build "$build" --target zibbo_windows_packages -- "$jobs"
version=$(sed -n 's/^project(BlorpZibbo VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
cp "$build/packaging/windows/blorp-zibbo-$version-setup.exe" \
    "$build/packaging/windows/blorp-zibbo-$version-windows-x64.zip" dist/

echo "packages in dist/:"
ls -l dist/
