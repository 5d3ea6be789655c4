#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for a bounded time over a copy of its seed corpus: the record stream reader; then, for half
# as long each, the direct path for flat records against the generic reader (seeded with the
# reader's corpus), the scene text parser, the model loader and the sound decoders (WAV and Ogg
# Vorbis). Fails when a fuzzer finds anything; the input
# that broke it is kept in the build folder.
#   scripts/fuzz.sh [SECONDS]      (default 60; FUZZ_BUILD_DIR picks the build folder)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
# target:corpus:seconds
half=$(( (seconds + 1) / 2 ))
targets=("NrbfReaderFuzz:nrbf:$seconds" "FlatStreamFuzz:nrbf:$half" "SceneTextFuzz:scene:$half"
  "ModelFuzz:model:$half" "SoundFuzz:sound:$half")

CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
for entry in "${targets[@]}"; do
  cmake --build "$build" -j"$(nproc)" --target "${entry%%:*}"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Any sanitizer report ends the run as a failure, not just a printed warning.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

for entry in "${targets[@]}"; do
  IFS=: read -r target corpus time <<<"$entry"
  cp -r "$root/fuzz/corpus/$corpus" "$work/$target"
  artifacts="$build/fuzz-artifacts/$target"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  status=0
  "$build/fuzz/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work/$target" || status=$?
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    echo "fuzz: $target found a fault (exit $status); inputs kept in $artifacts:" >&2
    ls -l "$artifacts" >&2
    exit 1
  fi
  echo "fuzz: $target ran ${time}s and found nothing"
done
