#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for a bounded time over a copy of its seed corpus: the record stream reader; then, for half
# as long each, the direct path for flat records against the generic reader (seeded with the
# reader's corpus), the scene text parser, the model loader and the sound decoders (WAV and Ogg
# Vorbis). Fails when a fuzzer finds anything; the input
# that broke it is kept in the build folder.
#   scripts/fuzz.sh [SECONDS]      (default 60; FUZZ_BUILD_DIR picks the build folder)
# A build folder configured before (the test script's sanitizer build, say) keeps its settings
# and only gains the fuzz targets; a new one is configured for fuzzing alone. As many targets
# run at once as there are cores, in the order listed (the longest first); each one's output
# goes to its log beside its kept inputs, and one line a target tells how it went.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
# target:corpus:seconds
half=$(( (seconds + 1) / 2 ))
targets=("NrbfReaderFuzz:nrbf:$seconds" "FlatStreamFuzz:nrbf:$half" "SceneTextFuzz:scene:$half"
  "ModelFuzz:model:$half" "SoundFuzz:sound:$half")

mkdir -p "$build"
buildlog=$build/fuzz-build.log
names=()
for entry in "${targets[@]}"; do names+=("${entry%%:*}"); done
if [[ -f $build/CMakeCache.txt ]]; then
  configure=(cmake -S "$root" -B "$build" -DTARNWICK_FUZZ=ON)
else
  configure=(env CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF)
fi
if ! { "${configure[@]}" && cmake --build "$build" -j"$(nproc)" --target "${names[@]}"; } \
    >"$buildlog" 2>&1; then
  echo "fuzz: the build failed; its log: $buildlog" >&2
  grep -a -n -E 'error|FAILED' "$buildlog" | head -n 100 >&2 || true
  tail -n 60 "$buildlog" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'wait; rm -rf "$work"' EXIT

# Any sanitizer report ends the run as a failure, not just a printed warning.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

# Runs one target to its time and judges it; its output goes to its log.
fuzz_one() {  # target corpus seconds
  local target=$1 corpus=$2 time=$3
  local artifacts=$build/fuzz-artifacts/$target log=$build/fuzz-artifacts/$target.log status=0
  cp -r "$root/fuzz/corpus/$corpus" "$work/$target"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  "$build/fuzz/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work/$target" >"$log" 2>&1 || status=$?
  if [[ $status -ne 0 || -n $(ls -A "$artifacts") ]]; then
    {
      echo "fuzz: $target found a fault (exit $status); inputs kept in $artifacts:"
      ls -l "$artifacts"
      echo "fuzz: the last 60 lines of its log, $log:"
      tail -n 60 "$log"
    } >&2
    return 1
  fi
  touch "$work/$target.passed"
  local runs
  runs=$(grep -a -o -E 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -o -E '[0-9]+$' || true)
  echo "fuzz: $target ran ${time}s and found nothing (${runs:-?} inputs)"
}

slots=$(nproc)
for entry in "${targets[@]}"; do
  IFS=: read -r target corpus time <<<"$entry"
  while (( $(jobs -rp | wc -l) >= slots )); do
    wait -n || true
  done
  fuzz_one "$target" "$corpus" "$time" &
done
wait
for name in "${names[@]}"; do
  [[ -e $work/$name.passed ]] || exit 1
done
