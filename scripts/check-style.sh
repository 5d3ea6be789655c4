#!/usr/bin/env bash
# Fails when a source differs from .clang-format or when clang-tidy (.clang-tidy: the bugprone
# and performance checks) finds anything.
#   scripts/check-style.sh BUILD_DIR     (a configured build folder: its compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-style.sh BUILD_DIR}

mapfile -t sources < <(git ls-files 'src/*.h' 'src/*.cpp' 'src/*.inl' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.cpp' 'fuzz/*.cpp')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t units < <(git ls-files 'src/*.cpp')
echo "clang-tidy: ${#units[@]} files"
printf '%s\n' "${units[@]}" | xargs -P"$(nproc)" -n4 clang-tidy -p "$build" --quiet 2>/dev/null
echo "style checks passed"
