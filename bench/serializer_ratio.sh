#!/bin/sh
# Measures our record serializer and the platform's standard serialiser (under Mono) on the same
# records in one run and prints how many times faster ours is; then the cost of a Cash change
# beside a bare atomic write of the same bytes.
#   bench/serializer_ratio.sh [BUILD_DIR] [MONO_ITERATIONS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
iterations=${2:-20000}
bench="$build/bench/tarnwick_bench"
[ -x "$bench" ] || { echo "no benchmark binary at $bench (build the project first)" >&2; exit 1; }
command -v mcs >/dev/null && command -v mono >/dev/null || { echo "mcs and mono are needed (mono-devel)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../tests/save/peer/RecordPeer.cs" "$work/"
mcs -nologo -out:"$work/Tarnwick.exe" "$work/RecordPeer.cs"

"$bench" --benchmark_filter='BM_(Serialize|Deserialize)Sv|BM_CashChange|BM_BareWriteFileAtomic' \
    --benchmark_format=csv 2>/dev/null >"$work/ours.csv"
mono "$work/Tarnwick.exe" bench "$iterations" >"$work/theirs.txt"

awk -F'[,\t]' '
    FNR == NR { theirs[$1] = $2; next }
    $1 ~ /^"?BM_/ {
        name = $1; gsub(/"/, "", name); sub(/^BM_/, "", name); sub(/\/real_time$/, "", name)
        ns = $3
        if (name in theirs) {
            printf "%-24s ours %10.0f ns   standard %10.0f ns   %6.1fx faster\n", name, ns, theirs[name], theirs[name] / ns
            if (theirs[name] / ns < worst || worst == "") worst = theirs[name] / ns
        } else {
            other[name] = ns
        }
    }
    END {
        printf "slowest ratio: %.1fx (aim: at least 50x)\n", worst
        if (("CashChange" in other) && ("BareWriteFileAtomic" in other))
            printf "Cash change %.0f ns, bare atomic write %.0f ns: %.2fx (aim: at most 1.5x)\n",
                   other["CashChange"], other["BareWriteFileAtomic"], other["CashChange"] / other["BareWriteFileAtomic"]
    }' "$work/theirs.txt" "$work/ours.csv"
