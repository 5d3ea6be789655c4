#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; arguments go to tarnwick
# (see: scripts/play.sh --help). Without arguments it runs headless for ten seconds of game time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tarnwick
if (($# == 0)); then set -- --headless --frames 600; fi
exec build/tarnwick "$@"
