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
#   the game's library: core | motion | asset input | save | services | advertising | tween ui
#                       | online
#   then:               the driving game (game) | the autopilot, a player above it | client
#                       | app
set -euo pipefail
cd "$(dirname "$0")/.."

rank_of() {  # folder key -> rank (empty when unknown), in $rank
    case $1 in
        engine/containers | engine/text | engine/math) rank=10 ;;
        engine/platform) rank=20 ;;
        engine/image) rank=25 ;;
        engine/object | engine/reflect | engine/world) rank=30 ;;
        engine/scene) rank=40 ;;
        engine/physics | engine/render | engine/ui | engine/audio | engine/input | engine/net) rank=50 ;;
        vehicle | localization | messenger | publisher) rank=55 ;;
        save/nrbf) rank=60 ;;
        common) rank=62 ;;
        advert) rank=65 ;;  # the bridge to the publisher, which the core's components call
        core) rank=70 ;;
        motion) rank=72 ;;
        asset | input) rank=74 ;;
        save) rank=76 ;;  # the records of vehicle ownership are sized from the catalogue
        services) rank=78 ;;
        advertising) rank=79 ;;  # the advert units and groups look their ids up in the services
        tween | ui) rank=80 ;;  # the audio tweens drive the services' mixer
        online) rank=82 ;;  # the turn-based matches' tiles and relays
        game) rank=85 ;;
        autopilot) rank=87 ;;  # plays the game through its input axes, as a player does
        client) rank=90 ;;
        app) rank=100 ;;
        *) rank="" ;;
    esac
}

key_of() {  # path below src/ -> folder key, in $key
    local dir=${1%/*}
    case $dir in
        engine/*) dir=${dir#engine/}; key="engine/${dir%%/*}" ;;
        save/nrbf*) key=save/nrbf ;;
        *) key=${dir%%/*} ;;
    esac
}

# Folders of one rank that may include one another.
mutual() {  # from-key to-key rank
    [[ $1 == engine/* && $2 == engine/* && $3 == 30 ]]
}

# The codec stands apart from the rest of the save layer and from the object model.
allowed_below() {  # from-key to-key
    if [[ $1 == save/nrbf ]]; then
        [[ $2 == engine/containers || $2 == engine/text ]]
        return
    fi
    return 0
}

# The names and ranks are worked out in this shell, and one grep reads every include: a process
# per include would take seconds.
faults=0
mapfile -t files < <(find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) |
    sort)
for file in "${files[@]}"; do
    key_of "${file#src/}"
    rank_of "$key"
    if [[ -z $rank ]]; then
        echo "$file: the folder $key has no rank in scripts/check-layers.sh"
        faults=$((faults + 1))
    fi
done
while IFS=: read -r file line target; do
    key_of "${file#src/}"
    from=$key
    rank_of "$from"
    from_rank=$rank
    [[ -z $from_rank ]] && continue  # said above
    key_of "$target"
    to=$key
    [[ $to == "$from" ]] && continue
    rank_of "$to"
    if [[ -z $rank || $rank -gt $from_rank ]] ||
        { [[ $rank -eq $from_rank ]] && ! mutual "$from" "$to" "$rank"; } ||
        ! allowed_below "$from" "$to"; then
        echo "$file:$line: includes $target, which is not below $from in the layers"
        faults=$((faults + 1))
    fi
done < <(((${#files[@]})) && grep -Hn '^#include "' "${files[@]}" |
    sed -E 's/^([^:]+):([0-9]+):#include "([^"]+)".*/\1:\2:\3/')

if ((faults)); then
    echo "$faults include(s) against the layers"
    exit 1
fi
echo "includes follow the layers"
