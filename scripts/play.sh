#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; arguments go to tarnwick
# (see: scripts/play.sh --help). Where there is a display the game opens its window; where there
# is none it runs headless (without arguments, for ten seconds of game time) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tarnwick
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && ${SDL_VIDEODRIVER:-} != offscreen ]] &&
    [[ " $* " != *" --headless "* ]]; then
    echo "play.sh: no display here (DISPLAY and WAYLAND_DISPLAY are unset): running the game headless"
    if (($# == 0)); then set -- --frames 600; fi
    set -- --headless "$@"
fi
exec build/tarnwick "$@"
