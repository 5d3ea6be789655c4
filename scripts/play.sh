#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; arguments go to tarnwick
# (see: scripts/play.sh --help). Without arguments it opens the game's menu in a window; where
# there is no display it runs the game headless (without arguments, for ten seconds of game
# time) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --help || ${1:-} == -h ]]; then
    cat <<'EOF'
Usage: scripts/play.sh [tarnwick options]

Installs what the build needs (scripts/deps.sh build), builds the game into build/ and runs it.
Without options it opens the game in a window, at its menu: play (the mission map), the
garage, the settings, the store, reset and quit. The mouse, the keyboard and a game pad reach
every screen:
  arrows, d-pad       move between the screen's controls (the first key shows where you are)
  Enter, pad A        presses the control; Escape, pad B, goes back a screen
In a drive (and in the test drive, --level TestDrive, whose car drives its course until you
touch a driving control):
  arrows or W A S D   up drives, down brakes and then reverses, left and right steer
  space               the handbrake
  game pad            right trigger drives, left trigger brakes and reverses, the left stick
                      steers, B is the handbrake (a pad plugged in while playing works at once)
  F12                 saves a screenshot into the data folder
  Ctrl+Q              ends the game, as closing the window does
Where there is no display (DISPLAY and WAYLAND_DISPLAY unset) it runs the game headless
instead: without options the first level for 600 frames, ten seconds of game time.
scripts/play.sh --mission 1 drives the first mission against the clock to its parking bay,
--mission free is free drive. Options are handed to tarnwick as they are; its own follow.

EOF
fi
scripts/deps.sh build
# One line while it builds; the build's whole output goes to build/play-build.log, and its
# error lines and last lines are shown when it fails.
echo "play.sh: building the game into build/ (its log: build/play-build.log)"
mkdir -p build
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=OFF \
    -DTARNWICK_BENCH=OFF && cmake --build build -j"$(nproc)" --target tarnwick; } \
    >build/play-build.log 2>&1; then
    echo "play.sh: the build failed; from its log, build/play-build.log:" >&2
    grep -a -n -E 'error|FAILED' build/play-build.log | head -n 100 >&2 || true
    echo "-- its last 60 lines:" >&2
    tail -n 60 build/play-build.log >&2
    exit 1
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && ${SDL_VIDEODRIVER:-} != offscreen ]] &&
    [[ " $* " != *" --headless "* ]]; then
    echo "play.sh: no display here (DISPLAY and WAYLAND_DISPLAY are unset): running the game headless"
    if (($# == 0)); then set -- --frames 600; fi
    set -- --headless "$@"
fi
exec build/tarnwick "$@"
