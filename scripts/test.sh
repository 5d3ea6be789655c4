#!/usr/bin/env bash
# Installs what is missing, checks the layers and the style, builds and runs every test: the
# normal build, then one clang build with AddressSanitizer and UndefinedBehaviorSanitizer that
# runs the tests and the bounded fuzz runs of scripts/fuzz.sh. Compiler warnings are errors here.
#
# It prints one line a stage with its time; each stage's whole output goes to a log in its
# build folder, and a failing stage shows the log's error lines and its last 60 lines. The
# style check runs at the lowest priority beside the builds and tests, on the time their cores
# leave idle. With ccache installed both builds go through it (its own folder: CCACHE_DIR, else
# ccache's default under $HOME), and clang-tidy's clean results are kept under
# ${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-tidy, so a clone checks again only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
started=$SECONDS

# Shows what a failed stage wrote: its error lines, then its last lines.
show_log() {  # log-file
    local errors
    errors=$(grep -a -n -i -E 'error|fail|fatal|sanitizer|abort|timeout' "$1" |
        grep -a -v -E ' Passed +[0-9.]+ sec$' || true)
    if [[ -n $errors ]]; then
        echo "-- its error lines:"
        head -n 200 <<<"$errors"
    fi
    echo "-- its last 60 lines:"
    tail -n 60 "$1"
}

# Runs one stage with its output in a log: one line when it passes, the log's tail when not.
stage() {  # log-file title command...
    local log=$1 title=$2 begun=$SECONDS status=0
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 || status=$?
    if ((status != 0)); then
        echo "== $title FAILED (exit $status) after $((SECONDS - begun)) s; its log: $log"
        show_log "$log"
        exit 1
    fi
    echo "== $title ... $((SECONDS - begun)) s"
}

# A ctest run that finds no test fails instead of passing silently; its summary line is shown.
run_tests() {  # build-folder
    ctest --test-dir "$1" -j"$jobs" --output-on-failure --no-tests=error --timeout 600
}
tests_summary() {  # build-folder
    grep -a -E '^[0-9]+% tests passed' "$1/ctest.log" || true
}

configure() {  # build-folder, cmake flags...
    local dir=$1
    shift
    local generator=()
    # A new folder builds with Ninja, which compiles the tests beside the libraries they link;
    # one configured before keeps its generator.
    if [[ ! -f $dir/CMakeCache.txt ]] && command -v ninja >/dev/null; then
        generator=(-G Ninja)
    fi
    cmake -S . -B "$dir" "${generator[@]}" -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=ON \
        "${launcher[@]}" "$@"
}

build() {  # build-folder, cmake flags...
    configure "$@"
    cmake --build "$1" -j"$jobs"
}

stage build-test/deps.log "packages" scripts/deps.sh test

# ccache shares objects between clones: paths below the clone are hashed relative to it, and
# the working folder of a build with debugging information is left out of the hash.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi

stage build-test/layers.log "layers" scripts/check-layers.sh

# Optimised without debugging information, the tests' own sources unoptimised: the quickest
# build that still checks the game's code as players build it.
normal=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
    "-DTARNWICK_TEST_FLAGS=-O0 -g0")
# The style check reads the normal build's compile commands, so it starts once that build is
# configured, at the lowest priority: it takes the cores only when the builds and tests leave
# them idle.
stage build-test/configure.log "normal build configured" configure build-test "${normal[@]}"
# In a process group of its own, so that a failure elsewhere ends it with its clang-tidy
# processes; in the script's own session, where the kernel's per-session scheduling groups
# still let its low priority count.
set -m
nice -n 19 scripts/check-style.sh build-test </dev/null >build-test/style.log 2>&1 &
style_pid=$!
set +m
style_begun=$SECONDS
trap 'kill -- "-$style_pid" 2>/dev/null || true' EXIT

stage build-test/build.log "normal build" build build-test "${normal[@]}"
stage build-test/ctest.log "tests" run_tests build-test
tests_summary build-test

# One clang build serves the tests under the sanitizers and the fuzz targets: everything is
# compiled with the fuzzer's coverage, the tests are linked without it and the fuzz targets
# with it. Unoptimised, with clang, whose builds with the sanitizers take half as long as GCC's;
# only the code that the fuzz targets run is optimised, which tries several times more inputs.
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_FUZZ=ON -DTARNWICK_FUZZ_FLAGS=-O2)
export CXX=clang++-14
stage build-asan/build.log "sanitizer and fuzz build" build build-asan "${sanitized[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
    stage build-asan/ctest.log "tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
    run_tests build-asan
tests_summary build-asan
FUZZ_BUILD_DIR=$root/build-asan stage build-asan/fuzz.log "fuzz runs" \
    scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
grep -a '^fuzz: ' build-asan/fuzz.log || true

waited=$SECONDS
status=0
wait "$style_pid" || status=$?
trap - EXIT
if ((status != 0)); then
    echo "== style FAILED (exit $status) after $((SECONDS - style_begun)) s; its log: build-test/style.log"
    show_log build-test/style.log
    exit 1
fi
echo "== style ... $((SECONDS - style_begun)) s beside the rest, $((SECONDS - waited)) s waited for"
echo "== all tests passed in $((SECONDS - started)) s"
