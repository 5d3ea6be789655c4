#!/usr/bin/env bash
# The layer check on copies of the tree: the sources as they are pass, and the same sources with
# one include planted against the layers fail on that include alone; then small trees of one
# include each, for the rules that the real tree cannot break without a plant.
#   tests/scripts/check-layers-test.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: check-layers-test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree() {  # name -> a folder with the check in scripts/ and an empty src/
    mkdir -p "$work/$1/scripts" "$work/$1/src"
    cp "$root/scripts/check-layers.sh" "$work/$1/scripts/"
    echo "$work/$1"
}

expect() {  # case tree-folder status line...: the check ends with status and prints each line
    local name=$1 dir=$2 want=$3 out status=0 line missing=0
    shift 3
    out=$("$dir/scripts/check-layers.sh" 2>&1) || status=$?
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$out" || { echo "FAIL $name: no line: $line"; missing=1; }
    done
    if [[ $status -ne $want ]] || ((missing)); then
        printf 'FAIL %s: status %s, wanted %s; it said:\n%s\n' "$name" "$status" "$want" "$out"
        failed=$((failed + 1))
    fi
}

full=$(tree full)
cp -r "$root/src/." "$full/src/"
expect "the sources as they are" "$full" 0 "includes follow the layers"
planted=src/save/MnSave.cpp
echo '#include "services/MnPopup.h"' >>"$full/$planted"
at=$planted:$(wc -l <"$full/$planted")
expect "save including services" "$full" 1 "1 include(s) against the layers" \
    "$at: includes services/MnPopup.h, which is not below save in the layers"

# file below src/ | what it includes | status | what the check says of it ("" when it passes)
cases=(
    "core/A.h|common/Array.h|0|"
    "ui/A.h|services/MnLocalize.h|0|"
    "game/A.h|ui/Widgets.h|0|"
    "engine/object/A.h|engine/world/World.h|0|"
    "common/A.h|core/Singleton.h|1|includes core/Singleton.h, which is not below common"
    "tween/A.h|ui/Widgets.h|1|includes ui/Widgets.h, which is not below tween"
    "asset/A.h|input/MnInput.h|1|includes input/MnInput.h, which is not below asset"
    "save/nrbf/A.h|save/Base64.h|1|includes save/Base64.h, which is not below save/nrbf"
    "planted/A.h|core/Singleton.h|1|no rank"
    "core/A.h|planted/B.h|1|includes planted/B.h, which is not below core"
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r file target status said <<<"$c"
    n=$((n + 1))
    dir=$(tree "case$n")
    mkdir -p "$dir/src/${file%/*}"
    echo "#include \"$target\"" >"$dir/src/$file"
    case $said in
        "") said="includes follow the layers" ;;
        "no rank") said="src/$file: the folder ${file%/*} has no rank in scripts/check-layers.sh" ;;
        *) said="src/$file:1: $said in the layers" ;;
    esac
    expect "$file including $target" "$dir" "$status" "$said"
done

((failed == 0)) && echo "the layer check passed all $((n + 2)) cases"
((failed == 0))
