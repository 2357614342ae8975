#!/usr/bin/env bash
# Installs what is missing, builds, and runs the assistant.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/tools/zibbo-engine --seed 1 < tools/sample-boards.txt
