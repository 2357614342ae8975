#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test
# (unit, x11 and e2e; the x11 and e2e tests start their own private X displays), then builds
# for Windows with mingw-w64 and runs the Windows tests under wine (one wine session, stopped
# at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci "$@"

trap 'tools/wine-session.sh stop build/windows' EXIT
cmake --preset windows
cmake --build --preset windows
ctest --preset windows "$@"
