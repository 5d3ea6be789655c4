#!/usr/bin/env bash
# Installs what is missing, checks the layers and the style, builds and runs every test: the
# normal build, the build with AddressSanitizer and UndefinedBehaviorSanitizer, and bounded fuzz
# runs of the save stream readers, the scene text parser and the model loader. Compiler warnings
# are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

run_suite() {  # build-folder, extra cmake flags...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    # A run that finds no test fails instead of passing silently.
    ctest --test-dir "$dir" -j"$jobs" --output-on-failure --no-tests=error --timeout 600
}

echo "== layers"
scripts/check-layers.sh
echo "== tests"
# Optimised without debugging information, the tests' own sources unoptimised: the quickest
# build that still checks the game's code as players build it.
run_suite build-test -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "-DTARNWICK_TEST_FLAGS=-O0 -g0"
echo "== style"
scripts/check-style.sh build-test
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# With clang, whose unoptimised builds with the sanitizers take half as long as GCC's.
CXX=clang++-14 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp run_suite build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DTARNWICK_SANITIZE=ON
echo "== fuzzing the save stream readers, the scene text parser and the model loader"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
echo "== all tests passed"
