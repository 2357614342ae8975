#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant beside the practice table (a local
# stand-in for the game): on this X display, where the user presses AutoPlay; or, without a
# display, on a private Xvfb display, where it saves a screenshot of both side by side as
# zibbo-run.png and closes them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec tools/assistant-beside-practice.sh "$@"
fi
exec tools/with-xvfb.sh --size 1920x1080 -- tools/assistant-beside-practice.sh \
    --screenshot "$PWD/zibbo-run.png"
