#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant. Until the main window exists this is
# the play loop on the practice table: Chromium opens it (on this X display, or on a private Xvfb
# display when there is none), the assistant plays one seeded game to the end screen, printing
# each step, and saves a capture of the final screen as zibbo-demo-final.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/tools/zibbo-demo --seed 1 "$@"
