#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test
# (unit, x11 and e2e; the x11 and e2e tests start their own private X displays).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci "$@"
