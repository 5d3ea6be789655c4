#!/usr/bin/env bash
# Fails on an include that runs against the layers. Each source folder has a rank; a file may
# include its own folder and folders of a lower rank only. Folders of one rank may include one
# another only where the rank says so (the object model's folders are one piece). A folder
# without a rank is refused, so a new one is placed here before it is used.
#
#   engine, bottom up:  containers text math | platform | image | object reflect world | scene
#                       | physics render ui audio input net
#   then:               the platform packages (vehicle, localization, messenger, publisher)
#                       | the record codec (save/nrbf, which stands alone)
#                       | the pieces that the game's folders share (common) | the advert bridge
#   the game's library: core | motion | asset input | save | services | tween ui
#   then:               the driving game (game) | client | app
set -euo pipefail
cd "$(dirname "$0")/.."

rank_of() {  # folder key -> rank (empty when unknown)
    case $1 in
        engine/containers | engine/text | engine/math) echo 10 ;;
        engine/platform) echo 20 ;;
        engine/image) echo 25 ;;
        engine/object | engine/reflect | engine/world) echo 30 ;;
        engine/scene) echo 40 ;;
        engine/physics | engine/render | engine/ui | engine/audio | engine/input | engine/net) echo 50 ;;
        vehicle | localization | messenger | publisher) echo 55 ;;
        save/nrbf) echo 60 ;;
        common) echo 62 ;;
        advert) echo 65 ;;  # the bridge to the publisher, which the core's components call
        core) echo 70 ;;
        motion) echo 72 ;;
        asset | input) echo 74 ;;
        save) echo 76 ;;  # the records of vehicle ownership are sized from the catalogue
        services) echo 78 ;;
        tween | ui) echo 80 ;;  # the audio tweens drive the services' mixer
        game) echo 85 ;;
        client) echo 90 ;;
        app) echo 100 ;;
        *) echo "" ;;
    esac
}

key_of() {  # path below src/ -> folder key
    local dir=${1%/*}
    case $dir in
        engine/*) dir=${dir#engine/}; echo "engine/${dir%%/*}" ;;
        save/nrbf*) echo save/nrbf ;;
        *) echo "${dir%%/*}" ;;
    esac
}

# Folders of one rank that may include one another.
mutual() {
    [[ $1 == engine/* && $2 == engine/* && $(rank_of "$1") == 30 ]]
}

# The codec stands apart from the rest of the save layer and from the object model.
allowed_below() {  # from-key to-key
    if [[ $1 == save/nrbf ]]; then
        [[ $2 == engine/containers || $2 == engine/text ]]
        return
    fi
    return 0
}

faults=0
while IFS= read -r file; do
    rel=${file#src/}
    from=$(key_of "$rel")
    from_rank=$(rank_of "$from")
    if [[ -z $from_rank ]]; then
        echo "$file: the folder $from has no rank in scripts/check-layers.sh"
        faults=$((faults + 1))
        continue
    fi
    while IFS=: read -r line target; do
        to=$(key_of "$target")
        [[ $to == "$from" ]] && continue
        to_rank=$(rank_of "$to")
        if [[ -z $to_rank || $to_rank -gt $from_rank ]] ||
            { [[ $to_rank -eq $from_rank ]] && ! mutual "$from" "$to"; } ||
            ! allowed_below "$from" "$to"; then
            echo "$file:$line: includes $target, which is not below $from in the layers"
            faults=$((faults + 1))
        fi
    done < <(grep -n '^#include "' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:\2/')
done < <(find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) | sort)

if ((faults)); then
    echo "$faults include(s) against the layers"
    exit 1
fi
echo "includes follow the layers"
