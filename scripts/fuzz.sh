#!/usr/bin/env bash
# Builds the record stream reader's fuzz target (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time over a copy of its seed corpus.
# Fails when the fuzzer finds anything; the input that broke it is kept in the build folder.
#   scripts/fuzz.sh [SECONDS]      (default 60; FUZZ_BUILD_DIR picks the build folder)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
target=NrbfReaderFuzz

CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$target"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus/nrbf" "$work/corpus"
artifacts="$build/fuzz-artifacts/$target"
rm -rf "$artifacts"
mkdir -p "$artifacts"

# Any sanitizer report ends the run as a failure, not just a printed warning.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

status=0
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$work/corpus" || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  echo "fuzz: $target found a fault (exit $status); inputs kept in $artifacts:" >&2
  ls -l "$artifacts" >&2
  exit 1
fi
echo "fuzz: $target ran ${seconds}s and found nothing"
