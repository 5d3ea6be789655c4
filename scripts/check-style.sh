#!/usr/bin/env bash
# Fails when a source differs from .clang-format or when clang-tidy (.clang-tidy: the bugprone
# and performance checks) finds anything.
#   scripts/check-style.sh BUILD_DIR     (a configured build folder: its compile_commands.json)
# A source that clang-tidy found clean is not checked again while its text after the
# preprocessor (comments kept, the clone's own path taken out), its compile command, the
# configuration and clang-tidy's version stay the same: those clean results are kept in
# TARNWICK_TIDY_CACHE (default ${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-tidy), outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-style.sh BUILD_DIR}

mapfile -t sources < <(git ls-files 'src/*.h' 'src/*.cpp' 'src/*.inl' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.cpp' 'fuzz/*.cpp')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t units < <(git ls-files 'src/*.cpp')
echo "clang-tidy: ${#units[@]} files"
TIDY_ROOT=$(pwd -P)
export TIDY_ROOT TIDY_BUILD=$build
export TIDY_CACHE=${TARNWICK_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick-tidy}
mkdir -p "$TIDY_CACHE"
# Results not used for a month are dropped.
find "$TIDY_CACHE" -type f -mtime +30 -delete
TIDY_SETUP=$( (clang-tidy --version; cat .clang-tidy) | sha256sum | cut -d' ' -f1)
export TIDY_SETUP
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TIDY_WORK=$work

# Each unit's compile command, one a line, for the preprocessor run that keys its cache entry.
python3 - "$build/compile_commands.json" "$work/commands" <<'EOF'
import json, os, shlex, sys
entries = json.load(open(sys.argv[1]))
with open(sys.argv[2], "w") as out:
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        kept, skip = [], False
        for a in args[1:]:
            if skip:
                skip = False
            elif a == "-o":
                skip = True
            elif a not in ("-c", e["file"]):
                kept.append(a)
        out.write(os.path.realpath(os.path.join(e["directory"], e["file"])) + "\t"
                  + shlex.join(kept) + "\n")
EOF

# Checks one unit unless a clean result for the same input is kept; prints what it found. When
# the preprocessor fails, the unit is checked without the cache.
check_unit() {
    local file=$TIDY_ROOT/$1 flags key=""
    flags=$(grep -F -m1 "$file"$'\t' "$TIDY_WORK/commands" | cut -f2-) || {
        echo "clang-tidy: $1 is not in $TIDY_BUILD/compile_commands.json"
        return 1
    }
    local text=$TIDY_WORK/${1//\//_}.i
    if eval "clang++-14 -Wno-unknown-warning-option $flags -E -C -o $(printf %q "$text") \
        $(printf %q "$file")" 2>/dev/null; then
        key=$({ echo "$TIDY_SETUP $flags"; cat "$text"; } | sed "s#$TIDY_ROOT#.#g" | sha256sum |
            cut -d' ' -f1)
        rm -f "$text"
        if [[ -e $TIDY_CACHE/$key ]]; then
            touch "$TIDY_CACHE/$key"
            return 0
        fi
    fi
    if clang-tidy -p "$TIDY_BUILD" --quiet "$file" >"$text.out" 2>/dev/null; then
        [[ -z $key ]] || touch "$TIDY_CACHE/$key"
    else
        cat "$text.out"
        return 1
    fi
}
export -f check_unit
# shellcheck disable=SC2016 # the unit is the inner shell's own argument
printf '%s\n' "${units[@]}" | xargs -P"$(nproc)" -I{} bash -c 'check_unit "$1"' _ {}
echo "style checks passed"
